#pragma once

#include "articles/artikelinfoinit.h"
#include "articles/artikelinfoseite.h"
#include "grid/stringgrid.h"
#include "model/compositerecords.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class ArticleEntry;
class SupplierNames;

// The hits of the extended search: one row per article, stock "?" until
// it was asked. A plain list of rows, so that ten thousand hits scroll as
// smoothly as ten.
class SuchErgebnisModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        WarenkorbCol,
        ArtikelNummerCol,
        BezeichnungCol,
        BestandCol,
        EinspeiserCol,
        BuchgruppeCol,
        GesperrtCol,
        InfoCol,
        ColumnCount
    };
    struct Hit {
        QString nummer;
        QString bezeichnung;
        QString bestand = QStringLiteral("?");
        QString einspeiser;
        QString buchgruppe;
        QString gesperrt; // "JA" or empty
        QString info;     // "!" for what cannot be ordered, later the number of net articles
    };

    explicit SuchErgebnisModel(QObject* parent = nullptr);

    void setHits(QList<Hit> hits);
    const QList<Hit>& hits() const { return m_hits; }
    const Hit& hit(int row) const { return m_hits.at(row); }
    // Stock and net-article count of articles into their rows among
    // firstRow..lastRow (the block they were asked for), in one change for
    // the views.
    struct Bestand {
        QString nummer;
        QString bestand;
        QString info;
    };
    void setBestaende(const QList<Bestand>& bestaende, int firstRow, int lastRow);
    // Whether an article may go into the basket.
    static bool bestellbar(const Hit& hit);
    static bool bestellbar(const QString& nummer, const QString& buchgruppe, bool gesperrt);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<Hit> m_hits;
};

// The extended search ("Erweiterte Suche"): the search text and its
// wildcard rules, the search over the chosen fields (139, or 137 on older
// servers), the hit list with its stock asked block by block as rows come
// into view, and taking a hit into the current draft line.
class ErweiterteSuche : public QObject {
    Q_OBJECT
public:
    // The items of CBSuchOption, in order.
    static const QStringList& optionNames();
    // ERWEITERTESUCHE_OPTIONS: "0" unticks an item, anything else or a missing character ticks it.
    static QList<bool> optionsFrom(const QString& text);
    static QString optionsText(const QList<bool>& options);

    // The search text as sent; ok false when it is too short.
    struct Suchtext {
        QString text;
        bool ok = false;
    };
    static Suchtext suchText(const QString& input, bool autoWildcard, bool umlautePlatzhalter);
    // The hits of an answer of 137 or 139 (blocks of name, count, data lines).
    static QList<SuchErgebnisModel::Hit> decodeHits(const QStringList& lines, const SupplierNames& suppliers);

    explicit ErweiterteSuche(ArticleEntry& entry, QObject* parent = nullptr);

    SuchErgebnisModel& model() { return m_model; }
    int maxAbrufen() const { return m_maxAbrufen; }
    void setMaxAbrufen(int n) { m_maxAbrufen = n > 0 ? n : 50; }

    // "Suche ausführen": false with the message shown when the text is refused or the server fails.
    bool suche(const QString& input, const QList<bool>& options, bool autoWildcard, bool umlautePlatzhalter);
    // The text the search field shows after a search.
    QString shownText() const { return m_shownText; }
    QString caption() const { return m_caption; }
    // Stock for MaxAbrufen rows from the first visible one (first..last)
    // still "?" on; the number of articles asked, 0 when none.
    int bestandFuer(int firstVisible, int lastVisible);
    // Asks the info list (136) for the articles; with infoSeite the first
    // one's info page is filled. Their stock goes into the hit list rows
    // firstRow..lastRow they were taken from; a firstRow below 0 leaves the
    // hit list alone. The number of articles the answer held.
    int InfosAbrufen(const QStringList& numbers, bool infoSeite, int firstRow, int lastRow);

    // The info page: of a hit (the "Info" column, a double click, the tab),
    // of a net article (a double click on SgNetzartikel, grid row from 1)
    // and back to the hit's article (LbZurueck).
    bool zeigeInfo(int row);
    bool netzartikelInfo(int netRow);
    void zurueckZumArtikel();
    // Switching back to the "Suche" tab empties the page.
    void leereInfo();
    ArtikelInfoSeite& infoSeite() { return m_seite; }
    // LbZurueck's text; empty while it is hidden.
    QString zurueckText() const { return m_zurueck; }
    // BtInWarenkorb: the article of the info page.
    bool infoInWarenkorb();

    // The decoded answer of the last info list (ArtikelInfoListe, sgArtikel, GesamtInfos).
    const TArtikelInfoListe& artikelInfoListe() const { return m_liste; }
    const StringGrid& sgArtikel() const { return m_sgArtikel; }
    const QList<TArtikelInfos>& gesamtInfos() const { return m_gesamt; }
    // The refusal for a hit, empty when it may go into the basket.
    QString refusal(int row) const;
    // Taking a hit: false with the refusal shown; otherwise the number is
    // entered into the current draft line as if typed.
    bool inWarenkorb(int row);

    // The user's choices as stored on the server.
    QList<bool> gespeicherteOptionen() const;
    bool schalter(const QString& key) const; // "EWS_..." keys: "OFF" is off, anything else on
    // A right click on CBSuchOption: the ten flags as ERWEITERTESUCHE_OPTIONS.
    bool optionenSpeichern(const QList<bool>& options);
    // Closing the window: the three switches, when the connection is up.
    void schalterSpeichern(bool autoWildcard, bool umlaute, bool nurMitBestand);

Q_SIGNALS:
    void captionChanged(const QString& text);
    // The right panel's text while stock is asked, empty afterwards.
    void stockLoading(const QString& text);
    void closeRequested();
    // The info page has new content (or none); showPage asks for the "Info" tab.
    void infoChanged(bool showPage);

private:
    ArticleEntry& m_entry;
    SuchErgebnisModel m_model;
    int m_maxAbrufen = 50;
    QString m_shownText;
    QString m_baseCaption;
    QString m_caption;
    TArtikelInfoListe m_liste;
    StringGrid m_sgArtikel{QStringLiteral("sgArtikel")};
    QList<TArtikelInfos> m_gesamt;
    ArtikelInfoSeite m_seite;
    QString m_erstesArtikel; // the hit whose page was asked, for LbZurueck
    QString m_zurueck;

    bool uebernehmen(const QString& nummer, const QString& buchgruppe, bool gesperrt);
};
