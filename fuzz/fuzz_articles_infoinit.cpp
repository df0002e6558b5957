// The article info list decoder with its grid and summaries. The first byte
// chooses the switches of the session, the rest are the answer lines.

#include "articles/artikelinfoinit.h"
#include "grid/stringgrid.h"
#include "platform/clock.h"
#include "platform/logger.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    static SystemClock clock;
    static Logger logger(clock);
    logger.setWriteLogFile(false);

    const uint8_t switches = data[0];
    const bool withStock = switches & 0x01;
    ArtikelInfoInit::Context context;
    context.virtualBranches = switches & 0x02;
    context.tenant = (switches & 0x04) ? 6 : 4;
    if (switches & 0x08)
        context.gueltigeFilialen = QStringLiteral("F01;F02;");
    if (switches & 0x10)
        context.allowedBranches = {QStringLiteral("F03")};
    context.customerBranch = QStringLiteral("F02");

    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).split(u'\n');
    TArtikelInfoListe out;
    StringGrid grid;
    QList<TArtikelInfos> gesamt;
    const ArtikelInfoInit::Result result =
        ArtikelInfoInit::init(lines, withStock, out, grid, gesamt, context, &logger, QStringLiteral("fuzz"),
                              switches & 0x20, switches & 0x40);

    // What the callers rely on: one grid row and at most one summary per article.
    if (result.articles != out.ArtikelInfo.size() || grid.rowCount() != result.articles + 1 ||
        grid.columnCount() != ArtikelInfoInit::gridColumns ||
        (!gesamt.isEmpty() && gesamt.size() != out.ArtikelInfo.size()))
        __builtin_trap();
    return 0;
}
