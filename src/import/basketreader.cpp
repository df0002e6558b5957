/*
 * Finds and reads the basket file of a parts-catalogue program chosen by type. fromRegistry()
 * reads the program's values under HKEY_LOCAL_MACHINE and tries a second key under Wow6432Node
 * when the first key is missing. fromIni() reads a value from the program's INI file in the
 * Windows folder. LoadImportData() tries the registry first and the INI only after it fails. It
 * then checks and reads the file, and articleLines() picks out the fixed-width article lines. Each
 * step reports a numeric result and a German message for the caller.
 */
#include "import/basketreader.h"

#include "link/errortable.h"
#include "link/textcodec.h"
#include "platform/platform.h"
#include "platform/registrystore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace Basket {

namespace {

// Indexed by type, and each entry's type field equals its index, so program() can look up by
// position.
const Program programs[] = {
    {0, u"miVKKLImportCCD32", u"&Coparts DVD", u"Coparts DVD", u"SOFTWARE\\DVSE GmbH\\CCD32\\Paths",
     u"Bestellung", u"TCDBEST3.TXT", u"CCD32.INI", true, u"CCD32 Daten: ", false},
    {1, u"miVKKLImportCCD32OL", u"Coparts-&Online", u"Coparts-Online",
     u"SOFTWARE\\DVSE GmbH\\CatClient\\COPARTS Online", u"Order", u"TCDBEST3.txt", u"CCD32OL.INI", true,
     u"CCD32OL Daten: ", false},
    {2, u"miVKKLImportAtris", u"&Atris DVD", u"Atris DVD", u"SOFTWARE\\DVSE GmbH\\CCD32\\Paths",
     u"Bestellung", u"TCDBEST3.TXT", u"Atris_St.INI", false, u"ATRIS Daten: ", true},
    {3, u"miVKKLImportTopTruck", u"&TopTruck DVD", u"TopTruck DVD", u"SOFTWARE\\DVSE GmbH\\TOPTRUCK\\Paths",
     u"Bestellung", u"TCDBEST3.TXT", u"TOPTRUCK.INI", false, u"TOPTRUCK Daten: ", false},
    {4, u"miVKKLImportAtrisWM", u"Atris &WM DVD", u"Atris WM DVD",
     u"SOFTWARE\\BODI-DATA GmbH\\BODI\\SS_KATALOGE\\ATRIS_WM", u"BEST", u"TCDBEST3.txt", u"ATRIS_WM.INI",
     false, u"ATRISWM Daten: ", false},
    {5, u"miVKKLImportGTC", u"&GTC", u"GTC", u"SOFTWARE\\DVSE GmbH\\Goehrum\\Paths", u"Bestellung",
     u"TCDBEST3.TXT", u"Goehrum.INI", false, u"GTC Daten: ", true},
    {6, u"miVKKLImportSTAkisOL", u"STAkis-Online", u"STAkis-Online",
     u"SOFTWARE\\DVSE GmbH\\CatClient\\STAkis-S", u"Order", u"TCDBEST3.txt", u"STAKISOL.INI", false,
     u"STAkisOL Daten: ", false},
};

// KEY_QUERY_VALUE with KEY_WOW64_32KEY: this process never runs under WOW64.
constexpr int registryAccess = 0x0001 | 0x0200;

// Turns the table's UTF-16 literals into QString.
QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

// For example, code 164 with registry code 166 gives the error table's text followed by " (
// ErrorCode 164 Registry=166 )".
QString errorSuffix(int code, int registryCode) {
    return ErrorTable::GetErrorText(code) + u" ( ErrorCode "_s + QString::number(code) + u" Registry="_s +
           QString::number(registryCode) + u" )"_s;
}

// %NAME% as the environment has it; unknown names stay as they are.
QString expand(const Platform& platform, const QString& text) {
    // Matches the shortest run of non-% characters between two percent signs.
    static const QRegularExpression variable(u"%([^%]+)%"_s);
    QString out;
    qsizetype from = 0;
    for (auto it = variable.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString value = platform.environment(m.captured(1));
        // Copies the text before each match, then either the variable's value or, when the value
        // is empty, the match itself: "%X%\a" with X set to "C:\y" gives "C:\y\a"; with X unset it
        // stays "%X%\a".
        out += text.mid(from, m.capturedStart() - from) + (value.isEmpty() ? m.captured(0) : value);
        from = m.capturedEnd();
    }
    out += text.mid(from);
    // The expanded text is cut to 1024 characters before trimming.
    return out.left(1024).trimmed();
}

QString withSlash(QString folder) {
    // Either separator counts; an empty folder becomes a single backslash.
    if (!folder.endsWith(u'\\') && !folder.endsWith(u'/'))
        folder += u'\\';
    return folder;
}

// A Windows path of the catalogue program as this system opens it.
QString localPath(const QString& path) {
    // Backslashes are replaced by hand first, so the path converts the same way on systems whose
    // native separator is '/'.
    return QDir::fromNativeSeparators(QString(path).replace(u'\\', u'/'));
}

} // namespace

const Program* program(int type) {
    // Any type outside the table, negative ones included, gives null.
    return type >= 0 && type < int(std::size(programs)) ? &programs[type] : nullptr;
}

QString importName(int type) {
    const Program* p = program(type);
    return p ? s(p->importName) : u"unbekannter Anwendungstyp"_s;
}

QString windowsDirectory(const Platform& platform) {
    // A set QTX_WINDIR overrides the folder under the user's configuration.
    const QString configured = platform.environment(u"QTX_WINDIR"_s);
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/qtx-client/windows"_s;
}

Located ReadRegistryPath(Platform& platform, const QString& key, const QString& value,
                         const QString& secondValue) {
    Located r;
    RegistryStore& registry = platform.registry();
    const auto root = RegistryStore::HKEY_LOCAL_MACHINE;
    // A missing key gives 166, the result fromRegistry() retries under Wow6432Node; the message
    // names the access mask and subkey.
    if (!registry.keyExists(root, key)) {
        r.result = 166;
        r.message = u"Fehler RegOpenKeyEx. Access="_s + QString::number(registryAccess) + u" SubKey="_s + key;
        return r;
    }
    QString joined;
    // Reads value, then secondValue; empty names are skipped, and the first missing value stops
    // with 164.
    for (const QString& name : {value, secondValue}) {
        if (name.isEmpty())
            continue;
        if (!registry.valueExists(root, key, name)) {
            r.result = 164;
            r.message = u"Fehler RegQueryEx. ValueName="_s + name;
            return r;
        }
        const QString read = expand(platform, registry.readString(root, key, name));
        // Only the first value becomes the path, while the message joins both reads: "C:\Cat\" and
        // "TCDBEST3.TXT" give path "C:\Cat\" and message "C:\Cat\TCDBEST3.TXT".
        if (r.path.isEmpty() && name == value)
            r.path = read;
        joined += read;
    }
    r.message = joined;
    return r;
}

Located fromRegistry(Platform& platform, int type, bool dolphin) {
    const Program* p = program(type);
    Located r;
    if (!p) {
        r.result = 3;
        return r;
    }
    QString key = s(p->registryKey);
    // Type 1 reads another key when the caller sets dolphin.
    if (type == 1 && dolphin)
        key = u"SOFTWARE\\DVSE GmbH\\CatClient\\Coparts Dolphin"_s;
    // The "Bestellung" keys must also name their file, though the name is fixed.
    const QString second = s(p->registryValue) == u"Bestellung" ? u"BestFileName"_s : QString();
    r = ReadRegistryPath(platform, key, s(p->registryValue), second);
    if (r.result == 166) {
        // Puts "Wow6432Node\" right after the leading "SOFTWARE\" that every key here has:
        // "SOFTWARE\A\Paths" becomes "SOFTWARE\Wow6432Node\A\Paths". A missing value (164) gets no
        // second try.
        key.insert(u"SOFTWARE\\"_s.size(), u"Wow6432Node\\"_s);
        r = ReadRegistryPath(platform, key, s(p->registryValue), second);
    }
    // The path is formed whatever the result; only the result counts.
    r.path = withSlash(r.path) + s(p->basketFile);
    return r;
}

Located fromIni(const Platform& platform, int type) {
    const Program* p = program(type);
    Located r;
    if (!p) {
        r.result = 3;
        return r;
    }
    const QString iniPath = QDir(windowsDirectory(platform)).filePath(s(p->iniFile));
    // A missing INI file gives 164, the same result as an INI value reading "ERROR".
    if (!QFileInfo(iniPath).isFile()) {
        r.result = 164;
        return r;
    }
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(u"INTERFACE"_s);
    // The value is read from the INTERFACE group; an empty or absent value gives 166.
    const QString value = ini.value(u"Bestinfo32Neu"_s).toString().trimmed();
    if (value.isEmpty()) {
        r.result = 166;
        return r;
    }
    if (value == u"ERROR") {
        r.result = 164;
        return r;
    }
    if (p->iniDirectoryOnly) {
        // Keeps the text before the last separator of either kind and appends the fixed file name:
        // "C:\Cat\Best\X.TXT" gives "C:\Cat\Best\TCDBEST3.TXT"; with no separator the result is
        // "\TCDBEST3.TXT".
        const qsizetype cut = std::max(value.lastIndexOf(u'\\'), value.lastIndexOf(u'/'));
        r.path = withSlash(cut < 0 ? QString() : value.left(cut)) + u"TCDBEST3.TXT"_s;
    } else {
        r.path = value;
    }
    return r;
}

QString quantity(const QString& text) {
    QString t = text.trimmed();
    t.replace(u',', u'.');
    // Digits with a decimal point only: toDouble() also takes "nan", "inf"
    // and exponents, and their integer part is no quantity.
    static const QRegularExpression decimal(u"^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"_s);
    bool ok = false;
    const double value = t.toDouble(&ok);
    // Traces: "2,5" gives "2.5", "0.5" gives "1", "1e3" fails the pattern and gives "1". A passing
    // text is returned as written, so "002" stays "002".
    if (!ok || value < 1.0 || !decimal.match(t).hasMatch())
        return u"1"_s;
    return t;
}

TVerkaufskladdeArray articleLines(const QStringList& lines) {
    TVerkaufskladdeArray out;
    for (const QString& line : lines) {
        // A line counts only at exactly 298 characters with "1200" in characters 3 to 6.
        if (line.size() != 298 || line.mid(3, 4).trimmed() != u"1200")
            continue;
        TVerkaufskladde v;
        // The fields sit at fixed zero-based offsets: 22 characters from 10, 10 from 32, 60 from
        // 42, 4 from 184, 6 from 204 and 22 from 212.
        v.DIV_ART_NR = line.mid(10, 22).trimmed();
        v.TEXT_2 = line.mid(32, 10).trimmed();
        v.TEXT = line.mid(42, 60).trimmed();
        v.HERSTELLERCODE = line.mid(184, 4).trimmed();
        v.MENGE = quantity(line.mid(204, 6));
        v.ARTIKELNR = line.mid(212, 22).trimmed();
        out.append(v);
    }
    return out;
}

LoadResult LoadImportData(Platform& platform, int type, bool dolphin) {
    LoadResult r;
    const Program* p = program(type);
    if (!p) {
        r.result = 3;
        // An unknown type fails with 3 and does not touch the registry or INI.
        r.message = u"Unbekannter Anwendungstyp: "_s + QString::number(type) + errorSuffix(3, 3);
        return r;
    }
    const Located registry = fromRegistry(platform, type, dolphin);
    Located found = registry;
    // The INI is tried only when the registry failed. Its failure reports its own result together
    // with the registry's result.
    if (registry.result != 0) {
        found = fromIni(platform, type);
        if (found.result != 0) {
            r.result = found.result;
            // Only types 1 and 6 put the registry's message (its error text or joined values)
            // after the prefix.
            r.message = s(p->prefix) + (type == 1 || type == 6 ? registry.message : QString()) +
                        errorSuffix(found.result, registry.result);
            return r;
        }
    }
    // The path is set before the checks, so the caller sees it with results 4 and 5 too.
    r.path = found.path;
    const QString file = localPath(found.path);
    if (!QFileInfo(file).isFile()) {
        r.result = 4;
        r.message = u"Datendatei: \""_s + found.path + u"\" nicht gefunden"_s;
        return r;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        r.result = 5;
        // Windows line breaks in the error text become spaces so the message stays on one line.
        r.message = f.errorString().replace(u"\r\n"_s, u" "_s);
        return r;
    }
    const QStringList lines = TextCodec::decodeList(f.readAll());
    // An empty file fails with 1; a file with lines but no article lines succeeds with no lines.
    if (lines.isEmpty()) {
        r.result = 1;
        r.message = u"Keine Datenzeilen in Datenfile \""_s + found.path + u"\""_s;
        return r;
    }
    r.lines = articleLines(lines);
    return r;
}

} // namespace Basket
