/*
 * Tests, without server or window, the Bestellzeiten functions that read order-time entries from
 * user options, pick a delivery address code by time, and turn branch deadline answers into rows
 * and texts. options() builds UserOptions from a "KEY=value|KEY=value" string and feeds read(),
 * whose Table of entries and message rule() then consumes. deadlineRows, nexZeit and
 * beforeDeadline work on the branch deadline text, nexZeit through a StringGrid headed by
 * deadlineHeader(). Each slot is data-driven, and QTEST compares a result with a named column
 * directly.
 */
#include "grid/stringgrid.h"
#include "order/bestellzeiten.h"
#include "session/useroptions.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// "KEY=value|KEY=value" as the login's user options.
UserOptions options(const QString& pairs) {
    TBenutzerOptions list;
    for (const QString& pair : pairs.split(u'|', Qt::SkipEmptyParts)) {
        TBenutzerOption o;
        // The key is the text before the first "=" and the value is everything after it, so a
        // value containing "=" stays whole.
        o.BESE_KEY = pair.section(u'=', 0, 0);
        o.BESE_VALUE = pair.section(u'=', 1);
        list << o;
    }
    return UserOptions(list);
}

// Two entries: 08:00 to 12:00 for address 2 and 12:00 to 18:00 for address 3, both of kind 20. The
// field order is start;end;address;kind.
const QString twoTimes = u"BESTELLZEIT_1=08:00;12:00;2;20|BESTELLZEIT_2=12:00;18:00;3;20"_s;

} // namespace

// The order-time table of the user options and the latest order times per
// branch, without server or window.
class TestBestellzeiten : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Reading stops at the first entry that cannot be read and names it;
    // the entries before it stay.
    void readTable_data() {
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QString>("message");
        QTest::newRow("two entries") << twoTimes << QStringList{u"2"_s, u"3"_s} << QString();
        // Entry 2 fails on "18x00", so entry 3 is never read even though it is valid; entry 1
        // stays.
        QTest::newRow("end time no time")
            << u"BESTELLZEIT_1=08:00;12:00;2;20|BESTELLZEIT_2=12:00;18x00;3;20|BESTELLZEIT_3=18:00;20:00;0;20"_s
            << QStringList{u"2"_s} << u"Formatfehler3 BESTELLZEIT_2 ungültige Zeitangabe Endezeit:18x00"_s;
        QTest::newRow("start missing") << u"BESTELLZEIT_1=;12:00;2;20"_s << QStringList()
                                       << u"Formatfehler2 BESTELLZEIT_1 ungültige Zeitangabe Startzeit:"_s;
        QTest::newRow("start hour 25")
            << u"BESTELLZEIT_1=25:00;12:00;2;20"_s << QStringList()
            << u"Formatfehler2 BESTELLZEIT_1 ungültige Zeitangabe Startzeit:25:00"_s;
        QTest::newRow("address no number") << u"BESTELLZEIT_1=08:00;12:00;x;20"_s << QStringList()
                                           << u"Formatfehler4 BESTELLZEIT_1 LieferAdrCode=x"_s;
        QTest::newRow("kind no number") << u"BESTELLZEIT_1=08:00;12:00;2;abc"_s << QStringList()
                                        << u"Formatfehler5 BESTELLZEIT_1 Lieferart=abc"_s;
        // Numbers run without gaps; an empty kind is the last entry.
        QTest::newRow("gap ends") << u"BESTELLZEIT_1=08:00;12:00;2;20|BESTELLZEIT_3=12:00;18:00;3;20"_s
                                  << QStringList{u"2"_s} << QString();
        QTest::newRow("empty kind ends") << u"BESTELLZEIT_1=08:00;12:00;2;|BESTELLZEIT_2=12:00;18:00;3;20"_s
                                         << QStringList{u"2"_s} << QString();
        // Options with no BESTELLZEIT_ key give an empty table and an empty message.
        QTest::newRow("none") << u"BESTELLZEITEN_VERWENDEN=ON"_s << QStringList() << QString();
    }
    void readTable() {
        QFETCH(QString, pairs);
        QFETCH(QStringList, addresses);
        const Bestellzeiten::Table table = Bestellzeiten::read(options(pairs));
        QStringList read;
        for (const TBestellzeiten& e : table.entries)
            read << e.Lieferadrcode;
        QCOMPARE(read, addresses);
        // QTEST compares with the "message" column without a QFETCH.
        QTEST(table.message, "message");
    }

    // A one-digit hour and a time with seconds are both accepted; "17:30:00" equals QTime(17, 30).
    void readTimes() {
        const Bestellzeiten::Table table =
            Bestellzeiten::read(options(u"BESTELLZEIT_1=8:05;17:30:00;2;97"_s));
        QCOMPARE(table.entries.size(), 1);
        QCOMPARE(table.entries.first().Startzeit, QTime(8, 5));
        QCOMPARE(table.entries.first().Endezeit, QTime(17, 30));
        QCOMPARE(table.entries.first().Lieferungsart, u"97"_s);
    }

    // Addresses 0, 2 and 3; the weekend takes the first entry's address.
    void rule_data() {
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<QString>("expected");
        // 15 December 2026 is a Tuesday and 19 December a Saturday.
        const QDate tuesday(2026, 12, 15);
        const QDate saturday(2026, 12, 19);
        // 13:00 falls in the 12:00 to 18:00 entry, so address 3 wins over the current "0".
        QTest::newRow("tuesday 13:00") << twoTimes << QDateTime(tuesday, QTime(13, 0)) << u"0"_s << u"3"_s;
        QTest::newRow("tuesday 09:00") << twoTimes << QDateTime(tuesday, QTime(9, 0)) << u"0"_s << u"2"_s;
        // Start is inclusive and end exclusive: at 12:00 the second entry applies, and at 18:00 no
        // entry does, so the current address 2 is kept.
        QTest::newRow("start belongs in") << twoTimes << QDateTime(tuesday, QTime(12, 0)) << u"0"_s << u"3"_s;
        QTest::newRow("end belongs out") << twoTimes << QDateTime(tuesday, QTime(18, 0)) << u"2"_s << u"2"_s;
        // At 19:00 no entry matches and "5" is not among the codes, so the result is "0".
        QTest::newRow("unknown address") << twoTimes << QDateTime(tuesday, QTime(19, 0)) << u"5"_s << u"0"_s;
        // On Saturday and Sunday the first entry's address 2 is returned, whatever the time or the
        // current address.
        QTest::newRow("saturday") << twoTimes << QDateTime(saturday, QTime(13, 0)) << u"0"_s << u"2"_s;
        QTest::newRow("sunday") << twoTimes << QDateTime(saturday.addDays(1), QTime(7, 0)) << u"3"_s
                                << u"2"_s;
        // With no table at all, the weekend gives "0" rather than the current "3".
        QTest::newRow("weekend no table")
            << QString() << QDateTime(saturday, QTime(13, 0)) << u"3"_s << u"0"_s;
        // 10:00 lies inside the kind-97 entry, yet that entry is passed over; with no other match
        // the result is "0".
        QTest::newRow("night express skipped")
            << u"BESTELLZEIT_1=08:00;18:00;2;97|BESTELLZEIT_2=12:00;18:00;3;20"_s
            << QDateTime(tuesday, QTime(10, 0)) << u"0"_s << u"0"_s;
        // A matching entry whose address 7 is not among the codes gives "0", not the current "3".
        QTest::newRow("entry of no address")
            << u"BESTELLZEIT_1=08:00;18:00;7;20"_s << QDateTime(tuesday, QTime(10, 0)) << u"3"_s << u"0"_s;
    }
    void rule() {
        QFETCH(QString, pairs);
        QFETCH(QDateTime, time);
        QFETCH(QString, adresse);
        const QStringList codes{u"0"_s, u"2"_s, u"3"_s};
        QTEST(Bestellzeiten::rule(Bestellzeiten::read(options(pairs)).entries, codes, adresse, time),
              "expected");
    }

    void spaeteBestellzeit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // "|" becomes "/ ", a time alone gets a leading space, and text with no digit passes
        // unchanged.
        QTest::newRow("days and time") << u"Mo-Fr|17.30"_s << u"Mo-Fr/ 17.30"_s;
        QTest::newRow("time only") << u"17:30"_s << u" 17:30"_s;
        QTest::newRow("no digit") << u"nach Absprache"_s << u"nach Absprache"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void spaeteBestellzeit() {
        QFETCH(QString, text);
        QTEST(Bestellzeiten::spaeteBestellzeit(text), "expected");
    }

    void deadlineRows_data() {
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<QList<QStringList>>("rows");
        // The answer is a count, then branch, name and time for each branch. "18.30" becomes
        // "18:30" and "Oesterreich" becomes "Österreich".
        QTest::newRow("two branches") << QStringList{u"2"_s,   u"F01"_s,         u"Hamburg"_s, u"18.30"_s,
                                                     u"F02"_s, u"Oesterreich"_s, u"kein NEX"_s}
                                      << QList<QStringList>{{u"F01"_s, u"Hamburg"_s, u"18:30"_s},
                                                            {u"F02"_s, u"Österreich"_s, u"kein NEX"_s}};
        // Spaces and words around the time are dropped, leaving "17:45".
        QTest::newRow("time with words") << QStringList{u"1"_s, u"F03"_s, u"Hannover"_s, u" 17.45 Uhr"_s}
                                         << QList<QStringList>{{u"F03"_s, u"Hannover"_s, u"17:45"_s}};
        // A count beyond the lines sent: the rows that are there.
        QTest::newRow("count too high") << QStringList{u"3"_s, u"F01"_s, u"Hamburg"_s, u"18:30"_s, u"F02"_s}
                                        << QList<QStringList>{{u"F01"_s, u"Hamburg"_s, u"18:30"_s}};
        // A count of "0" with nothing after it gives no rows.
        QTest::newRow("count only") << QStringList{u"0"_s} << QList<QStringList>();
    }
    void deadlineRows() {
        QFETCH(QStringList, answer);
        QTEST(Bestellzeiten::deadlineRows(answer), "rows");
    }

    void nexZeit_data() {
        QTest::addColumn<QString>("filiale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("time") << u"F01"_s << u"bis 18:30 Uhr"_s;
        QTest::newRow("kein NEX") << u"F02"_s << u"Nein"_s;
        QTest::newRow("KEIN NEX upper") << u"F03"_s << u"Nein"_s;
        QTest::newRow("no row") << u"F09"_s << u"Standard"_s;
    }
    void nexZeit() {
        QFETCH(QString, filiale);
        StringGrid grid;
        grid.setHeaders(Bestellzeiten::deadlineHeader());
        // "Kein nex" and "KEIN NEX heute" both give "Nein", so the phrase is matched regardless of
        // case and anywhere in the text.
        grid.setDataRows({{u"F01"_s, u"Hamburg"_s, u"18:30"_s},
                          {u"F02"_s, u"Bremen"_s, u"Kein nex"_s},
                          {u"F03"_s, u"Hannover"_s, u"KEIN NEX heute"_s}});
        QCOMPARE(grid.headers(), (QStringList{u"Filiale"_s, u"Filialname"_s, u"Bestellung bis"_s}));
        // A branch with no row gets the default passed in, here "Standard".
        QTEST(Bestellzeiten::nexZeit(grid, filiale, u"Standard"_s), "expected");
    }

    void beforeDeadline_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QTime>("at");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("unreadable");
        // The deadline is strict: 18:29:59 is before it, but 18:30 exactly is not.
        QTest::newRow("a second before") << u"18:30"_s << QTime(18, 29, 59) << true << false;
        QTest::newRow("at the deadline") << u"18:30"_s << QTime(18, 30) << false << false;
        QTest::newRow("after") << u"18:30"_s << QTime(21, 0) << false << false;
        // A time that cannot be read counts as before the deadline and fills reason.
        QTest::newRow("not a time") << u"kein NEX"_s << QTime(21, 0) << true << true;
    }
    void beforeDeadline() {
        QFETCH(QString, time);
        QFETCH(QTime, at);
        QString reason;
        QTEST(Bestellzeiten::beforeDeadline(time, QDateTime(QDate(2026, 12, 15), at), &reason), "before");
        QTEST(!reason.isEmpty(), "unreadable");
    }
};

QTEST_GUILESS_MAIN(TestBestellzeiten)
#include "tst_bestellzeiten.moc"
