#pragma once

#include "model/articlerecords.h"
#include "model/clientrecords.h"
#include "services/priceservice.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

class Dialogs;
class Logger;
class Session;

// Prices as the customer sees them: the server's prices scaled by the
// customer's price factors, the graduated prices with their cache for the
// run, and the notices about deposits and exchange values.
class Preise final : public PriceService {
public:
    // The factor settings of a login.
    struct Faktoren {
        bool anwenden = false; // the price mode leaves the factors to the client
        double standard = 1.0; // _M_PREISFAKTOR, never below 1
        QList<TBuchgruppenfaktor> buchgruppen;
    };

    Preise(Session& session, Dialogs& dialogs, Logger& log);

    // The factors from the login's options and the connection's price mode.
    static Faktoren faktorenAus(const TBenutzerOptions& options, bool anwenden);
    void setFaktoren(const Faktoren& f) { m_faktoren = f; }
    const Faktoren& faktoren() const { return m_faktoren; }

    // PreisMitFaktor: the price to show, with two decimals.
    static QString PreisMitFaktor(const QString& preis, const QString& nettopreis, const QString& vkPreis,
                                  bool faktorenAnwenden, const QString& buchgruppe, const Faktoren& f);

    // GetStaffelpreise: text starts with "J " or "N ", "?" when nothing was asked;
    // the result is 0 or the request's error number.
    int GetStaffelpreise(const QString& artikelnr, bool spalteSichtbar, QString& text);
    // The text of a graduated-price answer: "J " with two steps or more, else "N ",
    // then one line per step, each ended by "|".
    static QString staffelText(const QStringList& lines, Logger* log);
    // The hint over a "Staffelpreis" cell.
    static QString staffelHinweis(const QString& text);
    // Exchange values of the imported articles (number, value); empty when there is nothing to say.
    static QString tauschwertText(const QList<std::pair<QString, QString>>& artikel);
    // TauschwertHinweisImport: the summary after an import, when the option asks for it.
    void TauschwertHinweisImport(const QList<std::pair<QString, QString>>& artikel, bool abgebrochen);
    // The deposit notice of an article; empty when there is none.
    static QString tauschwertHinweis(const TArtikelInfo& art);
    // ArtikelTauschwertHinweis: shown when the option asks for it.
    void ArtikelTauschwertHinweis(const TArtikelInfo& art);

    // --- PriceService
    void loadFactors(const TBenutzerOptions& options, bool apply) override {
        m_faktoren = faktorenAus(options, apply);
    }
    QString priceText(const QString& price, const TVerkaufskladde& line) override;
    QString formatPrice(const QString& price, const QString& vkPreis, const QString& buchgruppe) override;
    QString staffelpreis(const TVerkaufskladde& line) override;
    QString graduatedPrices(const QString& artikelnr) override;
    QString graduatedPricesHint(const QString& artikelnr) override;
    void depositHint(const TArtikelInfo& art) override;
    void importDepositHint(const QList<std::pair<QString, QString>>& artikel, bool cancelled) override {
        TauschwertHinweisImport(artikel, cancelled);
    }

private:
    bool optionOn(const QString& key) const;

    Session& m_session;
    Dialogs& m_dialogs;
    Logger& m_log;
    Faktoren m_faktoren;
    // The graduated-price texts of the run, by article.
    QHash<QString, TBemerkung> m_bemerkungen;
};
