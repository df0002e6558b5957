// The order files of the customers' own merchandise systems, every layout.
// The first byte chooses the layout; for the flexible layout the bytes up to
// the first line feed are the login's column setting. The rest is the file
// as it lies on disk (ANSI, or UTF-8 / UTF-16 with its byte-order mark).

#include "import/inhousereader.h"
#include "link/textcodec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// The customer each layout's fixtures order for; lines of another customer
// are refused, so the fuzzer needs the right one to reach the fields.
QString customerOf(int format) {
    switch (format) {
    case InHouse::Norbek:
        return QStringLiteral("62023");
    case InHouse::Sorvani:
        return QStringLiteral("70623");
    case InHouse::Valtrino:
        return QStringLiteral("75004");
    case InHouse::Pelkor:
        return QStringLiteral("81078");
    case InHouse::Brisk:
        return QStringLiteral("11393");
    default:
        return QStringLiteral("4711");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int format = data[0] % 10; // 9 is no layout
    QByteArray file(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QStringList columns;
    if (format == InHouse::Flexibel) {
        const qsizetype end = file.indexOf('\n');
        const QString setting = QString::fromUtf8(end < 0 ? file : file.left(end)).trimmed();
        columns = InHouse::flexibleColumns(setting);
        file = end < 0 ? QByteArray() : file.mid(end + 1);
        // The setting alone decides the flexible layout.
        const bool named =
            std::any_of(columns.begin(), columns.end(), [](const QString& c) { return !c.isEmpty(); });
        if ((InHouse::chooseFormat(6, customerOf(format), setting) == InHouse::Flexibel) != named)
            __builtin_trap();
    }
    (void)InHouse::fileFilter(format);
    const QStringList lines = TextCodec::decodeList(file);
    const InHouse::LoadResult r = InHouse::readLines(format, customerOf(format), lines, columns);

    if (format == InHouse::Arua || format > InHouse::Profi) {
        if (r.result != 12 || !r.lines.isEmpty())
            __builtin_trap();
        return 0;
    }
    // A line gives at most one draft line or one info entry; the flexible
    // layout adds one summary of its refused lines.
    if (r.result != 0 || r.lines.size() + r.info.size() > lines.size() + 1)
        __builtin_trap();
    // Every quantity read is a whole number.
    for (const TVerkaufskladde& v : r.lines) {
        bool whole = false;
        v.MENGE.toLongLong(&whole);
        if (!whole)
            __builtin_trap();
    }
    return 0;
}
