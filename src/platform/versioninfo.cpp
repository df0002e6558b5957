#include "versioninfo.h"

#include "buildconfig.h"

#include <QFile>

#define QTX_STRINGIFY2(x) #x
#define QTX_STRINGIFY(x) QTX_STRINGIFY2(x)

namespace {

constexpr char markerText[] = "QTX-VERSIONINFO:";
constexpr qsizetype resourceSize = 48;

// Volatile so that the program reads the version from its own file image and
// a copy with another version in this block reports that one.
const volatile char versionResource[resourceSize] =
    "QTX-VERSIONINFO:" QTX_STRINGIFY(QTX_FILE_VERSION_MAJOR) "." QTX_STRINGIFY(
        QTX_FILE_VERSION_MINOR) "." QTX_STRINGIFY(QTX_FILE_VERSION_PATCH) "." QTX_STRINGIFY(QTX_FILE_VERSION_BUILD);

QString versionAfterMarker(const char* text, qsizetype available) {
    QByteArray version;
    for (qsizetype i = sizeof(markerText) - 1; i < available && text[i] != '\0'; ++i) {
        const char c = text[i];
        if (!(c == '.' || (c >= '0' && c <= '9')))
            return {};
        version.append(c);
    }
    return QString::fromLatin1(version);
}

} // namespace

namespace VersionInfo {

QString productName() {
    return QStringLiteral(QTX_PRODUCT_NAME);
}

QString fileVersion() {
    char copy[resourceSize];
    for (qsizetype i = 0; i < resourceSize; ++i)
        copy[i] = versionResource[i];
    copy[resourceSize - 1] = '\0';
    return versionAfterMarker(copy, resourceSize);
}

QByteArray marker() {
    return QByteArray(markerText);
}

QString versionIn(const QByteArray& bytes) {
    // The mark also stands alone in the program's text; the block is the one
    // with a version behind it.
    for (qsizetype at = bytes.indexOf(markerText); at >= 0; at = bytes.indexOf(markerText, at + 1)) {
        const QString version =
            versionAfterMarker(bytes.constData() + at, std::min(resourceSize, bytes.size() - at));
        if (!version.isEmpty())
            return version;
    }
    return {};
}

QString versionOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    if (size <= 0)
        return {};
    uchar* mapped = file.map(0, size);
    if (!mapped)
        return versionIn(file.readAll());
    const QString version = versionIn(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size));
    file.unmap(mapped);
    return version;
}

} // namespace VersionInfo
