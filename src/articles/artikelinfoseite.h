#pragma once

#include "articles/articleinfopanel.h"
#include "articles/stockrules.h"
#include "articles/suppliernames.h"
#include "grid/stringgrid.h"
#include "model/compositerecords.h"

#include <QList>
#include <QString>

class DeliveryAddresses;
class PriceService;

// The "Info" page of the extended search for one decoded article: the
// information list (ListArtikelInfo), its stock per branch
// (SgFilialbestand) and its net articles (SgNetzartikel).
class ArtikelInfoSeite {
public:
    // What the page is built with besides the decoded answer.
    struct Inputs {
        SupplierNames suppliers;
        PriceService* prices = nullptr;           // net prices as shown; raw without it
        QString showPreis = QStringLiteral("ON"); // SHOWPREIS
        StockSettings stock;                      // branch names, tenant
        DeliveryAddresses* addresses = nullptr;   // night-express order times
        bool withStock = true;                    // stock information was asked
    };

    ArtikelInfoSeite();

    // The page of article number `article` (0 for the first) of the answer.
    void fill(const TArtikelInfoListe& liste, int article, const Inputs& in);
    // Switching back to the search empties the page.
    void clear();

    bool empty() const { return m_nummer.isEmpty(); }
    QString nummer() const { return m_nummer; }
    QString buchgruppe() const { return m_buchgruppe; }
    bool gesperrt() const { return m_gesperrt; }
    // BtInWarenkorb's caption.
    QString buttonText() const { return QStringLiteral("Artikel: ") + m_nummer; }
    const QList<ArticleInfoRow>& rows() const { return m_rows; }
    StringGrid& filialbestand() { return m_filialbestand; }
    const StringGrid& filialbestand() const { return m_filialbestand; }
    StringGrid& netzartikel() { return m_netzartikel; }
    const StringGrid& netzartikel() const { return m_netzartikel; }
    // The night-express column is not shown in tenant 1.
    bool nexColumnHidden() const { return m_nexColumnHidden; }

    // The supplier as the page shows it: name + " [" + code + "]", the name
    // left out when the code is not listed.
    static QString supplierText(const SupplierNames& suppliers, const QString& code);
    // The branch column: wholesaler branches by the stock display's rules,
    // the others by the customer's branch list.
    static QString branchName(const TFilialeKurz& branch, const StockSettings& settings);
    // The net articles of one article: NumNetzartikel records of 9 lines
    // from line NetzartikelIndex of the net-article section, as far as they reach.
    static QList<QStringList> netRecords(const TArtikelInfoListe& liste, const TArtikelInfoExtended& article);

private:
    QString m_nummer;
    QString m_buchgruppe;
    bool m_gesperrt = false;
    QList<ArticleInfoRow> m_rows;
    StringGrid m_filialbestand{QStringLiteral("SgFilialbestand")};
    StringGrid m_netzartikel{QStringLiteral("SgNetzartikel")};
    bool m_nexColumnHidden = false;
};
