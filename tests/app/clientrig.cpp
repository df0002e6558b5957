/*
 * Test harness that runs a complete client against a local SOAP server process. The constructor
 * writes ini entries pointing the client at that server, collects log lines, builds the client
 * composition from the rig's own seams, and starts a timer that answers the
 * Rueckstand_BeschaffungForm dialog. Helpers log in through the login form's widgets, type into
 * draft grid cells with key events, and read draft lines and articles back through the client's
 * server link. Static helpers act on a server alone: they read or change its SQLite file directly,
 * parse its request log, or clear the draft with a throwaway rig.
 */
#include "clientrig.h"

#include "grid/stringgridmodel.h"
#include "link/requests/articlerequests.h"
#include "link/requests/draftrequests.h"
#include "model/linevalues.h"
#include "order/ui/draftgridview.h"
#include "platform/logger.h"
#include "serversession.h"
#include "session/lokalini.h"
#include "session/session.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

ClientRig::ClientRig(const SoapServerProcess& server, bool soap, const QStringList& arguments,
                     Dialogs* shownDialogs) {
    // Automatic login is switched off so that tests log in through the form; the remaining entries
    // point at the given server.
    writeIni(u"OPTIONS"_s, u"AUTOLOGIN"_s, u"OFF"_s);
    writeIni(u"RUNTIME"_s, u"SERVERIP"_s, u"127.0.0.1"_s);
    writeIni(u"RUNTIME"_s, u"SERVERPORT"_s, QString::number(server.tcpPort()));
    writeIni(u"RUNTIME"_s, u"IP_VON_INI"_s, u"ON"_s);
    writeIni(u"RUNTIME"_s, u"CONNECT_ADR"_s, server.soapUrl());
    writeIni(u"RUNTIME"_s, u"IS_SOAP"_s, soap ? u"ON"_s : u"OFF"_s);
    // Every log line is kept so that lastLog can return the most recent ones.
    QObject::connect(&log, &Logger::memoAppended, &log, [this](const QString& line) { logLines << line; });
    // When shownDialogs is given, it replaces the rig's scripted dialogs for the client, and
    // boxes() then sees nothing the client shows.
    client = std::make_unique<ClientComposition>(
        ClientComposition::Seams{platform, log, shownDialogs ? *shownDialogs : dialogs, ending, clock},
        arguments);
    form = &client->mainForm();
    // Polls every 10 ms for the dialog, because the dialog may open inside a call the test is
    // still waiting on.
    m_decisionTimer.setInterval(10);
    QObject::connect(&m_decisionTimer, &QTimer::timeout, &m_decisionTimer, [this] { answerDecision(); });
    m_decisionTimer.start();
}

QDialog* ClientRig::decisionDialog() const {
    auto* d = form->findChild<QDialog*>(u"Rueckstand_BeschaffungForm"_s);
    return d && d->isVisible() ? d : nullptr;
}

// Answers only a visible dialog whose "opened" property is true, then clears the property so later
// ticks do not answer again. decisions.answer is "Esc", "AlternativList" or a button's object
// name; a missing or disabled button just waits for a later tick.
void ClientRig::answerDecision() {
    QDialog* d = decisionDialog();
    if (!d || !d->property("opened").toBool())
        return;
    const bool key = decisions.answer == u"Esc" || decisions.answer == u"AlternativList";
    if (!key) {
        auto* button = d->findChild<QPushButton*>(decisions.answer);
        if (!button || !button->isEnabled())
            return;
    }
    d->setProperty("opened", false);
    decisions.captions << d->windowTitle();
    ++decisions.count;
    // The optional look callback sees the dialog before the answer is given.
    if (decisions.look)
        decisions.look(*d);
    if (decisions.answer == u"Esc")
        QTest::keyClick(d, Qt::Key_Escape);
    else if (decisions.answer == u"AlternativList")
        QTest::keyClick(d->findChild<QWidget*>(decisions.answer), Qt::Key_Return);
    else
        d->findChild<QPushButton*>(decisions.answer)->click();
}

ClientRig::~ClientRig() = default;

// Polls every 20 ms until the named dialog is visible, then stops, sets seen and clicks the named
// button. The lambda holds rig by reference, so the rig must outlive the watch.
WindowWatch::WindowWatch(const ClientRig& rig, const QString& window, const QString& button,
                         std::function<void(QDialog&)> look) {
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, &timer, [this, &rig, window, button, look] {
        auto* d = rig.child<QDialog>(window);
        if (!d || !d->isVisible())
            return;
        timer.stop();
        seen = true;
        if (look)
            look(*d);
        d->findChild<QPushButton*>(button)->click();
    });
    timer.start();
}

void ClientRig::writeIni(const QString& section, const QString& key, const QString& value) {
    LokalIni(beside(u".ini"_s)).write(section, key, value);
}

bool ClientRig::start() {
    return client->start();
}

// Reads loggedIn right after the click, so the result is correct only if the login finishes within
// the click handler.
bool ClientRig::login(const QString& kdnr, const QString& user, const QString& password) {
    child<QLineEdit>(u"edKundennr"_s)->setText(kdnr);
    child<QLineEdit>(u"edKALDO_ID"_s)->setText(user);
    child<QLineEdit>(u"edPasswort"_s)->setText(password);
    child<QPushButton>(u"btLogin"_s)->click();
    return form->session()->loggedIn();
}

bool ClientRig::showWindow() {
    form->resize(1200, 800);
    form->show();
    form->activateWindow();
    return QTest::qWaitForWindowActive(form);
}

// Clears the dialogs shown during login so that boxes() reports only what follows.
bool ClientRig::openShop() {
    if (!start() || !login())
        return false;
    dialogs.shown.clear();
    return showWindow();
}

// Uses a separate non-SOAP rig to delete every draft line of the login in one request. An empty
// draft returns true without sending a request.
bool ClientRig::clearDraft(const SoapServerProcess& server) {
    ClientRig rig(server, false);
    if (!rig.start() || !rig.login())
        return false;
    QStringList keys;
    for (const TVerkaufskladde& line : rig.serverLines())
        keys << line.VKKL_ID;
    return keys.isEmpty() || MyVKKLDelete(rig.link(), keys).ok();
}

// The database handle lives in an inner block so that removeDatabase runs after every copy is
// gone. Binds are positional; the result is the first column of the first row, or empty. ok
// reports only whether the query ran, not whether a row came back.
QString ClientRig::serverSql(const SoapServerProcess& server, const QString& sql, const QStringList& binds,
                             bool* ok) {
    const QString name = u"probe"_s;
    QString value;
    bool ran = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(server.directory() + u"/server.sqlite"_s);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(sql);
            for (const QString& b : binds)
                q.addBindValue(b);
            ran = q.exec();
            if (ran && q.next())
                value = q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (ok)
        *ok = ran;
    return value;
}

QString ClientRig::lastLog(int lines) const {
    return logLines.mid(std::max<qsizetype>(0, logLines.size() - lines)).join(u'\n');
}

QString ClientRig::boxes() const {
    QStringList texts;
    for (const ScriptedDialogs::Shown& s : dialogs.shown)
        texts << s.text;
    return texts.join(u" | "_s);
}

DraftGridView* ClientRig::grid() const {
    return child<DraftGridView>(u"sgVKKL"_s);
}

ServerLink& ClientRig::link() const {
    return form->session()->link();
}

// Reads the display text the grid model holds for the cell, not the line stored on the server.
QString ClientRig::shown(const QString& header, int row) const {
    const int column = grid()->grid().column(header);
    return grid()->gridModel().indexOf(column, row).data().toString();
}

int ClientRig::rows() const {
    return grid()->grid().rowCount();
}

// The link's cache is cleared first so the lines come from the server, not from earlier answers.
TVerkaufskladdeArray ClientRig::serverLines() const {
    link().vkklCache().clear();
    VkklAnswer out;
    MyVKKLGet(link(), u"0"_s, QString(), QString(), QString(), QString(), out);
    return out.lines;
}

// Finds the server line by the VKKL_ID shown in that grid row; with no match a default-constructed
// line is returned.
TVerkaufskladde ClientRig::serverLine(int row) const {
    const QString id = grid()->grid().value(u"VKKL_ID"_s, row);
    for (const TVerkaufskladde& line : serverLines()) {
        if (line.VKKL_ID == id)
            return line;
    }
    return {};
}

// Keeps only hits with GESPERRT "0", TE "1", BUCH_GR neither "0" nor "HX80" and a number not
// starting with "DLP".
QStringList ClientRig::articles(const QString& searchText) const {
    TArtikelLongInfoArray hits;
    MySucheArtikelAlle(link(), searchText, hits);
    QStringList numbers;
    for (const TArtikelLongInfo& hit : hits) {
        if (hit.GESPERRT == u"0" && hit.BUCH_GR != u"0" && hit.BUCH_GR != u"HX80" &&
            !hit.NUMMER.startsWith(u"DLP") && hit.TE == u"1")
            numbers << hit.NUMMER;
    }
    return numbers;
}

// With no result, value(0) gives a default entry, so an unknown number yields an empty text.
QString ClientRig::bezeichnung(const QString& nummer) const {
    TArtikelArray info;
    MyGetArtikel(link(), u"0"_s, nummer, QString(), QString(), info);
    return info.value(0).BEZEICHNUNG;
}

// Return on the current cell opens its editor. The result is null when no line edit sits on that
// cell.
QLineEdit* ClientRig::openEditor(const QString& header, int row) {
    DraftGridView* view = grid();
    view->setFocus();
    view->setCurrentCell(view->grid().column(header), row);
    QTest::keyClick(view, Qt::Key_Return);
    return qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
}

// selectAll makes the typed text replace the cell's content, and the final key ends the edit.
bool ClientRig::typeIntoCell(const QString& header, int row, const QString& text, Qt::Key key) {
    QLineEdit* editor = openEditor(header, row);
    if (!editor)
        return false;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, key);
    return true;
}

// A separate session with its own temporary folder and ini, sharing the same server: it acts as a
// second client.
SecondLogin::SecondLogin(const SoapServerProcess& server)
    : session(ClientSeams{platform, log, dialogs, ending, clock},
              serverSessionConfig(server, true, dir.path(), &ini), services) {}

bool SecondLogin::login() {
    return session.login({u"10000"_s, u"DEMO"_s, u"demo"_s, QString()});
}

// Inserts one draft line for the first delivery address of the customer. Returns the new line's
// id, or an empty string if the insert fails.
QString SecondLogin::insertLine(const QString& artikel, const QString& menge) {
    const CustomerData& d = session.customerData();
    LineValues v;
    v.set(LineValues::Client, u"QTX"_s);
    v.set(LineValues::LIEFERADR, d.LAdr.value(0).CODE);
    v.set(LineValues::ART, u"2"_s);
    v.set(LineValues::ARTIKELNR, artikel);
    v.set(LineValues::MENGE, menge);
    v.set(LineValues::LIEFERUNGSCODE, d.customer.LIEFERUNGSCODE);
    v.set(LineValues::FILIALE, d.customer.FILIALE);
    v.set(LineValues::Rueckstand, u"0"_s);
    v.set(LineValues::BESTELLEN, u"0"_s);
    VkklAnswer out;
    return MyVKKLInsert(session.link(), v, out).ok() ? out.vkklId : QString();
}

// Waits until the grid shows the number, so the client's handling of the entry has completed.
bool ClientRig::enterArticle(int row, const QString& nummer) {
    return typeIntoCell(u"Artikelnummer"_s, row, nummer) &&
           QTest::qWaitFor([&] { return shown(u"Artikelnummer"_s, row) == nummer; });
}

// Writes the option for customer 10000 and login DEMO, replacing any earlier value.
bool ClientRig::setOption(const SoapServerProcess& server, const QString& key, const QString& value) {
    bool ok = false;
    serverSql(server,
              u"INSERT OR REPLACE INTO BENUTZER_OPTION (KDNR, BENU_LOGIN, BESE_KEY, BESE_VALUE) "
              "VALUES ('10000', 'DEMO', ?, ?)"_s,
              {key, value}, &ok);
    return ok;
}

// Each log line is split on tabs; lines whose first field equals code return their remaining
// fields. A missing log gives an empty list.
QList<QStringList> ClientRig::serverRequests(const SoapServerProcess& server, const QString& code) {
    QFile file(server.directory() + u"/requests.log"_s);
    QList<QStringList> out;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QStringList fields = QString::fromUtf8(raw).split(u'\t');
        if (fields.value(0) == code)
            out << fields.mid(1);
    }
    return out;
}

// Moves the fake clock on by 600 before the keys, then presses Down the given number of times and
// Return. Returns true only if the dialog closed.
bool ClientRig::chooseInAddressDialog(int downs) {
    auto* dialog = child<QDialog>(u"LieferadressenForm"_s);
    if (!dialog || !dialog->isVisible())
        return false;
    auto* list = dialog->findChild<QTableView*>(u"sgLAdr"_s);
    clock.advance(600);
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    return !dialog->isVisible();
}

// Replaces the CONFIG row SETTINGS with a fixed value; the result only says whether the statement
// ran.
bool ClientRig::statisticsOn(const SoapServerProcess& server) {
    bool ok = false;
    serverSql(server, u"INSERT OR REPLACE INTO CONFIG (KEY, VALUE) VALUES ('SETTINGS', ?)"_s,
              {u"0;1;1;0;1;19%;180000;000"_s}, &ok);
    return ok;
}

// Deletes the key for every customer and login, and does not report whether the statement
// succeeded.
void ClientRig::clearOption(const SoapServerProcess& server, const QString& key) {
    serverSql(server, u"DELETE FROM BENUTZER_OPTION WHERE BESE_KEY = ?"_s, {key});
}
