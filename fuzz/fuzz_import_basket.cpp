// The basket files of the parts-catalogue programs: the file's bytes as they
// lie on disk, its lines and the article records in them.

#include "import/basketreader.h"
#include "link/textcodec.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = TextCodec::decodeList(bytes);
    const TVerkaufskladdeArray read = Basket::articleLines(lines);

    // At most one article per line; every quantity is a finite number of at
    // least one piece.
    if (read.size() > lines.size())
        __builtin_trap();
    for (const TVerkaufskladde& v : read) {
        bool ok = false;
        const double quantity = v.MENGE.toDouble(&ok);
        if (!ok || !std::isfinite(quantity) || quantity < 1.0)
            __builtin_trap();
    }
    return 0;
}
