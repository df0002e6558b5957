/*
 * Turns fault switches of the form CODE:KIND[=VALUE] into a table of Fault values keyed by request
 * code, and looks up the Fault for each request. Both the public add and the reading of the fault
 * file go through the static add, which merges each kind into the Fault already stored for that
 * code. forCode reads the fault file again into a fresh table on every call, so a test can edit it
 * while the server runs. A code found in the file replaces the command-line entry for that request
 * and is recorded in the ".hits" file.
 */
#include "faults.h"

#include <QFile>
#include <QRegularExpression>

bool FaultTable::add(const QString& spec, QString* error) {
    return add(m_faults, spec, error);
}

// The file's Fault for a code is returned whole and is not merged with a command-line entry for
// the same code.
Fault FaultTable::forCode(const QString& code) const {
    if (!m_file.isEmpty()) {
        QFile file(m_file);
        if (file.open(QIODevice::ReadOnly)) {
            Table table;
            for (const QByteArray& line : file.readAll().split('\n')) {
                const QString spec = QString::fromUtf8(line).trimmed();
                if (!spec.isEmpty())
                    add(table, spec, nullptr);
            }
            if (table.contains(code)) {
                // Tests read beside the file which faults struck.
                QFile hits(m_file + QStringLiteral(".hits"));
                if (hits.open(QIODevice::Append))
                    hits.write(code.toUtf8() + '\n');
                return table.value(code);
            }
        }
    }
    // A missing or unreadable file, or a code the file lacks, falls back to the command-line
    // table; a code in neither gives a default Fault whose isSet() is false.
    return m_faults.value(code);
}

bool FaultTable::add(Table& table, const QString& spec, QString* error) {
    const qsizetype colon = spec.indexOf(QLatin1Char(':'));
    const QString code = spec.left(colon).trimmed();
    // For "301:delay=500" this gives code "301", kind "delay" and value "500"; without '=' the
    // whole rest becomes the kind and the value stays empty.
    const QString rest = colon < 0 ? QString() : spec.mid(colon + 1);
    const qsizetype eq = rest.indexOf(QLatin1Char('='));
    const QString kind = rest.left(eq).trimmed();
    const QString value = eq < 0 ? QString() : rest.mid(eq + 1);
    // A request code, or the name of a SOAP operation of its own (get_file).
    static const QRegularExpression codeForm(QStringLiteral("^([0-9]+|[a-z_]+)$"));
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("invalid fault \"%1\": %2").arg(spec, why);
        return false;
    };
    if (colon < 0 || !codeForm.match(code).hasMatch())
        return fail(QStringLiteral("expected CODE:KIND[=VALUE]"));
    // Starting from the stored Fault lets "301:delay=500" and "301:close" combine into one Fault;
    // a repeated kind overwrites its earlier value.
    Fault f = table.value(code);
    if (kind == QLatin1String("delay")) {
        bool ok = false;
        f.delayMs = value.toInt(&ok);
        if (!ok || f.delayMs < 0)
            return fail(QStringLiteral("delay needs milliseconds"));
    } else if (kind == QLatin1String("close")) {
        f.close = true;
    } else if (kind == QLatin1String("cut")) {
        f.cut = true;
    } else if (kind == QLatin1String("garbage")) {
        f.garbageCount = value.isEmpty() ? QStringLiteral("abc") : value;
    } else if (kind == QLatin1String("error")) {
        f.errorLine = value.isEmpty() ? QStringLiteral("ERR_UNKNOWN_REQUEST") : value;
    } else if (kind == QLatin1String("soapcode")) {
        bool ok = false;
        f.soapErrorCode = value.toInt(&ok);
        if (!ok)
            return fail(QStringLiteral("soapcode needs a number"));
    } else {
        return fail(QStringLiteral("unknown kind \"%1\"").arg(kind));
    }
    // Only a switch that passed every check reaches the table, so a rejected one leaves the
    // earlier entry for its code as it was.
    table.insert(code, f);
    return true;
}
