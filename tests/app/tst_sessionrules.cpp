/*
 * Checks the session's rules in isolation: how server user options change the connection settings
 * and which of them are written to the INI, which branches and delivery addresses a customer may
 * use, how option keys are looked up with and without the _M_ prefix, the login helpers, the
 * page-change rules and menu table, filling the supplier grid, and the per-tenant resource
 * bundles. Most cases are data-driven. Each *_data slot adds named rows, and the matching slot
 * reads them with QFETCH and checks results with QTEST against the column of the same name. The
 * helpers in the anonymous namespace build the option lists, branches and addresses that the rows
 * need.
 */
#include "app/pagecontrolrules.h"
#include "model/scramble.h"
#include "session/connectionoptions.h"
#include "session/customerdata.h"
#include "session/loginrules.h"
#include "session/session.h"
#include "session/tenantlibrary.h"
#include "session/useroptions.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Turns a flat list of alternating keys and values into user options. The loop needs i + 1 inside
// the list, so a trailing key without a value is dropped; {"PING"} alone gives an empty list.
UserOptions options(const QStringList& pairs) {
    TBenutzerOptions list;
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        list.append({pairs.at(i), pairs.at(i + 1)});
    return UserOptions(list);
}

// Builds a short branch record. The rows below vary only the code, the assigned central and the
// stock mask index. The index defaults to "1", so a branch is left out only when a row passes "0".
TFilialeKurz2 branch(const QString& code, const QString& central, const QString& index = u"1"_s) {
    TFilialeKurz2 f;
    f.CODE = code;
    f.KURZNAME = u"Kurz "_s + code;
    f.ZUGEORDNETE_ZENTRALE = central;
    f.LAGERMASKENINDEX = index;
    return f;
}

// Only the code is set, because the address rows compare results by CODE alone.
TLieferadresse address(const QString& code) {
    TLieferadresse a;
    a.CODE = code;
    return a;
}

} // namespace

class TestSessionRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the option pairs and the idle time from get_settings (0 when there is none),
    // then the expected idle time, disconnect permission, keep-alive flag and INI writes.
    // IDLE_DISCONNECT 5000 is rejected: the settings value stays, or 180000 when that value is 0.
    // 60000 is taken and written. Keep-alive is on only when DISCONNECT_ERLAUBT is OFF and PING is
    // On.
    void connectionOptions_data() {
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<int>("settingsIdle");
        QTest::addColumn<int>("idleTime");
        QTest::addColumn<bool>("disconnectErlaubt");
        QTest::addColumn<bool>("ping");
        QTest::addColumn<QStringList>("writes"); // "SECTION/KEY=VALUE"

        QTest::newRow("nothing") << QStringList() << 180000 << 180000 << true << false << QStringList();
        QTest::newRow("idle 5000 ignored, get_settings value")
            << QStringList{u"IDLE_DISCONNECT"_s, u"5000"_s} << 240000 << 240000 << true << false
            << QStringList();
        QTest::newRow("idle 5000 ignored, default")
            << QStringList{u"IDLE_DISCONNECT"_s, u"5000"_s} << 0 << 180000 << true << false << QStringList();
        QTest::newRow("idle 60000 taken") << QStringList{u"IDLE_DISCONNECT"_s, u"60000"_s} << 180000 << 60000
                                          << true << false << QStringList{u"RUNTIME/IDLE_DISCONNECT=60000"_s};
        QTest::newRow("OFF and On: keep-alive")
            << QStringList{u"DISCONNECT_ERLAUBT"_s, u"OFF"_s, u"PING"_s, u"On"_s} << 180000 << 180000 << false
            << true << QStringList{u"RUNTIME/DISCONNECT_ERLAUBT=OFF"_s, u"OPTIONS/PING=On"_s};
        QTest::newRow("allowed: no keep-alive")
            << QStringList{u"DISCONNECT_ERLAUBT"_s, u"ON"_s, u"PING"_s, u"On"_s} << 180000 << 180000 << true
            << false << QStringList{u"OPTIONS/PING=On"_s};
        // An empty PING value is still written as OPTIONS/PING=, yet it counts as Off, so
        // keep-alive stays off even though disconnecting is OFF.
        QTest::newRow("empty PING counts as Off")
            << QStringList{u"DISCONNECT_ERLAUBT"_s, u"OFF"_s, u"PING"_s, QString()} << 180000 << 180000
            << false << false << QStringList{u"RUNTIME/DISCONNECT_ERLAUBT=OFF"_s, u"OPTIONS/PING="_s};
        // A READ_TIMEOUT equal to its current value and a PING_INTERVAL that is not a number
        // produce no write; only the changed CONNECT_TIMEOUT is written.
        QTest::newRow("time-outs, unchanged one not written")
            << QStringList{u"CONNECT_TIMEOUT"_s, u"9000"_s,          u"READ_TIMEOUT"_s,
                           u"180000"_s,          u"PING_INTERVAL"_s, u"abc"_s}
            << 180000 << 180000 << true << false << QStringList{u"RUNTIME/CONNECT_TIMEOUT=9000"_s};
    }
    // apply starts from a default ConnectionSettings and reports its INI writes through the list.
    // Each write is flattened to text so that one QTEST compares all of them in order.
    void connectionOptions() {
        QFETCH(QStringList, pairs);
        QFETCH(int, settingsIdle);
        QList<ConnectionOptions::IniWrite> writes;
        const ConnectionSettings start;
        const ConnectionSettings s = ConnectionOptions::apply(options(pairs), start, settingsIdle, &writes);
        QTEST(s.idleTime, "idleTime");
        QTEST(s.disconnectErlaubt, "disconnectErlaubt");
        QTEST(s.ping, "ping");
        QStringList written;
        for (const auto& w : writes)
            written << w.section + u'/' + w.key + u'=' + w.value;
        QTEST(written, "writes");
        // Only the time-out row sets CONNECT_TIMEOUT, and its 9000 must reach the settings as well
        // as the write list.
        if (pairs.contains(u"CONNECT_TIMEOUT"_s))
            QCOMPARE(s.connectTimeout, 9000);
    }

    // Without a PING option the start value (OPTIONS/PING) stays in force.
    void pingStartValueWithoutOption() {
        ConnectionSettings start;
        start.ping = true;
        QVERIFY(
            ConnectionOptions::apply(options({u"IDLE_DISCONNECT"_s, u"60000"_s}), start, 0, nullptr).ping);
        // An explicit PING Off overrides a start value of true.
        QVERIFY(!ConnectionOptions::apply(options({u"PING"_s, u"Off"_s}), start, 0, nullptr).ping);
    }

    // The customer's home branch F03 belongs to central Z01. With only the land flag set, just F03
    // is allowed. DEBI_DEBI_ID 1 adds the central Z01, and without the land flag it also adds F01,
    // the other branch under Z01. F02 under Z02 never appears. Both flags 0 give an empty string,
    // which means no restriction. Codes are joined with a trailing semicolon each.
    void validBranches_data() {
        QTest::addColumn<QString>("debi");
        QTest::addColumn<QString>("land");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both") << u"1"_s << u"1"_s << u"F03;Z01;"_s;
        QTest::newRow("land only") << u"0"_s << u"1"_s << u"F03;"_s;
        QTest::newRow("debi only") << u"1"_s << u"0"_s << u"F01;F03;Z01;"_s;
        QTest::newRow("neither: no restriction") << u"0"_s << u"0"_s << QString();
    }
    void validBranches() {
        QFETCH(QString, debi);
        QFETCH(QString, land);
        TDebitor d;
        d.FILIALE = u"F03"_s;
        d.DEBI_DEBI_ID = debi;
        d.DEBI_LAND_ID = land;
        const TFilialKurzArray2 kept{branch(u"F01"_s, u"Z01"_s), branch(u"F02"_s, u"Z02"_s),
                                     branch(u"F03"_s, u"Z01"_s), branch(u"Z01"_s, u"Z00"_s)};
        // centralBranch reads the ZUGEORDNETE_ZENTRALE of the home branch from the kept list, so
        // F03 gives Z01.
        const QString central = CustomerData::centralBranch(kept, d.FILIALE);
        QCOMPARE(central, u"Z01"_s);
        QTEST(CustomerData::validBranches(d, central, kept), "expected");
    }

    void centralWithoutEntry() {
        // A home branch missing from the list is its own central, so F09 comes back unchanged.
        QCOMPARE(CustomerData::centralBranch({branch(u"F01"_s, u"Z01"_s)}, u"F09"_s), u"F09"_s);
    }

    // The option lists delivery address codes separated by semicolons. "2;5" keeps those two in
    // the server's order, 5 then 2, and reports the first listed code 2 as fixed. No option keeps
    // all addresses and fixes none. An unknown code 9 keeps nothing but is still reported as
    // fixed.
    void fixedAddresses_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("fixed");
        QTest::newRow("2;5 in server order") << u"2;5"_s << QStringList{u"5"_s, u"2"_s} << u"2"_s;
        QTest::newRow("no option: all")
            << QString() << QStringList{u"1"_s, u"5"_s, u"3"_s, u"2"_s} << QString();
        QTest::newRow("unknown code") << u"9"_s << QStringList() << u"9"_s;
    }
    void fixedAddresses() {
        QFETCH(QString, option);
        const TLieferadresseArray all{address(u"1"_s), address(u"5"_s), address(u"3"_s), address(u"2"_s)};
        QString fixed;
        QStringList codes;
        for (const TLieferadresse& a : CustomerData::workingAddresses(all, option, &fixed))
            codes << a.CODE;
        QTEST(codes, "codes");
        QTEST(fixed, "fixed");
    }

    // Costs use a comma as the decimal mark and are padded to two decimals: 4,5 gives 4,50 and 4
    // gives 4,00; 4,50 passes unchanged.
    void procurementCost_data() {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("text");
        QTest::newRow("one decimal") << u"4,5"_s << u"4,50"_s;
        QTest::newRow("no comma") << u"4"_s << u"4,00"_s;
        QTest::newRow("two decimals") << u"4,50"_s << u"4,50"_s;
    }
    void procurementCost() {
        QFETCH(QString, cost);
        QTEST(CustomerData::procurementCost(cost), "text");
    }

    // With true, a fourth kind, Paketdienst, follows the three standard kinds.
    void deliveryKinds() {
        QCOMPARE(CustomerData::deliveryKinds(false),
                 (QStringList{u"Zustellung"_s, u"Abholung"_s, u"Nachtexpress"_s}));
        QCOMPARE(CustomerData::deliveryKinds(true).size(), 4);
        QCOMPARE(CustomerData::deliveryKinds(true).last(), u"Paketdienst"_s);
    }

    // keptBranches drops a branch whose stock mask index is 0, also when it is padded as " 0 ", so
    // only F01 with index 1 remains.
    void branchWithIndexZeroLeftOut() {
        const TFilialKurzArray2 kept =
            CustomerData::keptBranches({branch(u"F01"_s, u"Z01"_s), branch(u"F02"_s, u"Z01"_s, u"0"_s),
                                        branch(u"F03"_s, u"Z01"_s, u" 0 "_s)});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().CODE, u"F01"_s);
    }

    // The options hold PING and _M_DATEI_IMPORT_ERLAUBT. An exact key answers without the
    // fallback. When the fallback is allowed, a missing key is tried with the _M_ prefix added or
    // removed, and usedFallback reports that the other form answered. Without the fallback,
    // _M_PING finds nothing and gives an empty string.
    void optionLookup_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("usedFallback");
        QTest::newRow("exact") << u"PING"_s << false << u"On"_s << false;
        QTest::newRow("master exact") << u"_M_DATEI_IMPORT_ERLAUBT"_s << false << u"OFF"_s << false;
        QTest::newRow("master by fallback") << u"DATEI_IMPORT_ERLAUBT"_s << true << u"OFF"_s << true;
        QTest::newRow("plain by fallback") << u"_M_PING"_s << true << u"On"_s << true;
        QTest::newRow("no fallback") << u"_M_PING"_s << false << QString() << false;
    }
    void optionLookup() {
        QFETCH(QString, key);
        QFETCH(bool, fallback);
        const UserOptions o = options({u"PING"_s, u"On"_s, u"_M_DATEI_IMPORT_ERLAUBT"_s, u"OFF"_s});
        bool used = false;
        QTEST(o.value(key, fallback, nullptr, &used), "value");
        QTEST(used, "usedFallback");
    }

    // CUSTOMER_LOGO_ZEILEN gives the number of numbered logo lines. Their hex texts are joined in
    // order 1 to 3, and the empty third line adds nothing.
    void customerLogo() {
        const UserOptions o = options({u"CUSTOMER_LOGO_ZEILEN"_s, u"3"_s, u"CUSTOMER_LOGO1"_s, u"FFD8"_s,
                                       u"CUSTOMER_LOGO2"_s, u"FFE0"_s, u"CUSTOMER_LOGO3"_s, QString()});
        QCOMPARE(LoginRules::customerLogoHex(o), u"FFD8FFE0"_s);
    }

    void adminKeyIsPlainName() { QCOMPARE(LoginRules::adminModeKey(), u"ADMIN_MODUS"_s); }

    // Only customer 11393 under tenant 1 gets an alternative branch, F03 by default. The INI
    // choice "F07 Nord" is cut to its first word, F07. "X" is not taken, so F03 stays, and the
    // customer number is trimmed before the check. Other tenants and customers get an empty
    // string, whatever the INI holds.
    void alternativeBranch_data() {
        QTest::addColumn<int>("tenant");
        QTest::addColumn<QString>("kdnr");
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("expected");
        QTest::newRow("11393 tenant 1, empty") << 1 << u"11393"_s << QString() << u"F03"_s;
        QTest::newRow("11393 tenant 1, own choice kept") << 1 << u"11393"_s << u"F07 Nord"_s << u"F07"_s;
        QTest::newRow("11393 other tenant") << 6 << u"11393"_s << QString() << QString();
        QTest::newRow("other customer") << 1 << u"11394"_s << QString() << QString();
        QTest::newRow("not a branch code") << 6 << u"10000"_s << u"X01"_s << QString();
        QTest::newRow("11393 with invalid INI value") << 1 << u" 11393 "_s << u"X"_s << u"F03"_s;
    }
    void alternativeBranch() {
        QFETCH(int, tenant);
        QFETCH(QString, kdnr);
        QFETCH(QString, ini);
        QTEST(LoginRules::alternativeBranchFor(tenant, kdnr, ini), "expected");
    }

    // Columns: the page being left, whether another page changed data, whether the basket holds
    // items, whether the page is ready, then the expected Leave. Belege may always be left. Shop
    // is blocked by a change elsewhere but not by basket items. Ruecklieferung and Altteile are
    // blocked with the basket text while items remain; when not ready they are blocked without a
    // message and log a line naming the page. Login may be left even when not ready.
    void leavingPage_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("changedElsewhere");
        QTest::addColumn<bool>("basket");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("log");
        using P = PageControlRules::Page;
        const QString basketText =
            u"Es sind noch Artikel im Warenkorb.\r\nBitte Artikel löschen oder Auftrag mit F10 absenden."_s;
        QTest::newRow("Belege always")
            << int(P::Belege) << true << true << false << true << QString() << QString();
        QTest::newRow("Shop changed elsewhere")
            << int(P::Shop) << true << false << true << false << QString() << QString();
        QTest::newRow("Shop with basket items")
            << int(P::Shop) << false << true << true << true << QString() << QString();
        QTest::newRow("returns with items")
            << int(P::Ruecklieferung) << false << true << true << false << basketText << QString();
        QTest::newRow("old parts with items")
            << int(P::Altteile) << false << true << true << false << basketText << QString();
        QTest::newRow("returns not ready") << int(P::Ruecklieferung) << false << false << false << false
                                           << QString() << u"Ruecklieferung noch nicht fertig"_s;
        QTest::newRow("old parts still loading") << int(P::Altteile) << false << false << false << false
                                                 << QString() << u"Altteile noch nicht fertig"_s;
        QTest::newRow("old parts empty and ready")
            << int(P::Altteile) << false << false << true << true << QString() << QString();
        QTest::newRow("Login not ready elsewhere")
            << int(P::Login) << false << false << false << true << QString() << QString();
    }
    void leavingPage() {
        QFETCH(int, page);
        QFETCH(bool, changedElsewhere);
        QFETCH(bool, basket);
        QFETCH(bool, ready);
        // The rules take three callbacks: changed elsewhere per page, basket items per page, and
        // readiness. Each one returns the row's flag through a reference to the fetched local.
        const PageControlRules rules({[&](PageControlRules::Page) { return changedElsewhere; },
                                      [&](PageControlRules::Page) { return basket; }, [&] { return ready; }});
        const PageControlRules::Leave leave = rules.changing(PageControlRules::Page(page));
        QTEST(leave.allowed, "allowed");
        QTEST(leave.message, "message");
        QTEST(leave.log, "log");
    }

    void enteringPage() {
        // One row per tab in the menu table; the window's menu is tested in tst_sessionform.
        QSet<int> pages;
        // A page listed twice would fail the contains check before it is inserted, so each tab has
        // exactly one row.
        for (const PageControlRules::MenuRow& row : PageControlRules::menuTable()) {
            QVERIFY(!pages.contains(int(row.page)));
            pages.insert(int(row.page));
            // Options and help stay reachable on every tab.
            QVERIFY(row.enabled.contains(PageControlRules::MenuItem::Optionen));
            QVERIFY(row.enabled.contains(PageControlRules::MenuItem::Hilfe));
            // Without a session, entering any tab leads to Login; with a session, the requested
            // tab is returned.
            QCOMPARE(PageControlRules::entering(row.page, false), PageControlRules::Page::Login);
            QCOMPARE(PageControlRules::entering(row.page, true), row.page);
        }
        // The table holds six distinct pages, so adding or removing a tab changes this count.
        QCOMPARE(pages.size(), 6);
    }

    // Server lines are split at semicolons. Without a header line the grid gets the fixed headers
    // Code, Name, Ort, TecCom, and rowCount includes header row 0, so two lines give 3. A first
    // line of column names, as in the second row, becomes the headers, so two lines give 2. An
    // empty answer leaves only the header row.
    void supplierGrid_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<int>("rows");
        QTest::newRow("server fields") << QStringList{u"BOS;Bosch;Stuttgart;1"_s, u"MAH;Mahle;;0"_s}
                                       << QStringList{u"Code"_s, u"Name"_s, u"Ort"_s, u"TecCom"_s} << 3;
        QTest::newRow("header line") << QStringList{u"Code;Name;Kurz;Mini;Micro"_s, u"BOS;Bosch;BO;B;b"_s}
                                     << QStringList{u"Code"_s, u"Name"_s, u"Kurz"_s, u"Mini"_s, u"Micro"_s}
                                     << 2;
        QTest::newRow("empty answer")
            << QStringList() << QStringList{u"Code"_s, u"Name"_s, u"Ort"_s, u"TecCom"_s} << 1;
    }
    void supplierGrid() {
        QFETCH(QStringList, lines);
        StringGrid grid;
        CustomerData::fillSuppliers(grid, lines);
        QTEST(grid.headers(), "headers");
        QTEST(grid.rowCount(), "rows");
        // Row 0 holds the headers, so the first supplier is row 1, found through the header text.
        if (grid.rowCount() > 1) {
            QCOMPARE(grid.value(u"Code"_s, 1), u"BOS"_s);
            QCOMPARE(grid.value(u"Name"_s, 1), u"Bosch"_s);
        }
    }

    // Each known tenant has a local bundle file name and a server path under RESOURCE/MANDANT plus
    // the tenant number; tenant 4's path has one more folder. An unknown tenant such as 9 gets
    // empty strings for both.
    void tenantLibraryNames_data() {
        QTest::addColumn<int>("tenant");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("server");
        QTest::newRow("1") << 1 << u"ZelmorResource.dll"_s << u"RESOURCE/MANDANT1/ZELMOR.DLL"_s;
        QTest::newRow("2") << 2 << u"KantrelResource.dll"_s << u"RESOURCE/MANDANT2/KANTREL.DLL"_s;
        QTest::newRow("4") << 4 << u"VelkorResource.dll"_s << u"RESOURCE/MANDANT4/VELKOR/VELKOR.DLL"_s;
        QTest::newRow("6") << 6 << u"DurnakResource.dll"_s << u"RESOURCE/MANDANT6/DURNAK.DLL"_s;
        QTest::newRow("unknown") << 9 << QString() << QString();
    }
    void tenantLibraryNames() {
        QFETCH(int, tenant);
        QTEST(TenantLibrary::fileName(tenant), "file");
        QTEST(TenantLibrary::serverPath(tenant), "server");
    }

    void tenantLibraryBundles_data() {
        QTest::addColumn<int>("tenant");
        QTest::newRow("1") << 1;
        QTest::newRow("4") << 4;
        QTest::newRow("6") << 6;
    }
    // Every bundle the build makes is complete: all reads succeed.
    void tenantLibraryBundles() {
        QFETCH(int, tenant);
        // The path is the QTX_TENANT_LIBRARY_DIR macro, then a folder named by the tenant number,
        // then the bundle's file name.
        const QString file =
            QStringLiteral(QTX_TENANT_LIBRARY_DIR "/%1/").arg(tenant) + TenantLibrary::fileName(tenant);
        QCOMPARE(TenantLibrary::version(file), u"1.0.0.0"_s);
        TenantTexts t;
        // With the logo assigned and no language file, the texts come from the bundle. kreditmax
        // must keep its %d placeholder for a later number.
        QVERIFY(TenantLibrary::GetExternResource(true, file, t, false, nullptr));
        QVERIFY(!t.logoKlein.isEmpty());
        QVERIFY(t.edvAnrufen.startsWith(u"Bitte rufen Sie"_s));
        QVERIFY(t.kreditmax.contains(u"%d"_s));
        QVERIFY(!t.debitorlagerDarfNex);
        // Released again: a second read works the same.
        QCOMPARE(TenantLibrary::version(file), u"1.0.0.0"_s);
    }

    void tenantLibraryRules() {
        const QString file = QStringLiteral(QTX_TENANT_LIBRARY_DIR "/6/DurnakResource.dll");
        // Without assignlogo the logo stays; with a language file its texts stay.
        TenantTexts t;
        t.schnellsuche = u"aus Sprachdatei"_s;
        t.express = u"Sprachdatei-Express"_s;
        // The logo is not assigned and a language file is in use. The two texts set beforehand
        // survive, while the firm name and the second procurement text are still filled from the
        // bundle.
        QVERIFY(TenantLibrary::GetExternResource(false, file, t, true, nullptr));
        QVERIFY(t.logoKlein.isEmpty());
        QCOMPARE(t.schnellsuche, u"aus Sprachdatei"_s);
        QCOMPARE(t.express, u"Sprachdatei-Express"_s);
        QVERIFY(!t.firmenname.isEmpty());
        QVERIFY(!t.beschaffInfo2.isEmpty());

        // Missing file, or a file that is no bundle: nothing read, texts unchanged.
        QTemporaryDir dir;
        QFile junk(dir.filePath(u"DurnakResource.dll"_s));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // The bytes only make the file exist; its content is not a bundle.
        junk.write("MZ this is no bundle");
        junk.close();
        for (const QString& bad : {dir.filePath(u"missing.dll"_s), junk.fileName()}) {
            TenantTexts u;
            QVERIFY(!TenantLibrary::GetExternResource(true, bad, u, false, nullptr));
            QVERIFY(u.edvAnrufen.isEmpty());
            // version also gives an empty string for both bad files.
            QCOMPARE(TenantLibrary::version(bad), QString());
        }
    }
};

QTEST_GUILESS_MAIN(TestSessionRules)
#include "tst_sessionrules.moc"
