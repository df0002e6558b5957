#include "app/ui/altteiletab.h"
#include "app/ui/belegetab.h"
#include "app/ui/ruecklieferungtab.h"
#include "articles/ui/artikelinfoform.h"
#include "clientrig.h"
#include "documents/ui/belegepage.h"
#include "link/catalogue.h"
#include "link/requests/draftrequests.h"
#include "link/tcpconnection.h"
#include "order/ui/draftgridview.h"
#include "session/connectionupkeep.h"
#include "session/session.h"
#include "settings/preisdatei.h"
#include "transportrows.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A client of 10000/DEMO with a read time-out that a delayed answer runs past.
// The status line of most TCP framings is waited for with a time of its own
// (a minute in the program); the rig shortens it the same way, so that a
// delayed status line runs past it too without the test waiting a minute.
constexpr int kReadTimeout = 2500;
constexpr int kStatusTimeout = 2500;
constexpr int kDelay = 4000;

bool hasByteCount(const QString& tcpCode) {
    const Framing f = Catalogue::get(tcpCode.toInt()).framing;
    return f == Framing::Stream || f == Framing::Status || f == Framing::ParameterLines;
}

const QString kArticle = u"FT4103456057"_s;
const QString kOther = u"BL1113300583"_s;

// One kind of request the client makes, and the user's way to make it.
struct Family {
    QString name;
    QString tcpCode;
    QString soapCode;
    // After login: what the family needs on the server and in the window.
    std::function<bool(ClientRig&)> prepare;
    // The user's action that sends the request.
    std::function<void(ClientRig&)> act;
    // Whether the action did what it should (asked after a run without fault).
    std::function<bool(ClientRig&)> worked;
    bool loggedIn = true;
};

QTabWidget* pages(ClientRig& s) {
    return s.child<QTabWidget>(u"PageControl"_s);
}

// A tab entered from the draft order's tab, as a click on its title does.
void enter(ClientRig& s, QWidget* page) {
    pages(s)->setCurrentWidget(s.child<QWidget>(u"tsVerkaufskladde"_s));
    pages(s)->setCurrentWidget(page);
}

} // namespace

// Every family of requests against every fault the server can be told to
// make, on both transports: the user gets a message or the program ends in
// order, the draft order on the server keeps its lines, and a client that
// goes on can make the same request again once the fault is gone.
class TestFaults : public QObject {
    Q_OBJECT
private:
    SoapServerProcess m_server;
    QString m_faultFile;
    QList<Family> m_families;
    QString m_mailId;

    void setFault(const QString& spec) {
        QSaveFile f(m_faultFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(spec.toUtf8());
        QVERIFY(f.commit());
    }
    QString sql(const QString& statement, const QStringList& binds = {}) const {
        return ClientRig::serverSql(m_server, statement, binds);
    }
    // How often a fault of the file struck a request of the code.
    int struck(const QString& code) const {
        QFile f(m_faultFile + u".hits"_s);
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().split('\n').count(code.toUtf8())) : 0;
    }
    // The open lines of 10000/DEMO and the ordered lines, as "article:quantity".
    QStringList draft() const {
        return sql(u"SELECT group_concat(ARTIKELNR || ':' || MENGE, ',') FROM (SELECT ARTIKELNR, MENGE FROM "
                   "VERKAUFSKLADDE WHERE KUNDENNR = '10000' AND ARTIKELNR <> '' ORDER BY VKKL_ID)"_s)
            .split(u',', Qt::SkipEmptyParts);
    }
    int orders() const {
        return sql(u"SELECT COUNT(*) FROM VERKAUFSKOPF WHERE KUNDENNR = '10000'"_s).toInt();
    }

    void buildFamilies();

private Q_SLOTS:
    void initTestCase();
    void init();
    void table_data();
    void table();
};

void TestFaults::initTestCase() {
    m_faultFile = QDir::temp().filePath(u"qtx-faults-%1.txt"_s.arg(QCoreApplication::applicationPid()));
    QFile::remove(m_faultFile);
    QVERIFY2(m_server.start({u"--fault-file"_s, m_faultFile, u"--request-log"_s,
                             m_server.directory() + u"/requests.log"_s}),
             qPrintable(m_server.error()));
    QVERIFY(ClientRig::statisticsOn(m_server));
    buildFamilies();
}

void TestFaults::init() {
    QFile::remove(m_faultFile);
    QVERIFY(ClientRig::clearDraft(m_server));
    // A unit the customer may send back.
    sql(u"DELETE FROM RUECKSENDEARTIKEL WHERE LIEFERUNGSNR = 'LS4711'"_s);
    sql(u"INSERT INTO RUECKSENDEARTIKEL (KDNR, KUNDENNR, DEBITORNR, ARTIKELNR, LIEFERUNGSNR, RECHNUNGSNR, "
        u"DATUM, "
        "STATUS) VALUES ('10000', '10000', '10000', ?, 'LS4711', 'RG4711', '02.12.2026', '0')"_s,
        {kOther});
    sql(u"DELETE FROM STATISTIK"_s);
    // An order mail the server sent; the mail timer confirms it.
    sql(u"INSERT INTO MAIL (KDNR, ART, ABSENDER, EMPFAENGER, BETREFF, TEXT, ERSTELLT) VALUES ('10000', "
        u"'100', "
        "'', 'werkstatt@example.org', 'Bestellung', '', '')"_s);
    m_mailId = sql(u"SELECT max(MAIL_ID) FROM MAIL"_s);
}

void TestFaults::buildFamilies() {
    auto yes = [](ClientRig&) { return true; };
    auto withArticle = [](ClientRig& s) { return s.enterArticle(1, kArticle); };
    // A line with the article, entered, marked and booked.
    auto book = [](ClientRig& s) {
        if (!s.enterArticle(1, kArticle) || !s.typeIntoCell(u"Menge"_s, 1, u"1"_s) ||
            !QTest::qWaitFor([&] { return s.shown(u"Bestellen"_s, 1) == u"JA"; }))
            return;
        s.dialogs.inputs.enqueue(u"FAULT"_s);
        s.child<QAction>(u"miVKKLBestellen"_s)->trigger();
    };
    auto noOpenArticle = [](ClientRig& s) {
        for (const TVerkaufskladde& l : s.serverLines()) {
            if (!l.ARTIKELNR.trimmed().isEmpty())
                return false;
        }
        return true;
    };
    // Nothing the action logged says it failed.
    auto logFree = [](const QString& failure) {
        return [failure](ClientRig& s) { return s.logLines.filter(failure).isEmpty(); };
    };
    m_families = {
        {u"login"_s,
         u"104"_s,
         u"104"_s,
         {},
         [](ClientRig& s) { s.login(); },
         [](ClientRig& s) { return s.form->session()->loggedIn(); },
         false},
        {u"articles"_s, u"139"_s, u"139"_s, yes,
         [](ClientRig& s) {
             if (auto* form = s.form->findChild<TArtikelInfoForm*>())
                 form->close();
             s.child<QLineEdit>(u"edArtikel"_s)->setText(u"filter"_s);
             s.child<QPushButton>(u"BtSucheAlle"_s)->click();
         },
         [](ClientRig& s) {
             auto* form = s.form->findChild<TArtikelInfoForm*>();
             return form && form->findChild<QTableView*>(u"SgArtikelListe"_s)->model()->rowCount() > 0;
         }},
        // A quantity asks the line's stock.
        {u"stock"_s, u"121"_s, u"121"_s, withArticle,
         [](ClientRig& s) { s.typeIntoCell(u"Menge"_s, 1, u"2"_s); },
         [](ClientRig& s) { return s.serverLine(1).MENGE.trimmed() == u"2"; }},
        {u"draft lines"_s, u"163"_s, u"163"_s, yes, [](ClientRig& s) { s.enterArticle(1, kOther); },
         [](ClientRig& s) { return s.serverLine(1).ARTIKELNR == kOther; }},
        {u"booking"_s, u"164"_s, u"164"_s, yes, book, noOpenArticle},
        {u"documents"_s, u"181"_s, u"181"_s, yes,
         [](ClientRig& s) {
             enter(s, &s.client->belege()->belegePage());
             s.child<QDateEdit>(u"vonDatum"_s)->setDate(QDate::currentDate().addDays(-365));
             s.child<QDateEdit>(u"bisDatum"_s)->setDate(QDate::currentDate());
             s.child<QPushButton>(u"L_Bestellungen"_s)->click();
         },
         [](ClientRig& s) { return s.client->belege()->browser().heads().rowCount() > 1; }},
        {u"returns"_s, u"141"_s, u"141"_s, yes,
         [](ClientRig& s) {
             enter(s, s.client->ruecklieferung()->page());
             auto* all = s.child<QCheckBox>(u"CbRueckArtikelzeigen"_s);
             all->setChecked(false);
             all->setChecked(true);
         },
         [](ClientRig& s) {
             auto* list = s.child<QListView>(u"LbRueckArtikel"_s);
             return list->isVisible() && list->model()->rowCount() > 0;
         }},
        {u"old parts"_s, u"252"_s, u"252"_s, yes,
         [](ClientRig& s) { enter(s, s.client->altteile()->page()); },
         // The list came: the tab shows it, or says there is nothing to hand back.
         [](ClientRig& s) {
             return s.logLines.filter(u"ERR: IGetAltteilArtikel"_s).isEmpty() &&
                    (pages(s)->currentWidget()->objectName() == u"tsAltteile" ||
                     s.boxes() == u"Es wurden keine Altteile gefunden.");
         }},
        // The booking's usage events go to the server with it.
        {u"statistics"_s, u"305"_s, u"305"_s, yes, book,
         [this](ClientRig&) {
             return sql(u"SELECT COUNT(*) FROM STATISTIK WHERE KDNR = '10000'"_s).toInt() > 0;
         }},
        // The confirmation of an order mail the server sent.
        {u"mail"_s, u"401"_s, u"401"_s, yes,
         [this](ClientRig& s) {
             Session& session = *s.client->session();
             ConnectionUpkeep& upkeep = *s.client->upkeep();
             if (!session.soap() && !session.client().isConnected()) {
                 // The next idle tick closes the session in order, a key opens it again.
                 s.clock.advance(session.connection().idleTime + 1000);
                 upkeep.IdleTimerTimer();
                 QTest::keyClick(s.form->windowHandle(), Qt::Key_Shift);
             }
             upkeep.addEmailId(m_mailId);
             upkeep.TimerEmailIDTimer();
         },
         [](ClientRig& s) {
             return s.form->session()->loggedIn() && !s.logLines.filter(u"Checking EmailID"_s).isEmpty() &&
                    s.logLines.filter(u"Not connected"_s).isEmpty() &&
                    s.logLines.filter(u"EmailID="_s).isEmpty();
         }},
        {u"files"_s, u"304"_s, u"304"_s, yes,
         [](ClientRig& s) { s.child<QAction>(u"miVkklHelp"_s)->trigger(); },
         [](ClientRig& s) { return !s.logLines.filter(u"ILoadHilfeText OK"_s).isEmpty(); }},
        {u"price file"_s, u"420"_s, u"420"_s, yes,
         [](ClientRig& s) { s.client->preisdatei()->jetztPruefen(); }, logFree(u"Fehlercode"_s)},
    };
}

// QTX_FAULTS_ROWS keeps the rows whose name contains it (CTest runs the
// transports side by side).
void TestFaults::table_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("soap");
    QTest::addColumn<QString>("kind");
    const QStringList tcpKinds{u"delay"_s, u"cut"_s, u"garbage=x12"_s, u"error=Wartung"_s};
    const QStringList soapKinds{u"delay"_s, u"cut"_s, u"garbage=x12"_s, u"error=Wartung"_s,
                                u"soapcode=199"_s};
    buildFamilies();
    for (int f = 0; f < m_families.size(); ++f) {
        for (bool soap : {false, true}) {
            for (QString kind : soap ? soapKinds : tcpKinds) {
                if (kind == u"delay")
                    kind += u'=' + QString::number(kDelay);
                const QString row = u"%1 %2 %3"_s.arg(m_families.at(f).name, soap ? u"SOAP"_s : u"TCP"_s,
                                                      kind.section(u'=', 0, 0));
                if (row.contains(qEnvironmentVariable("QTX_FAULTS_ROWS")))
                    QTest::newRow(qPrintable(row)) << f << soap << kind;
            }
        }
    }
}

void TestFaults::table() {
    QFETCH(int, family);
    QFETCH(bool, soap);
    QFETCH(QString, kind);
    const Family& f = m_families.at(family);
    const QString code = soap ? f.soapCode : f.tcpCode;

    ClientRig s(m_server, soap);
    s.writeIni(u"RUNTIME"_s, u"READ_TIMEOUT"_s, QString::number(kReadTimeout));
    s.writeIni(u"Bestellung"_s, u"Auftragdrucken"_s, u"0"_s);
    QVERIFY(s.start());
    s.client->session()->client().stream().setStatusTimeout(kStatusTimeout);
    if (f.loggedIn) {
        QVERIFY2(s.login() && s.showWindow(), qPrintable(s.lastLog()));
        QVERIFY2(f.prepare(s), qPrintable(s.boxes() + s.lastLog()));
    }
    s.dialogs.shown.clear();
    const qsizetype logMark = s.logLines.size();
    const QStringList before = draft();
    const int ordersBefore = orders();
    const int asked = struck(code);
    QElapsedTimer took;
    took.start();

    setFault(code + u':' + kind);
    f.act(s);
    // Some answers are waited for in the background.
    const bool reached = QTest::qWaitFor([&] { return struck(code) > asked; }, 3000);
    // A delayed answer is let arrive before the user goes on.
    const int delay = kind.startsWith(u"delay=") ? kind.section(u'=', 1).toInt() : 0;
    QTest::qWait(int(std::max<qint64>(delay - took.elapsed(), 0)) + 300);
    setFault(QString());
    QVERIFY2(reached, qPrintable(u"request %1 not made"_s.arg(code)));

    // What the user was shown, the ending's message, and what the run logged.
    const bool ended = !s.ending.calls.isEmpty();
    const QString shown = s.boxes() + (ended ? u" | "_s + s.ending.calls.first().text : QString());
    const QString logged = s.logLines.mid(logMark).join(u'\n');
    qInfo().noquote() << (ended ? "ended in order" : "kept working") << took.elapsed() << "ms |"
                      << QString(shown).replace(u"\r\n"_s, u" "_s).left(200);

    // A cut connection, or an answer that comes too late, leaves the TCP
    // stream useless: the program ends. Over SOAP every call stands alone.
    const bool broken = !soap && (kind == u"cut" || kind.startsWith(u"delay"));
    QCOMPARE(ended, broken);
    if (ended) {
        QVERIFY2(shown.contains(u"Programm wird beendet."_s), qPrintable(shown));
    } else if (!(kind.startsWith(u"garbage") && !soap && !hasByteCount(code)) &&
               !kind.startsWith(u"soapcode")) {
        // The failure reached the user or the log. Command and acknowledge
        // answers have no byte count, so their garbage is data; an error code
        // without a message leaves some readers nothing to say.
        static const QStringList marks{u"Wartung"_s,
                                       u"TimeOut"_s,
                                       u"Zeitüberschreitung"_s,
                                       u"StrToInt"_s,
                                       u"Keine SOAP-Nachricht"_s,
                                       u"Sonstiger Fehler"_s,
                                       u"gescheitert"_s,
                                       u"nicht gefunden"_s,
                                       u"=199"_s,
                                       u"[199]"_s};
        const QString all = shown + logged;
        QVERIFY2(std::any_of(marks.begin(), marks.end(), [&](const QString& m) { return all.contains(m); }),
                 qPrintable(shown + u"\n"_s + logged));
    }

    // No line lost or doubled: each article is still open, or booked in a
    // new order; at most the one the action entered is new.
    const QStringList after = draft();
    const QString change = before.join(u' ') + u" -> "_s + after.join(u' ');
    QVERIFY2(after.size() <= before.size() + 1, qPrintable(change));
    if (orders() == ordersBefore) {
        for (const QString& line : before)
            QVERIFY2(!after.filter(line.section(u':', 0, 0) + u':').isEmpty(), qPrintable(change));
    }

    // Going on: the same request, now answered, does what it should.
    if (!ended) {
        s.dialogs.shown.clear();
        s.logLines.clear();
        f.act(s);
        QVERIFY2(QTest::qWaitFor([&] { return f.worked(s); }, 5000), qPrintable(s.boxes() + s.lastLog(20)));
    }
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
