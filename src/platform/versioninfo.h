#pragma once

#include <QByteArray>
#include <QString>

// Version resource of this build, fixed at configure time. It lives in the
// executable as a marked block, so that every copy of the file carries it
// and the version of a program file can be read without running it.
namespace VersionInfo {
QString productName();
QString fileVersion(); // "%d.%d.%d.%d"

// The mark in front of the version in a program file.
QByteArray marker();
// The version a program file's bytes carry; empty when they carry none.
QString versionIn(const QByteArray& bytes);
// The same for a file on disk.
QString versionOfFile(const QString& path);
} // namespace VersionInfo
