/*
 * Checks when MyGetArtikelInfoListe answers a repeated info-list request without asking the
 * server. Each row scripts a CatalogueRig peer with two request/answer steps, makes the first
 * call, advances the rig's clock, and makes the second. It then compares the bytes the peer
 * received, which tell whether the second request went out. Ask builds both the call parameters
 * and the expected wire bytes from one set of articles, flags and filter, so the two stay in step.
 */
#include "link/requests/articlerequests.h"
#include "model/answerlayouts.h"
#include "tst_catalogue_rig.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Wire;

namespace {

// An empty field, used wherever the request leaves a parameter blank.
const QString e;

// The step waits for as many bytes as the request has but not for their content, which the test
// checks at its end through received().
ScriptedPeer::Step answer(const QByteArray& request, const QByteArray& reply) {
    ScriptedPeer::Step step;
    step.expectBytes = request.size();
    // The reply arrives in 7-byte pieces, so the link must assemble one answer from several reads.
    step.chunks = ScriptedPeer::chunked(reply, 7);
    return step;
}

// A complete info-list answer naming the articles asked for.
QStringList infoList(const QStringList& articles) {
    // Each article gets the same BUCH_GR, so rows differ only in their article numbers.
    TArtikelInfoListe l;
    for (const QString& a : articles) {
        TArtikelInfoExtended x;
        x.NUMMER = a;
        x.BUCH_GR = u"10"_s;
        l.ArtikelInfo.append(x);
    }
    return AnswerLayouts::encodeArtikelInfoListe(l);
}

struct Ask {
    QStringList articles;
    QStringList flags;
    // The rows change the filter to "G" to show that a different filter is a different request.
    QString filter = u"F"_s;

    // Same field order as the start of bytes(): the fixed "4711", two blanks, the flags, then the
    // filter.
    ArtikelInfoListeParams params() const { return {u"4711"_s, e, e, flags, filter}; }
    QByteArray bytes() const {
        // After the filter come three blank fields, then the article list.
        return paramsAndList("136", QStringList{u"4711"_s, e, e} + flags + QStringList{filter, e, e, e},
                             articles);
    }
};

} // namespace

// Ask must be a registered metatype to serve as a QTest column.
Q_DECLARE_METATYPE(Ask)

class TestArticleInfoCache : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The second of two requests 136 is answered without the server only
    // for one article, the same request, within 3 s of a good answer, and
    // never when only stock was asked ("100").
    void secondRequest_data() {
        QTest::addColumn<Ask>("first");
        QTest::addColumn<Ask>("second");
        QTest::addColumn<int>("laterMs");
        QTest::addColumn<bool>("firstComplete");
        QTest::addColumn<int>("requests");
        const QStringList all{u"1"_s, u"1"_s, u"1"_s, u"0"_s};
        const Ask oc{{u"OC 47"_s}, all};
        // 2999 ms still reuses the answer while 3000 ms does not, so the window ends just before 3
        // s.
        QTest::newRow("same, 2999 ms") << oc << oc << 2999 << true << 1;
        QTest::newRow("same, at once") << oc << oc << 0 << true << 1;
        QTest::newRow("same, 3000 ms") << oc << oc << 3000 << true << 2;
        QTest::newRow("other article") << oc << Ask{{u"LX 100"_s}, all} << 100 << true << 2;
        QTest::newRow("other flags") << oc << Ask{{u"OC 47"_s}, {u"1"_s, u"1"_s, u"0"_s, u"0"_s}} << 100
                                     << true << 2;
        QTest::newRow("other stock filter") << oc << Ask{{u"OC 47"_s}, all, u"G"_s} << 100 << true << 2;
        const Ask stockOnly{{u"OC 47"_s}, {u"1"_s, u"0"_s, u"0"_s, u"0"_s}};
        QTest::newRow("stock only") << stockOnly << stockOnly << 100 << true << 2;
        const Ask two{{u"OC 47"_s, u"LX 100"_s}, all};
        QTest::newRow("two articles") << two << two << 100 << true << 2;
        // The first reply carries only a count of "0", so the first call fails and leaves nothing
        // to reuse.
        QTest::newRow("incomplete answer") << oc << oc << 100 << false << 2;
    }
    void secondRequest() {
        QFETCH(Ask, first);
        QFETCH(Ask, second);
        QFETCH(int, laterMs);
        QFETCH(bool, firstComplete);
        QFETCH(int, requests);
        // The rig supplies the link, the scripted peer and the clock; time moves only through
        // clock.advance.
        CatalogueRig rig;
        const QByteArray firstReply =
            paramsOk(firstComplete ? infoList(first.articles) : QStringList{u"0"_s});
        // The second step is scripted in every row; when the cache answers, the peer just never
        // sees the second request.
        QVERIFY(rig.connect({answer(first.bytes(), firstReply),
                             answer(second.bytes(), paramsOk(infoList(second.articles)))}));
        TArtikelInfoListe out;
        QCOMPARE(MyGetArtikelInfoListe(rig.link, first.params(), first.articles, out).ok(), firstComplete);
        rig.clock.advance(laterMs);
        // out is cleared so the checks below see only what the second call filled in.
        out = TArtikelInfoListe();
        const LinkAnswer a = MyGetArtikelInfoListe(rig.link, second.params(), second.articles, out);
        QVERIFY2(a.ok(), qPrintable(a.errorText));
        QCOMPARE(out.ArtikelInfo.size(), second.articles.size());
        QCOMPARE(out.ArtikelInfo.first().NUMMER, second.articles.first());
        // With one request expected, the peer must have received only the first request's bytes.
        QCOMPARE(rig.peer.received(), requests == 1 ? first.bytes() : first.bytes() + second.bytes());
    }
};

QTEST_GUILESS_MAIN(TestArticleInfoCache)
#include "tst_articleinfocache.moc"
