/*
 * Checks pure functions of Teccom, RueckstandBeschaffung and ProcurementParams, with all inputs
 * built by hand and no connection made. inquiryDate turns an optional server time and article
 * flags into the date to ask for. evaluate turns a LinkAnswer into a code, a confirmed quantity, a
 * result text and answer times. requestLines builds the request, and orderTime reduces a time
 * stamp to hours and minutes. withoutOraNumber strips one server error prefix, and beschaffInfo
 * composes the procurement description.
 */
#include "model/uitexts.h"
#include "order/procurementparams.h"
#include "order/rueckstandbeschaffung.h"
#include "order/teccom.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The rules of the TecCom inquiry: the date the supplier is asked for, what
// an answer means for a desired quantity, the order time of the panel, the
// reduction of a failure text, and the procurement description.
class TestTeccom : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inquiryDate_data() {
        // An invalid QDateTime stands for a failed server time; inquiryDate then receives
        // std::nullopt in its place.
        QTest::addColumn<QDateTime>("server"); // invalid: the server time failed
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("einspeiser");
        QTest::addColumn<bool>("rule");
        QTest::addColumn<QDate>("expected");
        // A fixed Wednesday and Friday of one week; "today" is handed to inquiryDate as a separate
        // fixed date.
        const QDate wednesday(2026, 12, 16);
        const QDate friday(2026, 12, 18);
        // 16:00 is the cutoff. 15:59 keeps the server's day, while 16:00 already moves on by one
        // day.
        QTest::newRow("15:59 is the server's day")
            << QDateTime(wednesday, QTime(15, 59)) << true << u"1"_s << true << wednesday;
        QTest::newRow("16:00 is the next day")
            << QDateTime(wednesday, QTime(16, 0)) << true << u"1"_s << true << wednesday.addDays(1);
        // Friday at 16:00 with feeder "3" first moves to Saturday, and the weekend then carries it
        // on to the Tuesday, four days after the Friday.
        QTest::newRow("feeder 3 on Friday after 16:00: Saturday, then on to Tuesday")
            << QDateTime(friday, QTime(16, 0)) << true << u"3"_s << true << QDate(2026, 12, 22);
        // Saturday evening lands on the same Tuesday, so Saturday and Sunday both roll forward.
        QTest::newRow("feeder 3 on Saturday after 16:00: Sunday, then on to Tuesday")
            << QDateTime(QDate(2026, 12, 19), QTime(17, 0)) << true << u"3"_s << true << QDate(2026, 12, 22);
        // Feeder "3" on a Wednesday evening expects the Friday, two days on, where feeder "1" at
        // 16:00 gets only the next day.
        QTest::newRow("feeder 3 on a Wednesday evening: one more day")
            << QDateTime(wednesday, QTime(18, 0)) << true << u"3"_s << true << QDate(2026, 12, 18);
        // Before the cutoff even feeder "3" keeps the Friday; the extra shifts apply only after
        // 16:00.
        QTest::newRow("feeder 3 before 16:00 stays")
            << QDateTime(friday, QTime(9, 0)) << true << u"3"_s << true << friday;
        // With the rule flag false, or the article not found in the next case, only the plain
        // one-day shift after 16:00 remains.
        QTest::newRow("the server setting off")
            << QDateTime(friday, QTime(16, 0)) << true << u"3"_s << false << friday.addDays(1);
        QTest::newRow("an article not found")
            << QDateTime(friday, QTime(16, 0)) << false << u"3"_s << true << friday.addDays(1);
        // Without a server time the given today is returned as it is, whatever the feeder.
        QTest::newRow("no server time: today")
            << QDateTime() << true << u"3"_s << true << QDate(2026, 12, 13);
    }
    void inquiryDate() {
        QFETCH(QDateTime, server);
        QFETCH(bool, found);
        QFETCH(QString, einspeiser);
        QFETCH(bool, rule);
        QFETCH(QDate, expected);
        const std::optional<QDateTime> time = server.isValid() ? std::optional(server) : std::nullopt;
        QCOMPARE(Teccom::inquiryDate(time, QDate(2026, 12, 13), found, einspeiser, rule), expected);
    }

    void evaluate_data() {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("confirmed");
        QTest::addColumn<QString>("ergebnis");
        // A three-line answer: the quantity, an empty line and a time. The expected ergebnis is
        // the lines joined with CRLF.
        const QStringList parcelOnly{u"5"_s, QString(), u"16.12.2026 18:30:00"_s};
        // Five answered for three wanted: confirmed is capped at the wanted 3 and code stays 0.
        QTest::newRow("5 for 3 wanted confirms 3")
            << 0 << QString() << parcelOnly << true << 3 << 0 << 3 << parcelOnly.join(u"\r\n"_s);
        // Three answered for five wanted confirms 3, with no error code.
        QTest::newRow("less than wanted stays") << 0 << QString() << QStringList{u"3"_s, QString(), QString()}
                                                << false << 5 << 0 << 3 << u"3\r\n\r\n"_s;
        // "0" confirms nothing and gives code -2. The ergebnis becomes "Fehler -2" with the raw
        // quantity, followed by the rest of the answer.
        QTest::newRow("nothing confirmed: no supplier stock")
            << 0 << QString() << QStringList{u"0"_s, QString(), QString()} << true << 5 << -2 << 0
            << u"Fehler -2 0\r\n\r\n"_s;
        // A quantity that does not parse gives code -1 and keeps the raw text in the ergebnis.
        QTest::newRow("a quantity that is no number")
            << 0 << QString() << QStringList{u"viele"_s, QString(), QString()} << true << 5 << -1 << 0
            << u"Fehler -1 viele\r\n\r\n"_s;
        // A one-line answer is not read as a quantity: code -1 and no lines appended.
        QTest::newRow("too short an answer is no confirmation")
            << 0 << QString() << QStringList{u"5"_s} << true << 5 << -1 << 0 << u"Fehler -1 5"_s;
        // A failed call without a TCP-specific text uses the result number as code and prefixes
        // the error text with "Fehler 1".
        QTest::newRow("a failure of the server")
            << 1 << u"ITeccomRequest: ORA-20001: Lieferant nicht erreichbar"_s << QStringList() << true << 5
            << 1 << 0 << u"Fehler 1 ITeccomRequest: ORA-20001: Lieferant nicht erreichbar"_s;
        // With tcp set, a broken connection yields -111 and the bare error text, no "Fehler"
        // prefix. The result number is 54 here and 1 in the time-out case, so the number alone
        // does not decide.
        QTest::newRow("TCP: the connection broke") << 54 << u"Socket Error # 10054"_s << QStringList() << true
                                                   << 5 << -111 << 0 << u"Socket Error # 10054"_s;
        QTest::newRow("TCP: time-out") << 1 << u"Zeitüberschreitung beim Lesen"_s << QStringList() << true
                                       << 5 << -111 << 0 << u"Zeitüberschreitung beim Lesen"_s;
        // Without tcp this failure text takes the general path: the result number as code, with
        // the prefix.
        QTest::newRow("SOAP: the same words are a failure like any other")
            << -1 << u"Verbindung zum Server verloren"_s << QStringList() << false << 5 << -1 << 0
            << u"Fehler -1 Verbindung zum Server verloren"_s;
    }
    void evaluate() {
        QFETCH(int, result);
        QFETCH(QString, error);
        QFETCH(QStringList, lines);
        QFETCH(bool, tcp);
        QFETCH(int, wanted);
        LinkAnswer a;
        a.result = result;
        a.errorText = error;
        a.lines = lines;
        const Teccom::Answer r = Teccom::evaluate(a, wanted, tcp);
        QTEST(r.code, "code");
        QTEST(r.confirmed, "confirmed");
        QTEST(r.ergebnis, "ergebnis");
    }

    void answerTimes() {
        LinkAnswer a;
        // The second answer line becomes nexZeit and the third paketZeit.
        a.lines = QStringList{u"2"_s, u"16.12.2026 18:30:00"_s, u"16.12.2026 15:00:00"_s};
        const Teccom::Answer r = Teccom::evaluate(a, 2, true);
        QCOMPARE(r.nexZeit, u"16.12.2026 18:30:00"_s);
        QCOMPARE(r.paketZeit, u"16.12.2026 15:00:00"_s);
        // Nine request lines: the article at index 3, the quantity at index 6, and the date as
        // dd.MM.yyyy at index 8.
        QCOMPARE(Teccom::requestLines(u"RB 10"_s, u"5"_s, QDate(2026, 12, 16)),
                 (QStringList{QString(), u"4"_s, u"0"_s, u"RB 10"_s, QString(), QString(), u"5"_s, u"0"_s,
                              u"16.12.2026"_s}));
        // The refusal carries code -1 and a fixed text.
        QCOMPARE(Teccom::notAllowed().code, -1);
        QCOMPARE(Teccom::notAllowed().ergebnis, u"Expressauftrag nicht freigegeben."_s);
    }

    void orderTime_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("expected");
        // Only hours and minutes survive, whether a date or seconds come with them.
        QTest::newRow("date and seconds go") << u"16.12.2026 18:30:00"_s << u"18:30"_s;
        QTest::newRow("a time alone") << u"18:30:00"_s << u"18:30"_s;
        QTest::newRow("hours and minutes") << u"16.12.2026 18:30"_s << u"18:30"_s;
        // A leading blank keeps the text from being read as a date, so the blank stays in the
        // result.
        QTest::newRow("a blank first is no date") << u" 18:30:00"_s << u" 18:30"_s;
        QTest::newRow("no time") << QString() << QString();
        // A date with no time part yields a null string, like an empty input.
        QTest::newRow("a date without time") << u"16.12.2026"_s << QString();
    }
    void orderTime() {
        QFETCH(QString, time);
        QFETCH(QString, expected);
        const QString t = Teccom::orderTime(time);
        QCOMPARE(t, expected);
        // Null and empty are told apart, so a caller can test isNull on the result.
        QCOMPARE(t.isNull(), expected.isNull());
    }

    void oraNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Everything up to and including the number's colon goes, and the blank after it is kept.
        QTest::newRow("number and separator go")
            << u"Fehler 199 ORA-20001: Lieferant nicht erreichbar"_s << u" Lieferant nicht erreichbar"_s;
        // A request name in front is removed along with the number; with no blank after the colon
        // the text starts directly.
        QTest::newRow("behind the request name")
            << u"Fehler 1 ITeccomRequest: ORA-20001:Kein Anschluss"_s << u"Kein Anschluss"_s;
        // Only the one number shown above is stripped; any other error text is returned unchanged.
        QTest::newRow("another number stays")
            << u"Fehler 1 ORA-00942: Tabelle"_s << u"Fehler 1 ORA-00942: Tabelle"_s;
    }
    void oraNumber() {
        QFETCH(QString, text);
        QTEST(Teccom::withoutOraNumber(text), "expected");
    }

    void beschaffInfo_data() {
        QTest::addColumn<QString>("paramArt");
        QTest::addColumn<QString>("costs");
        QTest::addColumn<QString>("code73");
        QTest::addColumn<QString>("tenantFormat");
        QTest::addColumn<QString>("expected");
        // The plain description is the standard text with the article number filled in; several
        // cases expect exactly this.
        const QString plain = Txt::format(Txt::get(Txt::BeschaffInfo), {u"RB 10"_s});
        // Kind "3" with a tenant format fills both placeholders, the article and the costs. When
        // the group gives no costs, the code-73 costs are used.
        QTest::newRow("tenant format with the code-73 costs")
            << u"3"_s << QString() << u"12,50"_s << u"%s kostet %s"_s << u"RB 10 kostet 12,50"_s;
        // When the group names costs, they win over the code-73 costs.
        QTest::newRow("tenant format, the group's costs first")
            << u"3"_s << u"19,90"_s << u"12,50"_s << u"%s kostet %s"_s << u"RB 10 kostet 19,90"_s;
        // Kind "3" without a tenant format names no costs at all, even though the group has some.
        QTest::newRow("kind of a rest: no costs named")
            << u"3"_s << u"19,90"_s << QString() << QString() << plain;
        QTest::newRow("no costs") << u"2"_s << QString() << QString() << QString() << plain;
        // Any other kind with costs appends them on a new line after the plain text.
        QTest::newRow("other kind with costs")
            << u"2"_s << u"19,90"_s << QString() << QString() << plain + u"\r\n(Zusatzkosten € 19,90)"_s;
    }
    void beschaffInfo() {
        QFETCH(QString, paramArt);
        QFETCH(QString, costs);
        QFETCH(QString, code73);
        QFETCH(QString, tenantFormat);
        TBeschaffungInfo b;
        b.BE_ParamArt = paramArt;
        b.BE_Beschaffungskosten = costs;
        QTEST(RueckstandBeschaffung::beschaffInfo(u"RB 10"_s, b, code73, tenantFormat,
                                                  ProcurementParams::restKind(6), QString()),
              "expected");
        // restKind(1) maps to "0".
        QCOMPARE(ProcurementParams::restKind(1), u"0"_s);
    }
};

// Runs without a GUI application; only values are compared.
QTEST_GUILESS_MAIN(TestTeccom)
#include "tst_teccom.moc"
