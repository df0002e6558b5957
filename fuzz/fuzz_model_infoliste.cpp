// The article-info list answer (request 136) as the client decodes it: the
// head, then each count line followed by its records, then the net articles.

#include "model/answerlayouts.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(u'\n');

    TArtikelInfoListe out;
    if (!AnswerLayouts::decodeArtikelInfoListe(lines, 0, out)) {
        // A refused answer leaves nothing behind for the caller.
        if (!(out == TArtikelInfoListe()))
            __builtin_trap();
        return 0;
    }
    // What was read is what the count lines announced.
    if (out.Filialen.size() != out.NumFilialen.trimmed().toLongLong() ||
        out.ArtikelInfo.size() != out.NumArtikel.trimmed().toLongLong() ||
        out.ArtikelPreise.size() != out.NumPreise.trimmed().toLongLong() ||
        out.Artikelbestand.size() != out.NumBestand.trimmed().toLongLong() ||
        out.Netzartikel.size() != out.NumNetzartikel.trimmed().toLongLong())
        __builtin_trap();

    // The server's encoder and the decoder agree: what the client read,
    // sent again, reads back the same.
    const QStringList again = AnswerLayouts::encodeArtikelInfoListe(out);
    TArtikelInfoListe back;
    if (!AnswerLayouts::decodeArtikelInfoListe(again, 0, back) ||
        AnswerLayouts::encodeArtikelInfoListe(back) != again)
        __builtin_trap();
    return 0;
}
