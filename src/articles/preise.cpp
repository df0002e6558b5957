/*
 * Works out article prices and price hints for the sales screens. Prices are scaled by the user's
 * factors, read into Faktoren by faktorenAus. Graduated prices are asked from the server at most
 * once per article and kept as text in m_bemerkungen. Exchange-value hints appear in a dialog when
 * their option is "ON". Static members compute values and build texts, while the member wrappers
 * add the session's options, m_faktoren, the cache and the dialogs.
 */
#include "articles/preise.h"

#include "link/requests/articlerequests.h"
#include "link/serverlink.h"
#include "model/conversions.h"
#include "model/formatde.h"
#include "model/uitexts.h"
#include "platform/dialogs.h"
#include "platform/logger.h"
#include "session/session.h"

#include <QtNumeric>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Numbers as the server writes them ("12,50"; a "." counts as the decimal
// comma too); false when the text is none.
bool readNumber(const QString& text, double* value) {
    *value = Convert::toFloatDef(text, qQNaN());
    // Unreadable text, including an empty one, yields NaN and so false, and value is then NaN.
    return !std::isnan(*value);
}

// A factor option; what cannot be read keeps the default.
double factorValue(const QString& text, double defaultValue) {
    double v = 0;
    // Example: "abc" as a factor gives the default.
    return readNumber(text, &v) ? v : defaultValue;
}

// The lines of one graduated-price step.
constexpr int stepLines = 14;
// An exchange value counts from here on.
constexpr double tauschwertMinimum = 0.001;

// Example: "0,00" has no exchange value, because the value must exceed 0.001.
bool hasTauschwert(const QString& text, double* value) {
    return readNumber(text, value) && *value > tauschwertMinimum;
}

} // namespace

Preise::Preise(Session& session, Dialogs& dialogs, Logger& log)
    : m_session(session)
    , m_dialogs(dialogs)
    , m_log(log) {}

// "_M_PREISFAKTOR" sets the standard factor, and a later duplicate key overrides an earlier one.
// Each "_M_PREISFAKTOR_BGR_<group>" key appends the group named by its suffix with its factor; an
// unreadable factor gives 1, but a factor below 1 is kept there. Duplicate groups are all
// appended, and PreisMitFaktor uses the first.
Preise::Faktoren Preise::faktorenAus(const TBenutzerOptions& options, bool anwenden) {
    Faktoren f;
    f.anwenden = anwenden;
    static const QString prefix = u"_M_PREISFAKTOR_BGR_"_s;
    for (const TBenutzerOption& o : options) {
        if (o.BESE_KEY == u"_M_PREISFAKTOR") {
            // A factor below 1 would sell below the net price: it is ignored.
            const double v = factorValue(o.BESE_VALUE, 1.0);
            f.standard = v < 1.0 ? 1.0 : v;
        } else if (o.BESE_KEY.startsWith(prefix)) {
            f.buchgruppen.append({o.BESE_KEY.mid(prefix.size()), factorValue(o.BESE_VALUE, 1.0), 0.0});
        }
    }
    return f;
}

// An unreadable price gives "0,00" whatever the factors. Without factors the price is only
// reformatted. Otherwise the standard factor applies unless the first entry of the trimmed booking
// group replaces it. Example: group factor 0.9, retail price 20, net price 10 give 0.9 * 20 / 10 =
// 1.8, so a price of 10 becomes 18. If the retail or net price is unreadable or not positive, the
// factor below 1 is used as it stands.
QString Preise::PreisMitFaktor(const QString& preis, const QString& nettopreis, const QString& vkPreis,
                               bool faktorenAnwenden, const QString& buchgruppe, const Faktoren& f) {
    double value = 0;
    if (!readNumber(preis, &value))
        return u"0,00"_s;
    double factor = 1.0;
    if (faktorenAnwenden) {
        factor = f.standard;
        for (const TBuchgruppenfaktor& b : f.buchgruppen) {
            if (b.BGruppe != buchgruppe.trimmed())
                continue;
            factor = b.BFaktor;
            // Below 1 the factor is a share of the recommended retail price.
            double vk = 0;
            double netto = 0;
            if (factor < 1.0 && readNumber(vkPreis, &vk) && readNumber(nettopreis, &netto) && vk > 0 &&
                netto > 0)
                factor = factor * vk / netto;
            break;
        }
    }
    return FormatDE::formatFloat(value * factor);
}

bool Preise::optionOn(const QString& key) const {
    // Only an exact, case-sensitive "ON" counts.
    return m_session.options().value(key) == u"ON";
}

// The cache is checked before the visibility and server conditions. When they refuse, the text is
// "?" and nothing is cached, so a later call may ask again. A failed request gives "N " and the
// server's error code, or 1 when it reported 0.
int Preise::GetStaffelpreise(const QString& artikelnr, bool spalteSichtbar, QString& text) {
    text = u"?"_s;
    if (const auto hit = m_bemerkungen.constFind(artikelnr); hit != m_bemerkungen.cend()) {
        text = hit->Bemerkungtext;
        return 0;
    }
    ServerLink& link = m_session.link();
    // Graduated prices are a service of tenant 1 on newer servers.
    if (!spalteSichtbar || m_session.tenant() != 1 || link.serverLevel() <= 15)
        return 0;
    const LinkAnswer a = MyGetStaffelpreise(link, artikelnr);
    const int result = a.ok() ? 0 : (a.result != 0 ? a.result : 1);
    if (a.ok()) {
        text = staffelText(a.lines, &m_log);
    } else {
        m_log.Log(1, a.errorText.isEmpty() ? a.message : a.errorText, 1);
        text = u"N "_s;
    }
    // Kept even after a failure: the run does not ask twice.
    m_bemerkungen.insert(artikelnr, {artikelnr, u"Staffelpreis"_s, text});
    return result;
}

QString Preise::staffelText(const QStringList& lines, Logger* log) {
    bool ok = false;
    const int count = lines.isEmpty() ? 0 : lines.first().trimmed().toInt(&ok);
    QString steps;
    // Only whole steps are read, however many the count line claims.
    for (int k = 0; ok && k < count && 1 + (k + 1) * stepLines <= lines.size(); ++k) {
        QStringList step = lines.mid(1 + k * stepLines, stepLines);
        // nettopreis and nettobetrag again with two decimals.
        for (int field : {1, 2}) {
            double v = 0;
            if (readNumber(step.at(field), &v))
                step[field] = FormatDE::formatFloat(v);
            else if (log)
                log->Log(1,
                         u"Staffelpreis Exception "_s + u"kein Betrag"_s + u" netto="_s + step.at(field) +
                             u" Decimalseparator=,"_s,
                         1);
        }
        steps += u"ab "_s + step.at(11).rightJustified(3) + u" Stck. netto "_s +
                 step.at(1).rightJustified(5) + u" €  Gesamt "_s + step.at(2).rightJustified(5) + u" € "_s +
                 step.at(12) + u'|';
    }
    // A single step still gets "N ", though its text follows.
    return (ok && count >= 2 ? u"J "_s : u"N "_s) + steps;
}

// Any text not starting with 'J' ("?", "N " or empty) gives the notice. Otherwise the
// two-character prefix is cut off and each '|' becomes a line break, so the last step also ends
// with one.
QString Preise::staffelHinweis(const QString& text) {
    if (!text.startsWith(u'J'))
        return u"Keine Staffelpreise verfügbar"_s;
    QString steps = text.mid(2);
    steps.replace(u'|', u"\r\n"_s);
    return u"Staffelpreise:\r\n"_s + steps;
}

// Empty when the article has neither an exchange value above the minimum nor ALTTEILSTEUER "1".
// Otherwise the text gives either the value or the no-exchange line, then the used-part tax line.
QString Preise::tauschwertHinweis(const TArtikelInfo& art) {
    double wert = 0;
    const bool tausch = hasTauschwert(art.TAUSCHWERT, &wert);
    const bool steuer = art.ALTTEILSTEUER.trimmed() == u"1";
    if (!tausch && !steuer)
        return {};
    QString text = Txt::get(Txt::Bitte_beachten);
    text += tausch ? Txt::get(Txt::ArtikelTauschwert, {art.NUMMER, art.TAUSCHWERT.trimmed()})
                   : Txt::get(Txt::ArtikelkeinTausch, {art.NUMMER});
    text += u"\r\n"_s;
    text += Txt::get(steuer ? Txt::altteilsteuerJA : Txt::altteilsteuerNEIN);
    return text;
}

void Preise::ArtikelTauschwertHinweis(const TArtikelInfo& art) {
    if (!optionOn(u"TAUSCHWERT_ZEIGEN_BEI_EINGABE"_s))
        return;
    const QString text = tauschwertHinweis(art);
    if (!text.isEmpty())
        m_dialogs.message(QString(), text, Dialogs::Buttons::Ok, Dialogs::Icon::Information);
}

// Counts every article with an exchange value but lists only the first ten. Example: 12 such
// articles give the count 12, ten lines and the closing note.
QString Preise::tauschwertText(const QList<std::pair<QString, QString>>& artikel) {
    constexpr int shown = 10;
    int count = 0;
    QStringList lines;
    for (const auto& [nummer, wert] : artikel) {
        double v = 0;
        if (!hasTauschwert(wert, &v))
            continue;
        if (++count <= shown)
            lines << u"Artikel \"%1\" hat Tauschwert von %2 €"_s.arg(nummer, wert.trimmed());
    }
    if (count == 0)
        return {};
    QString text = QString::number(count) + u" Artikel mit Tauschwert:"_s + u"\r\n"_s + lines.join(u"\r\n"_s);
    if (count > shown)
        text += u"\r\n"_s + u"und weitere Artikel mit Tauschwert."_s;
    return text;
}

void Preise::TauschwertHinweisImport(const QList<std::pair<QString, QString>>& artikel, bool abgebrochen) {
    // Nothing is shown after a cancelled import, for an empty list, or when the option is not
    // "ON".
    if (abgebrochen || artikel.isEmpty() || !optionOn(u"TAUSCHWERT_ZEIGEN_BEI_IMPORT"_s))
        return;
    const QString text = tauschwertText(artikel);
    if (!text.isEmpty())
        m_dialogs.message(QString(), text, Dialogs::Buttons::Ok, Dialogs::Icon::Information);
}

// The line's own net and retail prices feed the rule for factors below 1.
QString Preise::priceText(const QString& price, const TVerkaufskladde& line) {
    // The draft grid always scales its prices.
    return PreisMitFaktor(price, line.NETTOPREIS, line.EMPF_VK_PREIS, true, line.BUCH_GR, m_faktoren);
}

QString Preise::formatPrice(const QString& price, const QString& vkPreis, const QString& buchgruppe) {
    // The price is passed as its own net price, so a group factor below 1 becomes factor * retail
    // / price. Here the factors apply only when m_faktoren.anwenden is set.
    return PreisMitFaktor(price, price, vkPreis, m_faktoren.anwenden, buchgruppe, m_faktoren);
}

// Returns only the first character of the text, such as 'J', 'N' or '?'. An empty article number
// returns empty without a request.
QString Preise::staffelpreis(const TVerkaufskladde& line) {
    if (line.ARTIKELNR.trimmed().isEmpty())
        return {};
    QString text;
    GetStaffelpreise(line.ARTIKELNR.trimmed(), true, text);
    return text.left(1);
}

QString Preise::graduatedPrices(const QString& artikelnr) {
    QString text;
    GetStaffelpreise(artikelnr, true, text);
    return text;
}

// Reads only the cache and never asks the server; an article not in it gives an empty text and so
// the no-prices notice.
QString Preise::graduatedPricesHint(const QString& artikelnr) {
    return staffelHinweis(m_bemerkungen.value(artikelnr).Bemerkungtext);
}

// The same check and dialog as ArtikelTauschwertHinweis, including its option check.
void Preise::depositHint(const TArtikelInfo& art) {
    ArtikelTauschwertHinweis(art);
}
