#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// Faults that tests switch on per request code, so that every failure path of
// the client can be reached against a real server.
//   delay=MS       answer only after MS milliseconds (a large value makes the server silent)
//   close          drop the connection instead of answering
//   cut            do the work, send the first half of the answer, then drop
//                  the connection
//   garbage=TEXT   send TEXT where the byte count belongs
//   error=TEXT     answer with an error line (TCP) or a SOAP fault (SOAP)
//   soapcode=N     SOAP only: answer normally, but with ErrorCode N (-3 asks
//                  the client to use its backup URL, -4 refuses it)
// Given on the command line as --fault CODE:KIND[=VALUE], repeatable, or one
// per line in the file of --fault-file, which is read again for every request
// so that a test can switch faults while client and server run.
struct Fault {
    int delayMs = 0;
    bool close = false;
    bool cut = false;
    QString garbageCount;
    QString errorLine;
    std::optional<int> soapErrorCode;
    bool isSet() const {
        return delayMs > 0 || close || cut || !garbageCount.isEmpty() || !errorLine.isEmpty() ||
               soapErrorCode.has_value();
    }
};

class FaultTable {
public:
    // Parses "CODE:KIND[=VALUE]"; false with a message for a malformed switch.
    bool add(const QString& spec, QString* error = nullptr);
    // Switches in this file win over those of the command line; a missing
    // file or a malformed line switches nothing. Each request that meets a
    // switch of the file adds its code as a line to the file ".hits" beside it.
    void setFile(const QString& path) { m_file = path; }
    Fault forCode(const QString& code) const;
    bool isEmpty() const { return m_faults.isEmpty() && m_file.isEmpty(); }

private:
    using Table = QHash<QString, Fault>;
    static bool add(Table& table, const QString& spec, QString* error);

    Table m_faults;
    QString m_file;
};
