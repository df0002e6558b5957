#pragma once

#include "model/clientrecords.h"

#include <QString>
#include <QStringList>

class Platform;

// The basket files of the parts-catalogue programs on the same machine:
// where each program keeps its file (its registry entries, else its INI
// file in the Windows folder) and the article lines in it.
namespace Basket {

struct Program {
    int type;
    const char16_t* menuItem;
    const char16_t* caption;
    const char16_t* importName;
    const char16_t* registryKey;
    const char16_t* registryValue;
    const char16_t* basketFile;
    const char16_t* iniFile;
    bool iniDirectoryOnly;  // the INI value names the file; only its folder counts
    const char16_t* prefix; // of the failure message
    bool hidden;
};

// The seven programs by type 0 to 6; null for other types.
const Program* program(int type);
// "unbekannter Anwendungstyp" for other types.
QString importName(int type);

// The Windows folder of the INI locator: QTX_WINDIR, else a folder in the
// user's configuration ("qtx-client/windows").
QString windowsDirectory(const Platform& platform);

struct Located {
    int result = 0;
    QString path;
    QString message;
};

// ReadRegistryPath: a value (and a second one) of a key under
// HKEY_LOCAL_MACHINE, environment variables expanded.
Located ReadRegistryPath(Platform& platform, const QString& key, const QString& value,
                         const QString& secondValue = QString());
// The registry locator with its second try under "Wow6432Node", and the INI locator.
Located fromRegistry(Platform& platform, int type, bool dolphin);
Located fromIni(const Platform& platform, int type);

// A basket line's quantity: "," as ".", anything unreadable or below 1 is "1".
QString quantity(const QString& text);
// The article lines of a basket file's text; other lines are skipped.
TVerkaufskladdeArray articleLines(const QStringList& lines);

struct LoadResult {
    int result = 0;
    QString path;
    QString message;
    TVerkaufskladdeArray lines;
};
// LoadImportData. dolphin: the user option _M_SONSTIGES_KATALOG is 1.
LoadResult LoadImportData(Platform& platform, int type, bool dolphin = false);

} // namespace Basket
