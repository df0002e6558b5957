#include "app/ui/ruecklieferungtab.h"
#include "app/ui/shoptab.h"
#include "clientrig.h"
#include "import/usagestatistics.h"
#include "link/textcodec.h"
#include "order/ui/importwidgets.h"
#include "platform/registrystore.h"
#include "platform/singleinstance.h"
#include "services/vkklcolumns.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// Import runs of the client built through the composition root, started
// from the menu "&Import" against qtx-server with articles of their own:
// an in-house file and a catalogue basket into the draft order.
class TestImportRun : public QObject {
    Q_OBJECT
private:
    SoapServerProcess m_server;
    QTemporaryDir m_files;
    // The registry key the catalogue programs and the client share.
    static inline const QString sharedKey = u"Software\\Zelmor\\QTX-Client"_s;

    // A client whose Windows folder holds a catalogue program's INI and basket.
    struct CatalogueClient {
        QTemporaryDir windows;
        ClientRig rig;
        bool ready = false;
        CatalogueClient(const SoapServerProcess& server, const QString& iniName)
            : rig(server, false) {
            ready = catalogueFolder(windows, iniName);
            rig.platform.env.insert(u"QTX_WINDIR"_s, windows.path());
        }
    };

    struct Article {
        const char* nummer;
        const char* buchGr;
        QList<std::pair<const char*, int>> stock;
    };

    void addArticle(const Article& a, int id) {
        const QString nummer = QString::fromLatin1(a.nummer);
        bool ok = false;
        ClientRig::serverSql(
            m_server,
            u"INSERT INTO ARTIKEL (NUMMER, ARTIKELNR_KURZ, TECDOCNR, BEZEICHNUNG, BEZEICHNUNG2, "
            "EINSPEISERCODE, BUCH_GR, GESPERRT, TE, PE, EINHEIT, KARTONSTUECK, VK_PREIS, "
            "TAUSCHWERT, ALTTEILSTEUER, ARTI_ID, SERIALID, EAN, SUCHTEXT) VALUES (?, ?, ?, ?, "
            "'', '1501', ?, '0', '1', '1', 'Stk', '1', '10,00', '0,00', '0', ?, ?, '', ?)"_s,
            {nummer, nummer.toUpper().remove(u' '), u"TD-"_s + nummer, u"Importlauf "_s + nummer,
             QString::fromLatin1(a.buchGr), QString::number(id), QString::number(id),
             (u"Importlauf "_s + nummer).toUpper()},
            &ok);
        QVERIFY2(ok, a.nummer);
        for (const auto& [branch, count] : a.stock) {
            ClientRig::serverSql(m_server,
                                 u"INSERT INTO BESTAND (ARTIKELNR, FILIALE, VERFUEGBAR) VALUES (?, ?, ?)"_s,
                                 {nummer, QString::fromLatin1(branch), QString::number(count)}, &ok);
            QVERIFY(ok);
        }
    }

    // A WebShop file: header, then customer;address;article;quantity;kind;branch;reference.
    QString webShopFile(const QString& name, const QStringList& articles) const {
        const QString path = m_files.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write("Kunde;Adresse;Artikel;Menge;Lieferart;Filiale;Referenz\r\n");
        for (const QString& a : articles)
            f.write((u"10000;0;"_s + a + u"\r\n"_s).toLatin1());
        return path;
    }

    static bool trigger(ClientRig& s, const QString& item) {
        auto* action = s.child<QAction>(item);
        if (!action)
            return false;
        action->trigger();
        return true;
    }

    // The lines on the server by article: their quantities.
    static QMap<QString, QList<int>> quantities(const ClientRig& s) {
        QMap<QString, QList<int>> out;
        for (const TVerkaufskladde& l : s.serverLines())
            out[l.ARTIKELNR.trimmed()] << l.MENGE.trimmed().toInt();
        return out;
    }

    QString summary(const ClientRig& s, const QString& title) const {
        for (const ScriptedDialogs::Shown& b : s.dialogs.shown)
            if (b.title == title)
                return b.text;
        return {};
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_files.isValid());
        QVERIFY2(m_server.start({u"--request-log"_s, m_server.directory() + u"/requests.log"_s}),
                 qPrintable(m_server.error()));
        const Article articles[] = {
            {"IMR 1", "11", {{"F01", 10}}},
            {"IMR 2", "11", {{"F01", 4}, {"F02", 3}}},
            {"IMR 3", "11", {{"F01", 20}}},
            {"IMR 4", "11", {{"F01", 5}}},
            {"IMR 5", "11", {{"F01", 5}}},
            {"DLP 77", "11", {{"F01", 5}}},
            {"IMR 6", "11", {{"F01", 2}, {"F20", 5}}},
            {"IMR 7", "11", {{"F01", 20}}},
        };
        int id = 993000;
        for (const Article& a : articles)
            addArticle(a, ++id);
        bool ok = false;
        // IMR 7 comes in fives.
        ClientRig::serverSql(m_server, u"UPDATE ARTIKEL SET TE = '5' WHERE NUMMER = 'IMR 7'"_s, {}, &ok);
        QVERIFY(ok);
        ClientRig::serverSql(
            m_server,
            u"INSERT INTO ARTIKELNETZ (NETZARTIKELNR, ARTIKELNR, TYP, ARTIKELNR_KURZ) VALUES "
            "('IMR 5', 'IMR 4', '4', 'IMR5'), ('IMR 7', 'IMR 3', '1', 'IMR7')"_s,
            {}, &ok);
        QVERIFY(ok);
        // IMR 1 was delivered to 10000: it may come back.
        ClientRig::serverSql(
            m_server,
            u"INSERT INTO RUECKSENDEARTIKEL (KDNR, KUNDENNR, DEBITORNR, ARTIKELNR, LIEFERUNGSNR, "
            "RECHNUNGSNR, DATUM, STATUS) VALUES ('10000', '10000', '10000', 'IMR 1', 'LS990001', "
            "'RG990001', '02.12.2026', '0')"_s,
            {}, &ok);
        QVERIFY(ok);
    }

    void init() { QVERIFY(ClientRig::clearDraft(m_server)); }

    // An in-house file through "&InHouse": identified lines on their
    // branches, a quantity beyond one branch split, an article on three
    // lines asked once, unknown and "DLP" lines as failed rows.
    void inHouseFile_data() {
        QTest::addColumn<bool>("soap");
        QTest::newRow("tcp") << false;
        QTest::newRow("soap") << true;
    }
    void inHouseFile() {
        QFETCH(bool, soap);
        const QString file =
            webShopFile(u"bestellung.txt"_s,
                        {u"IMR 1;2;2;F01;"_s, u"IMR 2;6;2;;"_s, u"IMR 3;1;2;;"_s, u"IMR 3;2;2;;"_s,
                         u"GIBTESNICHT 9;1;2;;"_s, u"IMR 3;3;2;;"_s, u"DLP 77;1;2;;"_s, u"IMR 7;7;2;;"_s});
        ClientRig s(m_server, soap);
        QVERIFY(s.openShop());
        const int before = int(ClientRig::serverRequests(m_server, u"136"_s).size());
        s.dialogs.fileNames << file;
        QVERIFY(trigger(s, u"miVKKLImportInHouse"_s));

        const QMap<QString, QList<int>> q = quantities(s);
        QCOMPARE(q.value(u"IMR 1"_s), QList<int>{2});
        // 6 of IMR 2: F01 has 4, F02 the other 2.
        QList<int> split = q.value(u"IMR 2"_s);
        std::sort(split.begin(), split.end());
        QCOMPARE(split, (QList<int>{2, 4}));
        QCOMPARE(q.value(u"IMR 3"_s), (QList<int>{1, 2, 3}));
        QVERIFY(!q.contains(u"DLP 77"_s));
        // 7 of an article in fives: 10.
        QCOMPARE(q.value(u"IMR 7"_s), QList<int>{10});
        // Two failed rows and the new empty line stay as empty server lines.
        QCOMPARE(q.value(QString()).size(), 3);
        for (const TVerkaufskladde& l : s.serverLines())
            if (!l.ARTIKELNR.trimmed().isEmpty())
                QVERIFY2(l.BESTELLEN.trimmed() == u"1" || l.BESTELLEN.trimmed() == u"JA",
                         qPrintable(l.ARTIKELNR + u' ' + l.BESTELLEN));

        // Each article asked once for its stock.
        const QList<QStringList> asked = ClientRig::serverRequests(m_server, u"136"_s).mid(before);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().count(u"IMR 3"_s), 1);

        const QString text = summary(s, u"Datenimport WebShop"_s);
        QVERIFY2(text.startsWith(u"Datenimport WebShop beendet. Referenz=10000_"_s), qPrintable(s.boxes()));
        QVERIFY2(text.contains(u"Importinformationen:"_s), qPrintable(text));
        // IMR 3 has a successor; the list names each line of it.
        QVERIFY2(text.contains(
                     u"\r\nAbgelöste Artikel (evtl. manuell nachbearbeiten):\r\nImportzeile 3: IMR 3 wurde "
                     u"abgelöst durch IMR 7\r\nImportzeile 4: IMR 3"_s),
                 qPrintable(text));
        QVERIFY2(text.contains(u"Artikel nicht gefunden \"GIBTESNICHT 9\""_s), qPrintable(text));
        QVERIFY2(text.contains(u"Artikel nicht lieferbar bzw. Artikel nicht gefunden \"DLP 77\""_s),
                 qPrintable(text));
        // The failed rows show their state and the number the file gave.
        int failed = 0;
        for (int row = 1; row <= s.rows(); ++row)
            if (s.shown(u"Logo"_s, row) == u"Artikel nicht gefunden")
                ++failed;
        QCOMPARE(failed, 2);
        QVERIFY(!s.child<QWidget>(u"pbVKKLImport"_s)->isVisible());
    }

    // A pick-up line (kind "1") of a WebShop file takes the pick-up code of the
    // customer's own branch (Hannover: "02").
    void pickupLine_data() {
        QTest::addColumn<bool>("soap");
        QTest::newRow("tcp") << false;
        QTest::newRow("soap") << true;
    }
    void pickupLine() {
        QFETCH(bool, soap);
        const QString file = webShopFile(u"abholung.txt"_s, {u"IMR 1;1;1;;"_s});
        ClientRig s(m_server, soap);
        QVERIFY(s.openShop());
        s.dialogs.fileNames << file;
        QVERIFY(trigger(s, u"miVKKLImportInHouse"_s));
        const QString text = summary(s, u"Datenimport WebShop"_s);
        QVERIFY2(!text.contains(u"keinen gültigen Lieferungscode"_s), qPrintable(text));
        bool found = false;
        for (const TVerkaufskladde& l : s.serverLines()) {
            if (l.ARTIKELNR.trimmed() != u"IMR 1")
                continue;
            found = true;
            QCOMPARE(l.LIEFERUNGSCODE.trimmed(), u"02"_s);
            QCOMPARE(l.MENGE.trimmed(), u"1"_s);
        }
        QVERIFY2(found, qPrintable(s.boxes() + s.lastLog(15)));
    }

    // With MITVERKAUFEN_IMPORT 0 the companion article follows its main
    // article in the row below, and the summary counts it.
    void companion() {
        const QString file = webShopFile(u"mitverkauf.txt"_s, {u"IMR 4;1;2;;"_s});
        ClientRig s(m_server, false);
        s.writeIni(u"OPTIONS"_s, u"MITVERKAUFEN_IMPORT"_s, u"0"_s);
        QVERIFY(s.openShop());
        s.dialogs.fileNames << file;
        QVERIFY(trigger(s, u"miVKKLImportInHouse"_s));
        QStringList order;
        for (const TVerkaufskladde& l : s.serverLines())
            order << l.ARTIKELNR.trimmed();
        QCOMPARE(order.mid(0, 2), (QStringList{u"IMR 4"_s, u"IMR 5"_s}));
        const QString text = summary(s, u"Datenimport WebShop"_s);
        QVERIFY2(text.contains(u"Es wurden 1 Mitverkaufsartikel hinzugefügt."_s), qPrintable(s.boxes()));
        // A companion is no successor.
        QVERIFY2(!text.contains(u"Abgelöste"_s), qPrintable(text));
    }

    // A quantity that is no plain number in the integer range comes in as 1;
    // a decimal one loses its fraction.
    void quantities_data() {
        QTest::addColumn<QString>("menge");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal comma") << u"3,7"_s << 3;
        QTest::newRow("word") << u"viele"_s << 1;
        QTest::newRow("nan") << u"nan"_s << 1;
        QTest::newRow("infinite") << u"-inf"_s << 1;
        QTest::newRow("beyond the integers") << u"1e30"_s << 1;
    }
    void quantities() {
        QFETCH(QString, menge);
        QFETCH(int, expected);
        const QString file = webShopFile(u"menge.txt"_s, {u"IMR 1;"_s + menge + u";2;F01;"_s});
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        s.dialogs.fileNames << file;
        QVERIFY(trigger(s, u"miVKKLImportInHouse"_s));
        QCOMPARE(quantities(s).value(u"IMR 1"_s), QList<int>{expected});
    }

    // The closing steps: usage event 10 with the line count and the first
    // article numbers in 20-character pieces; with IMPORT_LAGERAUFTRAG_EXPRESS
    // "ON" the warehouse-to-express window opens as its menu item opens it.
    void closingSteps_data() {
        QTest::addColumn<QString>("express");
        QTest::newRow("ON") << u"ON"_s;
        QTest::newRow("OFF") << u"OFF"_s;
    }
    void closingSteps() {
        QFETCH(QString, express);
        const QString settings =
            ClientRig::serverSql(m_server, u"SELECT VALUE FROM CONFIG WHERE KEY = 'SETTINGS'"_s);
        const auto restore = qScopeGuard([&] {
            ClientRig::clearOption(m_server, u"IMPORT_LAGERAUFTRAG_EXPRESS"_s);
            ClientRig::serverSql(
                m_server, u"INSERT OR REPLACE INTO CONFIG (KEY, VALUE) VALUES ('SETTINGS', ?)"_s, {settings});
        });
        QVERIFY(ClientRig::statisticsOn(m_server));
        QVERIFY(ClientRig::setOption(m_server, u"IMPORT_LAGERAUFTRAG_EXPRESS"_s, express));
        const QString file = webShopFile(u"abschluss.txt"_s, {u"IMR 1;1;2;;"_s, u"IMR 3;1;2;;"_s});
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        s.dialogs.fileNames << file;
        QVERIFY(trigger(s, u"miVKKLImportInHouse"_s));

        const auto& stats = dynamic_cast<UsageStatistics&>(*s.client->services().statistics);
        QList<TStatistik> ten;
        for (const TStatistik& e : stats.liste().events())
            if (e._Aktion == 10)
                ten << e;
        QCOMPARE(ten.size(), 1);
        QCOMPARE(ten.first()._Info, u"Inhouse-Import Zeilen=2"_s);
        QCOMPARE((QStringList{ten.first()._dummy1, ten.first()._dummy2, ten.first()._dummy3}),
                 (QStringList{u"IMR 1"_s.leftJustified(20), u"IMR 3"_s.leftJustified(20), QString()}));

        auto* window = s.child<QDialog>(u"Lagerauftrag"_s);
        if (express == u"ON") {
            QVERIFY(window);
            QTRY_VERIFY(window->isVisible());
            QVERIFY(!window->isModal());
        } else {
            QVERIFY(!window || !window->isVisible());
        }
    }

    // A catalogue basket found through the INI in the Windows folder: its
    // article lines are identified by the wholesaler's number or by the
    // catalogue number with supplier; the order number typed is cut to 20.
    // A Windows folder with a catalogue program's INI and basket: IMR 1 by
    // the wholesaler's number (3), IMR 3 by catalogue number and supplier (2,7).
    static bool catalogueFolder(const QTemporaryDir& windows, const QString& iniName) {
        QFile ini(windows.filePath(iniName));
        if (!ini.open(QIODevice::WriteOnly))
            return false;
        ini.write(
            ("[INTERFACE]\r\nBestinfo32Neu=" + windows.filePath(u"bestinfo.dat"_s).toLocal8Bit() + "\r\n"));
        ini.close();
        QFile basket(windows.filePath(u"TCDBEST3.TXT"_s));
        if (!basket.open(QIODevice::WriteOnly))
            return false;
        const auto line = [](const QString& katalog, const QString& code, const QString& menge,
                             const QString& artikel) -> QByteArray {
            QString l = u"   1200   "_s + katalog.leftJustified(22) + u"MARKE"_s.leftJustified(10) +
                        u"Beschreibung"_s.leftJustified(60) + QString(82, u' ') + code.leftJustified(4) +
                        QString(16, u' ') + menge.leftJustified(6) + u"  "_s + artikel.leftJustified(22);
            return l.leftJustified(298).toLatin1() + "\r\n";
        };
        basket.write(line(QString(), QString(), u"3"_s, u"IMR 1"_s));
        basket.write(line(u"TD-IMR 3"_s, u"1501"_s, u"2,7"_s, QString()));
        return true;
    }

    // Sends the hand-over of a second start and waits until it was handled.
    static bool handOver(ClientRig& s, int catalogId) {
        SingleInstance second(s.platform.exePath);
        if (second.acquire())
            return false;
        const int boxes = int(s.dialogs.shown.size());
        s.platform.registry().writeString(RegistryStore::HKEY_CURRENT_USER, sharedKey, u"IMPORTAKTIV"_s,
                                          QString());
        if (!second.sendImportMessage(catalogId, 0))
            return false;
        return QTest::qWaitFor(
            [&] {
                return registry(s, u"IMPORTAKTIV"_s) == u"NEIN" ||
                       (s.dialogs.shown.size() > boxes &&
                        s.dialogs.shown.last().text.contains(u"Mandanten nicht gültig"_s));
            },
            10000);
    }

    static QString registry(ClientRig& s, const QString& name) {
        return s.platform.registry().readString(RegistryStore::HKEY_CURRENT_USER, sharedKey, name);
    }

    // A catalogue basket found through the INI in the Windows folder: its
    // article lines are identified by the wholesaler's number or by the
    // catalogue number with supplier; the order number typed is cut to 20.
    void basket() {
        CatalogueClient c(m_server, u"CCD32.INI"_s);
        QVERIFY(c.ready);
        ClientRig& s = c.rig;
        QVERIFY(s.openShop());
        s.dialogs.inputs << u"AUFTRAG-4711-ABCDEFGHIJ"_s;
        QVERIFY(trigger(s, u"miVKKLImportCCD32"_s));
        const QMap<QString, QList<int>> q = quantities(s);
        QCOMPARE(q.value(u"IMR 1"_s), QList<int>{3});
        QCOMPARE(q.value(u"IMR 3"_s), QList<int>{2});
        const QString text = summary(s, u"Datenimport Coparts DVD"_s);
        QVERIFY2(text.startsWith(u"Datenimport Coparts DVD beendet. Referenz=AUFTRAG-4711-ABCDEFG"_s),
                 qPrintable(s.boxes()));
        for (const TVerkaufskladde& l : s.serverLines())
            if (!l.ARTIKELNR.trimmed().isEmpty())
                QCOMPARE(l.REFERENZ.trimmed(), u"AUFTRAG-4711-ABCDEFG"_s);
    }

    // The flexible layout of INHOUSE_FORMAT: the first line's reference is
    // the order number, a catalogue number needs its supplier, and a line of
    // the wrong width is refused and written to the ".err" file beside.
    void flexibleLayout() {
        QVERIFY(ClientRig::setOption(m_server, u"INHOUSE_FORMAT"_s,
                                     u"Kundennummer;ZelmorNummer;TecDocNummer;EinspeiserCode;Bestellmenge;"
                                     u"Bestellreferenz"_s));
        const QString path = m_files.filePath(u"flexibel.csv"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Kundennummer;ZelmorNummer;TecDocNummer;EinspeiserCode;Bestellmenge;Bestellreferenz\r\n"
                "10000;IMR 1;;;2;KW50\r\n"
                "10000;;TD-IMR 3;1501;1;KW50\r\n"
                "10000;;TD-IMR 3;;1;KW50\r\n"
                "10000;IMR 1;2\r\n");
        f.close();
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        ClientRig::clearOption(m_server, u"INHOUSE_FORMAT"_s);
        s.dialogs.fileNames << path;
        QVERIFY(trigger(s, u"miVKKLImportInHouse"_s));
        QStringList lines;
        for (const TVerkaufskladde& l : s.serverLines())
            if (!l.ARTIKELNR.trimmed().isEmpty())
                lines << l.ARTIKELNR.trimmed() + u':' + l.MENGE.trimmed() + u':' + l.REFERENZ.trimmed();
        QCOMPARE(lines, (QStringList{u"IMR 1:2:KW50"_s, u"IMR 3:1:KW50"_s}));
        const QString text = summary(s, u"Datenimport Flexibles CSV-Format"_s);
        QVERIFY2(text.startsWith(u"Datenimport Flexibles CSV-Format beendet. Referenz=KW50"_s),
                 qPrintable(s.boxes()));
        QVERIFY2(text.contains(u"Datenzeile 3 hat keinen gültige EinspeiserCode"_s), qPrintable(text));
        QFile err(m_files.filePath(u"flexibel.err"_s));
        QVERIFY(err.open(QIODevice::ReadOnly));
        QVERIFY2(TextCodec::fromAnsi(err.readAll()).startsWith(u"Zeile 5 hat ungültige Anzahl Felder"_s),
                 "the refused line is listed");
    }

    // More than every branch holds: the outside warehouse takes the rest
    // only when EXT_FILIALE_IMPORT_AKZEPT allows it; otherwise the rest is
    // left to the backorder decision.
    void outsideWarehouse_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("restFrom");
        QTest::newRow("allowed") << QString() << u"F20"_s;
        QTest::newRow("OFF") << u"OFF"_s << QString();
    }
    void outsideWarehouse() {
        QFETCH(QString, setting);
        QFETCH(QString, restFrom);
        if (!setting.isEmpty())
            QVERIFY(ClientRig::setOption(m_server, u"EXT_FILIALE_IMPORT_AKZEPT"_s, setting));
        const QString file = webShopFile(u"aussenlager.txt"_s, {u"IMR 6;6;2;;"_s});
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        ClientRig::clearOption(m_server, u"EXT_FILIALE_IMPORT_AKZEPT"_s);
        s.dialogs.fileNames << file;
        QVERIFY(trigger(s, u"miVKKLImportInHouse"_s));
        QStringList lines;
        for (const TVerkaufskladde& l : s.serverLines())
            if (l.ARTIKELNR.trimmed() == u"IMR 6")
                lines << l.MENGE.trimmed() + u'/' + l.FILIALE.trimmed() + u'/' + l.EXT_LAGER.trimmed();
        QVERIFY2(lines.size() == 2, qPrintable(lines.join(u", "_s) + s.boxes() + s.lastLog(30)));
        QCOMPARE(lines.first(), u"2/F01/"_s);
        QVERIFY2(lines.last().startsWith(u"4/"_s) && lines.last().endsWith(u'/' + restFrom),
                 qPrintable(lines.join(u", "_s)));
    }

    // A second start of the program with "IMPORT=CCD32OL" "KATALOGID=662"
    // while this one shows the Shop tab: the Coparts-Online basket is
    // imported and the summary shown; "IMPORTAKTIV" ends as "NEIN".
    void handOverOnShop() {
        CatalogueClient c(m_server, u"CCD32OL.INI"_s);
        QVERIFY(c.ready);
        ClientRig& s = c.rig;
        QVERIFY(s.openShop());
        s.dialogs.inputs << u"UEBERGABE"_s;
        QVERIFY2(handOver(s, 662), qPrintable(s.lastLog()));
        QCOMPARE(quantities(s).value(u"IMR 1"_s), QList<int>{3});
        QVERIFY2(summary(s, u"Datenimport Coparts-Online"_s)
                     .startsWith(u"Datenimport Coparts-Online beendet. Referenz=UEBERGABE"_s),
                 qPrintable(s.boxes()));
        QCOMPARE(registry(s, u"IMPORTAKTIV"_s), u"NEIN"_s);
        QCOMPARE(registry(s, u"PARAMETER"_s), u"IMPORT=CCD32OL"_s);
    }

    // Tenant "6" takes only catalogue 662; on the returns tab with an
    // article the import waits for the returns to be finished.
    void handOverRefused() {
        CatalogueClient c(m_server, u"CCD32OL.INI"_s);
        QVERIFY(c.ready);
        ClientRig& s = c.rig;
        QVERIFY(s.openShop());
        QVERIFY(handOver(s, 345));
        QVERIFY2(s.boxes().contains(u"COPARTS-Warenkorb für diesen Mandanten nicht gültig."_s),
                 qPrintable(s.boxes()));
        QVERIFY(quantities(s).value(u"IMR 1"_s).isEmpty());

        // An article in the first row of the returns grid.
        auto* pages = s.child<QTabWidget>(u"PageControl"_s);
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->objectName() == u"tsRuecklieferung")
                pages->setCurrentIndex(i);
        QVERIFY2(pages->currentWidget()->objectName() == u"tsRuecklieferung", qPrintable(s.boxes()));
        QAbstractItemModel* returns = s.client->ruecklieferung()->returnView().model();
        returns->setData(returns->index(0, VkklColumns::iArtikelnummer), u"IMR 1"_s);
        QVERIFY(!s.serverLines().isEmpty());
        s.dialogs.shown.clear();
        QVERIFY(handOver(s, 662));
        QVERIFY2(s.boxes().contains(u"Es sind noch Rücklieferungen im Warenkorb."_s), qPrintable(s.boxes()));
        QCOMPARE(quantities(s).value(u"IMR 1"_s).size(), 1);
        QCOMPARE(pages->currentWidget()->objectName(), u"tsRuecklieferung"_s);
        QCOMPARE(registry(s, u"IMPORTAKTIV"_s), u"NEIN"_s);
    }

    // A client that ended during a hand-over left "IMPORTAKTIV" at "JA": the
    // next start imports the basket right after the login.
    void pendingImport() {
        CatalogueClient c(m_server, u"CCD32OL.INI"_s);
        QVERIFY(c.ready);
        ClientRig& s = c.rig;
        s.platform.registry().writeString(RegistryStore::HKEY_CURRENT_USER, sharedKey, u"IMPORTAKTIV"_s,
                                          u"JA"_s);
        s.dialogs.inputs << u"NACHGEHOLT"_s;
        QVERIFY(s.start());
        QVERIFY(s.login());
        QCOMPARE(quantities(s).value(u"IMR 1"_s), QList<int>{3});
        QVERIFY2(summary(s, u"Datenimport Coparts-Online"_s).contains(u"Referenz=NACHGEHOLT"_s),
                 qPrintable(s.boxes()));
        QCOMPARE(registry(s, u"IMPORTAKTIV"_s), u"NEIN"_s);
        // Only the first login of a run.
        s.dialogs.shown.clear();
        QVERIFY(s.login());
        QVERIFY(summary(s, u"Datenimport Coparts-Online"_s).isEmpty());
    }

    // A right click on the progress bar during the run, answered "Ja":
    // nothing is inserted after the current step, the closing steps run.
    void cancel_data() {
        QTest::addColumn<bool>("basketFile");
        QTest::addColumn<int>("stockRequests");
        // An in-house file looks for the cancel before every line it identifies.
        QTest::newRow("in-house, identification") << false << 0;
        // A basket looks for it after each batch of the stock lookup.
        QTest::newRow("basket, stock lookup") << true << 1;
    }
    void cancel() {
        QFETCH(bool, basketFile);
        QFETCH(int, stockRequests);
        const QString file = webShopFile(u"abbruch.txt"_s, {u"IMR 1;1;2;;"_s, u"IMR 3;1;2;;"_s});
        CatalogueClient c(m_server, u"CCD32.INI"_s);
        QVERIFY(c.ready);
        ClientRig& s = c.rig;
        QVERIFY(s.openShop());
        s.dialogs.fileNames << file;
        s.dialogs.inputs << u"ABBRUCH"_s;
        s.dialogs.answers << Dialogs::Answer::Yes;
        const int before = int(ClientRig::serverRequests(m_server, u"136"_s).size());
        QTimer::singleShot(0, s.form, [&s] { s.client->shop()->importBar().askCancel(); });
        QVERIFY(trigger(s, basketFile ? u"miVKKLImportCCD32"_s : u"miVKKLImportInHouse"_s));
        QCOMPARE(int(ClientRig::serverRequests(m_server, u"136"_s).size()) - before, stockRequests);
        const QMap<QString, QList<int>> q = quantities(s);
        QVERIFY(!q.contains(u"IMR 1"_s));
        QVERIFY(!q.contains(u"IMR 3"_s));
        QVERIFY(!s.child<QWidget>(u"pbVKKLImport"_s)->isVisible());
        QVERIFY2(s.boxes().contains(u"Import abbrechen?"_s), qPrintable(s.boxes()));
        QVERIFY2(s.logLines.contains(u"Import fertig evtl. noch neue Zeile:"_s), qPrintable(s.lastLog()));
    }
};

QTEST_MAIN(TestImportRun)
#include "tst_importrun.moc"
