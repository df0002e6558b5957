#include "clientrig.h"
#include "grid/stringgrid.h"
#include "order/ui/draftgridview.h"
#include "transportrows.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

// The article cell of the draft grid in the real main window against
// qtx-server: what a typed number that finds nothing leaves in the row, and
// what may still be ordered from it.
class TestArticleCell : public QObject {
    Q_OBJECT
private:
    SoapServerProcess m_server;

    static QStringList requestsFor(const SoapServerProcess& server, const QString& code,
                                   const QString& text) {
        QStringList out;
        for (const QStringList& p : ClientRig::serverRequests(server, code)) {
            if (p.contains(text))
                out << p.join(u'|');
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(m_server.start({u"--request-log"_s, m_server.directory() + u"/requests.log"_s}),
                 qPrintable(m_server.error()));
    }
    void init() { QVERIFY(ClientRig::clearDraft(m_server)); }

    // A number that finds nothing, typed over an article, leaves the row in
    // its not-found state; a quantity typed then orders nothing, neither the
    // typed number nor the article the line held before.
    void notFoundOrdersNothing_data() { addTransportRows(); }
    void notFoundOrdersNothing() {
        QFETCH(bool, soap);
        ClientRig s(m_server, soap);
        QVERIFY(s.openShop());
        QVERIFY(s.enterArticle(1, u"TL 300#1"_s));
        const QString id = s.grid()->grid().value(u"VKKL_ID"_s, 1);
        QVERIFY(s.typeIntoCell(u"Artikelnummer"_s, 1, u"QQQ999"_s));
        QTRY_COMPARE(s.shown(u"Artikelnummer"_s, 1), u"QQQ999"_s);
        QCOMPARE(s.grid()->grid().value(u"Logo"_s, 1), u"Artikel nicht gefunden"_s);
        QVERIFY(s.grid()->grid().value(u"ErrorMessage"_s, 1).contains(u"QQQ999"));
        QCOMPARE(requestsFor(m_server, u"121"_s, u"QQQ999"_s), QStringList());

        s.dialogs.shown.clear();
        QVERIFY(s.typeIntoCell(u"Menge"_s, 1, u"2"_s));
        QTRY_VERIFY2(!s.dialogs.shown.isEmpty(), qPrintable(s.lastLog()));
        QVERIFY2(s.dialogs.shown.first().text.startsWith(u"Artikel nicht gefunden"_s),
                 qPrintable(s.dialogs.shown.first().text));
        for (const TVerkaufskladde& line : s.serverLines()) {
            QVERIFY2(line.MENGE.trimmed() == u"0" && line.BESTELLEN.trimmed() != u"1",
                     qPrintable(line.ARTIKELNR + u" "_s + line.MENGE + u" "_s + line.BESTELLEN));
        }
        QCOMPARE(s.grid()->grid().value(u"Bestellen"_s, 1), QString());
        QCOMPARE(s.grid()->grid().value(u"VKKL_ID"_s, 1), id);
        // Nothing asked the stock of a number that does not exist.
        QCOMPARE(requestsFor(m_server, u"121"_s, u"QQQ999"_s), QStringList());
    }

    // Enter in the search field takes the article into the current row as
    // a hit does, and refuses what a hit refuses: a service lump sum
    // ("DLP") and a blocked article. The row keeps its article, on the
    // screen and on the server.
    void refusedFromTheField_data() {
        QTest::addColumn<bool>("soap");
        QTest::addColumn<QString>("nummer");
        QTest::newRow("TCP: service lump sum") << false << u"DLP0815"_s;
        QTest::newRow("SOAP: service lump sum") << true << u"DLP0815"_s;
        QTest::newRow("TCP: blocked") << false << QString();
    }
    void refusedFromTheField() {
        QFETCH(bool, soap);
        QFETCH(QString, nummer);
        if (nummer.isEmpty())
            nummer =
                ClientRig::serverSql(m_server, u"SELECT NUMMER FROM ARTIKEL WHERE GESPERRT = '1' LIMIT 1"_s);
        QVERIFY(!nummer.isEmpty());
        ClientRig s(m_server, soap);
        QVERIFY(s.openShop());
        QVERIFY(s.enterArticle(1, u"TL 300#1"_s));
        auto* field = s.child<QLineEdit>(u"edArtikel"_s);
        field->setFocus();
        field->setText(nummer);
        s.dialogs.shown.clear();
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY2(!s.dialogs.shown.isEmpty(), qPrintable(s.lastLog()));
        QVERIFY2(s.dialogs.shown.first().text.contains(u"gesperrt oder nicht lieferbar"_s),
                 qPrintable(s.dialogs.shown.first().text));
        QCOMPARE(s.shown(u"Artikelnummer"_s, 1), u"TL 300#1"_s);
        QCOMPARE(s.serverLine(1).ARTIKELNR.trimmed(), u"TL 300#1"_s);
    }

    // The information panel of a browsed hit is seen whole in the main
    // window, down to the net price, and goes when the tab changes.
    void infoPanelSeenWhole() {
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        auto* field = s.child<QLineEdit>(u"edArtikel"_s);
        auto* list = s.child<QTableView>(u"lvArtikelsuche"_s);
        auto* info = s.child<QTableWidget>(u"lvArtikelInfo"_s);
        field->setFocus();
        QTest::keyClicks(field, u"OC 47"_s);
        QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), 10000);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(info->isVisible());
        int net = -1;
        for (int r = 0; r < info->rowCount(); ++r)
            net = info->item(r, 0) && info->item(r, 0)->text() == u"Nettopreis" ? r : net;
        QVERIFY(net >= 0);
        QVERIFY(!info->item(net, 1)->text().isEmpty());
        // Every row of the panel lies within each widget that holds it.
        const QRect last = info->visualItemRect(info->item(info->rowCount() - 1, 1));
        QRect r(info->viewport()->mapTo(s.form, last.topLeft()), last.size());
        for (QWidget* w = info->parentWidget(); w && w != s.form; w = w->parentWidget()) {
            const QRect clip(w->mapTo(s.form, QPoint(0, 0)), w->size());
            QVERIFY2(clip.contains(r), qPrintable(w->objectName() + u" cuts the panel off"_s));
        }
        QVERIFY(s.form->rect().contains(r));

        s.child<QTabWidget>(u"PageControl"_s)->setCurrentWidget(s.child<QWidget>(u"tsBelege"_s));
        QTRY_VERIFY(!info->isVisible());
    }
};

QTEST_MAIN(TestArticleCell)
#include "tst_articlecell.moc"
