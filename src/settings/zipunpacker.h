#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>

// Unpacks a ZIP archive held in memory (the downloaded price file) into a
// folder. Each entry lands under its base name only, whatever path the
// archive gives it; folders in the archive are skipped. Either every entry
// is written or, on an error or an abort, none: entries go to temporary
// files first and replace their targets only when all are complete.
namespace ZipUnpacker {

struct Result {
    bool ok = false;
    int count = 0;
    QString firstName;
    QString error;
};

Result unpack(const QByteArray& archive, const QString& folder, const std::atomic<bool>* cancel = nullptr);

} // namespace ZipUnpacker
