/*
 * Integration tests that drive the client's price-file flow end to end: each test builds a
 * ClientRig against the SOAP server process, which hands the customer's file to a real nginx
 * WebDAV store over TLS, then calls jetztPruefen and clicks through the offer dialog. Server
 * options that one case changes are set before its rig opens and reset right after opening, before
 * any QVERIFY can return early. Folder names and answers queued on the rig's dialogs give the
 * user's choices in order. Each result is checked three ways: the download status and message
 * boxes, the user options on the server, and the store's folder, which must be empty afterwards.
 */
#include "clientrig.h"
#include "import/usagestatistics.h"
#include "model/scramble.h"
#include "settings/preisdatei.h"
#include "settings/ui/ftpform.h"
#include "settings/ui/optionenform.h"
#include "settings/ui/optionenpages.h"
#include "settings/webdavaccess.h"
#include "webdavstoreprocess.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

// The price file of the client built by the composition root, against
// qtx-server providing the customer's file into a real nginx WebDAV store
// over TLS: the offer, the download with its bar, the folder and the
// unpacking, the deletion of the provided copy and the history.
class TestPreisdatei : public QObject {
    Q_OBJECT
private:
    // The nginx store, started once for all tests; its folder holds the copies the server
    // provides, and its CA file is what the client is told to trust.
    WebDavStoreProcess m_store;
    SoapServerProcess m_server;

    // Dereferences without a check, so the rig's client must have built its Preisdatei.
    static Preisdatei& preisdatei(ClientRig& s) { return *s.client->preisdatei(); }
    // Null while the dialog has not been created; download() checks for that before clicking.
    static TFTPForm* form(ClientRig& s) { return s.child<TFTPForm>(u"FTPForm"_s); }
    // The shown texts of the boxes, joined.
    static QString boxes(const ClientRig& s) { return s.boxes(); }
    // Reads one user option of customer 10000, login DEMO, straight from the server's table; the
    // tests treat an empty result as the option being absent or cleared.
    QString option(const QString& key) const {
        return ClientRig::serverSql(m_server,
                                    u"SELECT BESE_VALUE FROM BENUTZER_OPTION WHERE KDNR = '10000' AND "
                                    "BENU_LOGIN = 'DEMO' AND BESE_KEY = ?"_s,
                                    {key});
    }
    // Files of the store's folder: the provided copies.
    QStringList copies() const { return QDir(m_store.folder()).entryList(QDir::Files); }
    // Counts the kept usage events with the given action code; the reference dynamic_cast throws
    // std::bad_cast if the statistics service is not a UsageStatistics.
    static int events(ClientRig& s, int aktion) {
        int n = 0;
        for (const TStatistik& e :
             dynamic_cast<UsageStatistics&>(*s.client->services().statistics).liste().events())
            n += e._Aktion == aktion ? 1 : 0;
        return n;
    }
    // Logged in, with the store's CA beside the system's.
    static bool open(ClientRig& s, const QString& caFile) {
        // Written to the ini before openShop so the client reads the CA path when it opens.
        s.writeIni(u"PREISDATEI"_s, u"CA_DATEI"_s, caFile);
        return s.openShop();
    }
    // "Jetzt herunterladen" in the offered dialog, then the end of the download.
    static bool download(ClientRig& s, bool abortAtOnce = false) {
        // Returns false without clicking when no offer is shown; a true result only means
        // downloadEnded came within 20 seconds, not that the file was saved.
        TFTPForm* f = form(s);
        if (!f || !f->isVisible())
            return false;
        // The spy exists before the click so that an end signalled during click() is still caught.
        QSignalSpy ended(&preisdatei(s), &Preisdatei::downloadEnded);
        f->findChild<QPushButton*>(u"BtDownload"_s)->click();
        if (abortAtOnce)
            f->findChild<QPushButton*>(u"BtAbbrechen"_s)->click();
        return ended.wait(20000);
    }

private Q_SLOTS:
    void initTestCase() {
        // Skipped, not failed, on machines without nginx.
        if (!WebDavStoreProcess::available())
            QSKIP("nginx is not installed");
        // The store takes the client's built-in WebDAV login, unscrambled, so the client's own
        // access matches it without further setup.
        QVERIFY2(m_store.start({u"--user"_s, Scramble::unscramble(WebDavAccess::builtIn().user),
                                u"--password"_s, Scramble::unscramble(WebDavAccess::builtIn().password)}),
                 qPrintable(m_store.error()));
        // The server gets the store's folder to place copies in and its root to hand out, plus a
        // request log.
        QVERIFY2(m_server.start({u"--request-log"_s, m_server.directory() + u"/requests.log"_s,
                                 u"--webdav-folder"_s, m_store.folder(), u"--webdav-root"_s, m_store.root()}),
                 qPrintable(m_server.error()));
        // Enabled and set to mode 1 once for all tests; cases that change these values put them
        // back.
        QVERIFY(ClientRig::setOption(m_server, u"_M_PREISDATEI_ERLAUBT"_s, u"ON"_s));
        QVERIFY(ClientRig::setOption(m_server, u"_M_PREISDATEI_MODUS"_s, u"1"_s));
    }

    void init() {
        // Date, status and storage folder are cleared before every test so that one test's history
        // cannot satisfy the next one's checks.
        ClientRig::clearOption(m_server, u"_M_PREISDATEI_DATUM"_s);
        ClientRig::clearOption(m_server, u"_M_PREISDATEI_STATUS"_s);
        ClientRig::clearOption(m_server, u"_M_PREISDATEI_SPEICHERORT"_s);
    }

    // Offered, downloaded with its bar, saved as it came or unpacked, the
    // copy on the store deleted, date, folder and history kept.
    void download_data() {
        QTest::addColumn<bool>("unpack");
        QTest::newRow("unpacked") << true;
        QTest::newRow("as archive") << false;
    }
    void download() {
        QFETCH(bool, unpack);
        ClientRig s(m_server, false);
        QVERIFY(open(s, m_store.caFile()));
        QTemporaryDir target;
        preisdatei(s).jetztPruefen();
        QVERIFY2(form(s)->isVisible(), qPrintable(boxes(s)));
        QVERIFY(form(s)
                    ->findChild<QLabel*>(u"LbPreisdatei"_s)
                    ->text()
                    .startsWith(u"Eine Preisdatei kann heruntergeladen werden.\nPreisdatei vom "_s));
        auto* bar = form(s)->findChild<QProgressBar*>(u"PbDownload"_s);
        int steps = 0;
        // Counts every change of the bar's value; one change or more proves the bar moved during
        // the transfer.
        connect(bar, &QProgressBar::valueChanged, this, [&steps] { ++steps; });
        // The folder dialog takes this path; the answer decides the unpack question, Yes to
        // unpack, No to keep the archive.
        s.dialogs.fileNames.enqueue(target.path());
        s.dialogs.answers.enqueue(unpack ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        QVERIFY(download(s));
        QVERIFY2(preisdatei(s).downloadStatus() == Preisdatei::Finished, qPrintable(s.lastLog()));
        QVERIFY(steps > 0);
        QCOMPARE(bar->value(), bar->maximum());
        const QStringList files = QDir(target.path()).entryList(QDir::Files);
        if (unpack) {
            QCOMPARE(files.size(), 1);
            QVERIFY2(files.first().endsWith(u".csv"_s), qPrintable(files.first()));
            QVERIFY(boxes(s).contains(u"Preisdatei entpackt und gespeichert in "_s + target.path()));
        } else {
            // Kept as an archive, the file is named after the customer number, 10000.
            QCOMPARE(files, QStringList{u"10000.zip"_s});
            QVERIFY(boxes(s).contains(u"Preisdatei gespeichert in "_s + target.path()));
        }
        // The provided copy is gone from the store after a finished download.
        QVERIFY(copies().isEmpty());
        QVERIFY2(!option(u"_M_PREISDATEI_DATUM"_s).isEmpty(), qPrintable(s.lastLog(8)));
        QCOMPARE(option(u"_M_PREISDATEI_SPEICHERORT"_s), target.path());
        QVERIFY2(option(u"_M_PREISDATEI_STATUS"_s).startsWith(u"Download beendet "_s),
                 qPrintable(option(u"_M_PREISDATEI_STATUS"_s)));
        // The folder opens, the dialog closes, the usage event is kept.
        QCOMPARE(s.platform.opened.last().file, target.path());
        QVERIFY(!form(s)->isVisible());
        // Exactly one event with action code 40 after one offer and one download.
        QCOMPARE(events(s, 40), 1);
    }

    // An abort ends the transfer: nothing in the target folder, no folder
    // asked, the copy deleted anyway and the history written.
    void abortLeavesNothing() {
        ClientRig s(m_server, false);
        QVERIFY(open(s, m_store.caFile()));
        QTemporaryDir target;
        s.dialogs.fileNames.enqueue(target.path());
        preisdatei(s).jetztPruefen();
        // The abort is clicked straight after the start, so the end still comes, with the Aborted
        // status.
        QVERIFY(download(s, true));
        QCOMPARE(preisdatei(s).downloadStatus(), int(Preisdatei::Aborted));
        QVERIFY(boxes(s).contains(u"Download wurde abgebrochen."_s));
        QVERIFY(QDir(target.path()).entryList(QDir::Files).isEmpty());
        // The queued path is still waiting, which shows the folder dialog was never asked.
        QCOMPARE(s.dialogs.fileNames.size(), 1);
        QVERIFY(copies().isEmpty());
        QVERIFY(option(u"_M_PREISDATEI_STATUS"_s).startsWith(u"Download abgebrochen "_s));
        // An abort writes the history but no download date.
        QVERIFY(option(u"_M_PREISDATEI_DATUM"_s).isEmpty());
    }

    // A store the client cannot trust, or that does not know its login, is
    // a failed download with its reason, never a saved file.
    void refused_data() {
        QTest::addColumn<bool>("otherCa");
        QTest::addColumn<QString>("reason");
        QTest::newRow("certificate of another CA") << true << u"Zertifikat"_s;
        QTest::newRow("wrong login") << false << u"401"_s;
    }
    void refused() {
        QFETCH(bool, otherCa);
        QFETCH(QString, reason);
        // Started only for the wrong-login row, with a login the client does not know; in the CA
        // row it stays unused and its caFile() is not read.
        WebDavStoreProcess other;
        if (!otherCa) {
            QVERIFY2(other.start({u"--user"_s, u"jemand"_s, u"--password"_s, u"falsch"_s}),
                     qPrintable(other.error()));
            // The server's CONFIG is pointed at the second store so the client is sent there.
            ClientRig::serverSql(m_server, u"UPDATE CONFIG SET VALUE = ? WHERE KEY = 'WEBDAV_FOLDER'"_s,
                                 {other.folder()});
            ClientRig::serverSql(m_server, u"UPDATE CONFIG SET VALUE = ? WHERE KEY = 'WEBDAV_ROOT'"_s,
                                 {other.root()});
        }
        ClientRig s(m_server, false);
        // The CA row trusts another CA's file against the real store; the login row trusts the
        // second store's own CA, so only the login fails.
        QVERIFY(open(s, otherCa ? m_store.otherCaFile() : other.caFile()));
        QTemporaryDir target;
        s.dialogs.fileNames.enqueue(target.path());
        preisdatei(s).jetztPruefen();
        // The result is kept and CONFIG is put back before any check, so a failing check cannot
        // leave the server pointing at the second store.
        const bool ended = download(s);
        if (!otherCa) {
            ClientRig::serverSql(m_server, u"UPDATE CONFIG SET VALUE = ? WHERE KEY = 'WEBDAV_FOLDER'"_s,
                                 {m_store.folder()});
            ClientRig::serverSql(m_server, u"UPDATE CONFIG SET VALUE = ? WHERE KEY = 'WEBDAV_ROOT'"_s,
                                 {m_store.root()});
        }
        QVERIFY(ended);
        QCOMPARE(preisdatei(s).downloadStatus(), int(Preisdatei::Failed));
        QVERIFY2(boxes(s).contains(u"Fehler bei Download Preisdatei\r\n"_s), qPrintable(boxes(s)));
        // The DAV error carries the reason: "Zertifikat" for the untrusted certificate, "401" for
        // the refused login.
        QVERIFY2(preisdatei(s).davError().contains(reason), qPrintable(preisdatei(s).davError()));
        QVERIFY(QDir(target.path()).entryList(QDir::Files).isEmpty());
        QVERIFY(option(u"_M_PREISDATEI_STATUS"_s).startsWith(u"Download Fehler "_s));
        // The main store holds no copy in either row.
        QVERIFY(copies().isEmpty());
    }

    // No file for the customer: the message with the support text, no dialog.
    void missingFile() {
        // The customer's row is renamed so the server finds no file for 10000; it is renamed back
        // before the checks.
        ClientRig::serverSql(m_server,
                             u"UPDATE DEBITOR_PREISDATEI SET KDNR = 'X10000' WHERE KDNR = '10000'"_s);
        ClientRig s(m_server, false);
        const bool opened = open(s, m_store.caFile());
        if (opened)
            preisdatei(s).jetztPruefen();
        ClientRig::serverSql(m_server,
                             u"UPDATE DEBITOR_PREISDATEI SET KDNR = '10000' WHERE KDNR = 'X10000'"_s);
        QVERIFY(opened);
        // The message is followed by the tenant's support text.
        QVERIFY2(boxes(s).contains(u"Keine Preisdatei vorhanden.\r\n"_s +
                                   s.client->session()->tenantTexts().edvAnrufen),
                 qPrintable(boxes(s)));
        QVERIFY(!form(s)->isVisible());
    }

    // At login in mode 0 only a newer file opens the dialog; "Jetzt prüfen"
    // offers it anyway.
    void offerAtLogin_data() {
        QTest::addColumn<bool>("seenBefore");
        QTest::newRow("new file") << false;
        QTest::newRow("same date") << true;
    }
    void offerAtLogin() {
        QFETCH(bool, seenBefore);
        // The creation date of the customer's file; the row that has seen it before stores exactly
        // this date.
        const QString date =
            ClientRig::serverSql(m_server, u"SELECT ERSTELLT FROM DEBITOR_PREISDATEI WHERE KDNR = '10000'"_s);
        QVERIFY(!date.isEmpty());
        // Mode 0 is set only for this login and reset to 1 right after it.
        ClientRig::setOption(m_server, u"_M_PREISDATEI_MODUS"_s, u"0"_s);
        if (seenBefore)
            ClientRig::setOption(m_server, u"_M_PREISDATEI_DATUM"_s, date);
        ClientRig s(m_server, false);
        // The window stands when the login runs, as with the automatic login.
        s.writeIni(u"PREISDATEI"_s, u"CA_DATEI"_s, m_store.caFile());
        // start, showWindow and login in that order, so the check at login runs with the main
        // window already showing.
        const bool opened = s.start() && s.showWindow() && s.login();
        ClientRig::setOption(m_server, u"_M_PREISDATEI_MODUS"_s, u"1"_s);
        QVERIFY2(opened, qPrintable(s.lastLog(8)));
        // The client logs the file date it compared.
        QVERIFY(s.logLines.contains(u" Preisdatei-Datum="_s + date));
        // At login the dialog opens only when the stored date differs from the file's.
        QCOMPARE(form(s)->isVisible(), !seenBefore);
        form(s)->close();
        // The manual check offers the file even when its date was seen before.
        preisdatei(s).jetztPruefen();
        QVERIFY(form(s)->isVisible());
        // The size reads as the program's German does: a decimal comma.
        const QString offer = form(s)->findChild<QLabel*>(u"LbPreisdatei"_s)->text();
        // Matches for instance "Dateigröße=3,2 MBytes"; a decimal point would not match.
        QVERIFY2(QRegularExpression(u"Dateigröße=\\d+,\\d MBytes"_s).match(offer).hasMatch(),
                 qPrintable(offer));
        form(s)->close();
        // The count follows the offers shown: 1 for the manual check alone when the date was seen,
        // 2 when the login offered it too.
        QCOMPARE(events(s, 40), seenBefore ? 1 : 2);
    }

    // Who may fetch the price file: "ON", or anything but "OFF" for a user
    // with the administration mode, who is entitled as a master.
    void allowed_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("allowed");
        // The rows: "ON" allows everyone; "NEIN" allows only with the administration mode; "OFF"
        // refuses even with it.
        QTest::newRow("on") << u"ON"_s << false << true;
        QTest::newRow("other") << u"NEIN"_s << false << false;
        QTest::newRow("other, administration") << u"NEIN"_s << true << true;
        QTest::newRow("off, administration") << u"OFF"_s << true << false;
    }
    void allowed() {
        QFETCH(QString, value);
        QFETCH(bool, admin);
        QFETCH(bool, allowed);
        // The administration mode's option is named only scrambled.
        const QString adminKey = Scramble::unscramble(u"035082889A929CBE9A9E88AAA6"_s);
        ClientRig::setOption(m_server, u"_M_PREISDATEI_ERLAUBT"_s, value);
        ClientRig::setOption(m_server, adminKey, admin ? u"1"_s : u"0"_s);
        ClientRig s(m_server, false);
        const bool opened = open(s, m_store.caFile());
        // Both options are reset before the checks so a failure leaves later tests with "ON" and
        // no administration mode.
        ClientRig::setOption(m_server, u"_M_PREISDATEI_ERLAUBT"_s, u"ON"_s);
        ClientRig::setOption(m_server, adminKey, u"0"_s);
        QVERIFY(opened);
        // Confirms the administration mode really took effect, so the allowed() result is judged
        // for the intended user.
        QCOMPARE(s.client->session()->adminMode(), admin);
        QCOMPARE(preisdatei(s).allowed(), allowed);
    }

    // The product-group filter on "Preise": all off, one on, kept as the
    // standard; then once for a file built now.
    void filterOnTheOptionsPage() {
        // The filter page is enabled only for this login and cleared right after opening.
        QVERIFY(ClientRig::setOption(m_server, u"_M_PREISDATEI_FILTER_ERLAUBT"_s, u"ON"_s));
        ClientRig s(m_server, false);
        const bool opened = open(s, m_store.caFile());
        ClientRig::clearOption(m_server, u"_M_PREISDATEI_FILTER_ERLAUBT"_s);
        QVERIFY(opened);
        // Opens the options dialog through its menu action and switches to the prices page.
        s.child<QAction>(u"miVKKLOptionen"_s)->trigger();
        QTabWidget* pages = s.client->optionen()->findChild<QTabWidget*>(u"PageControlOptionen"_s);
        pages->setCurrentWidget(s.client->optionen()->findChild<QWidget*>(u"tsPreise"_s));
        auto button = [&](const QString& name) {
            return s.client->optionen()->findChild<QPushButton*>(name);
        };
        auto* list = s.client->optionen()->findChild<QListWidget*>(u"CheckListWarengruppen"_s);
        // More than two product groups are needed so that checking item 1 alone is a real
        // selection.
        QVERIFY(list->count() > 2);
        QVERIFY(button(u"BtPreisdateiPruefen"_s)->isVisible());
        button(u"BtFilterKeine"_s)->click();
        list->item(1)->setCheckState(Qt::Checked);
        // Yes answers the confirmation that saving as the standard asks for.
        s.dialogs.answers.enqueue(Dialogs::Answer::Yes);
        button(u"BtFilterStandard"_s)->click();
        QVERIFY2(boxes(s).contains(u"Die Warengruppenfilter wurden als Standard gespeichert"_s),
                 qPrintable(boxes(s)));
        // group_concat gives the ids of all active standard rows; equal to item 1's id, it proves
        // exactly that one group was saved.
        const QString active = ClientRig::serverSql(
            m_server, u"SELECT group_concat(WGR_ID) FROM DEBITOR_WARENGRUPPENFILTER WHERE KDNR = '10000' AND "
                      "FILTERART = 'STANDARD' AND AKTIV = '1'"_s);
        QCOMPARE(active, s.client->optionen()->preise().filterList().at(1).rWGR_ID);
        // The batch count before; the one-shot button must add exactly one batch.
        const int batches =
            ClientRig::serverSql(m_server, u"SELECT count(*) FROM DEBITOR_PD_BATCH"_s).toInt();
        button(u"BtFilterAlle"_s)->click();
        button(u"BtPreisdateiEinmalig"_s)->click();
        QCOMPARE(ClientRig::serverSql(m_server, u"SELECT count(*) FROM DEBITOR_PD_BATCH"_s).toInt(),
                 batches + 1);
        QVERIFY(
            boxes(s).contains(u"Die Preisdatei wird einmalig mit den ausgewählten Warengruppen erzeugt."_s));
        // Three events with action code 41 are expected after these clicks.
        QCOMPARE(events(s, 41), 3);
        // The one-shot filter left the standard alone.
        QCOMPARE(ClientRig::serverSql(m_server,
                                      u"SELECT group_concat(WGR_ID) FROM DEBITOR_WARENGRUPPENFILTER WHERE "
                                      "KDNR = '10000' AND FILTERART = 'STANDARD' AND AKTIV = '1'"_s),
                 active);
        // The customer's filter rows are deleted so later runs start without a standard.
        ClientRig::serverSql(m_server, u"DELETE FROM DEBITOR_WARENGRUPPENFILTER WHERE KDNR = '10000'"_s);
    }

    // Cancelling the folder keeps nothing but the history, whose oldest
    // entry goes when it has grown past 2000 characters.
    void cancelledFolderAndLongHistory() {
        // The oldest entry comes first; entries are appended until the history is longer than 2000
        // characters.
        const QString oldest = u"Download beendet 01.01.2020 10:00:00 alt;"_s;
        QString history = oldest;
        while (history.size() <= 2000)
            history += u"Download beendet 02.01.2020 10:00:00 Preisdatei gespeichert in /tmp;"_s;
        ClientRig::setOption(m_server, u"_M_PREISDATEI_STATUS"_s, history);
        ClientRig s(m_server, false);
        QVERIFY(open(s, m_store.caFile()));
        preisdatei(s).jetztPruefen();
        // No folder is queued, so the folder dialog returns nothing, as after a cancel.
        QVERIFY(download(s));
        QCOMPARE(preisdatei(s).downloadStatus(), int(Preisdatei::Finished));
        const QString now = option(u"_M_PREISDATEI_STATUS"_s);
        // The new status starts with the old history minus its oldest entry, so exactly that entry
        // was dropped.
        QVERIFY(now.startsWith(history.mid(oldest.size())));
        // Where the old remainder ends, the new entry begins, written as "Download beendet ..."
        // and closed with ";".
        QVERIFY(now.mid(history.size() - oldest.size()).startsWith(u"Download beendet "_s));
        QVERIFY(now.endsWith(u";"_s));
        // Nothing was saved, so no date and no storage folder are kept.
        QVERIFY(option(u"_M_PREISDATEI_DATUM"_s).isEmpty());
        QVERIFY(option(u"_M_PREISDATEI_SPEICHERORT"_s).isEmpty());
        QVERIFY(copies().isEmpty());
        QVERIFY(s.logLines.contains(u" nicht gespeichert"_s));
    }
};

QTEST_MAIN(TestPreisdatei)
#include "tst_preisdatei.moc"
