/*
 * Checks the text conversions used on names: Han characters to pinyin, names split into surname
 * and given name, and simplified to traditional script and back. Most slots run over rows of input
 * and expected output, while the later ones put the phrase conversion and its cache of converted
 * stretches under load from several threads. Worker threads only count mismatches in atomics, and
 * the slot compares the counts after the threads are joined. Script tests that need installed
 * dictionaries skip themselves when these are absent. The cache tests build their own
 * CStretchCache, except the last, which fills the one shared by the whole process.
 */
#include "CPhraseScriptConverter.h"
#include "CSimplifiedTraditionalMap.h"
#include "CStretchCache.h"
#include "ChineseConversions.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// Qt Test finds the tests through the private slots: each one is run as a test, and a slot named
// like another plus "_data" fills the rows for it. A function declared outside this section would
// compile but never run.
class TestChineseConversions : public QObject
{
    Q_OBJECT

private slots:
    void pinyin_data();
    void pinyin();
    void charToPinyin_data();
    void charToPinyin();
    void readingsOfChar_data();
    void readingsOfChar();
    void allPinyinReadings_data();
    void allPinyinReadings();
    void allPinyinReadingsBounded();
    void splitChineseName_data();
    void splitChineseName();
    void isChineseChar_data();
    void isChineseChar();
    void simplifiedTraditional_data();
    void simplifiedTraditional();
    void simplifiedTraditionalKeepLength();
    void byPhrase_data();
    void byPhrase();
    void byPhraseFromManyThreads();
    void stretchCacheBound_data();
    void stretchCacheBound();
    void stretchCacheKeepsAWorkingSetWithinItsLimit();
    void phraseCacheBoundWithManyThreadsAndLongNames();
};

// Surname mode changes the reading only where a surname reading applies: 单 gives "shan" instead of
// "dan" and 万俟 gives "moqi" instead of "wansi", but 单小明 reads the same in both modes. Syllables
// are joined without a separator, and units without a reading pass through as they are.
void TestChineseConversions::pinyin_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("surnameMode");
    QTest::addColumn<QString>("expected");

    QTest::newRow("中国") << "中国" << false << "zhongguo";
    QTest::newRow("银行") << "银行" << false << "yinxing";
    QTest::newRow("file name") << "IMG_中文.jpg" << false << "IMG_zhongwen.jpg";
    QTest::newRow("latin then han") << "A单" << false << "Adan";
    QTest::newRow("单 plain") << "单" << false << "dan";
    QTest::newRow("单 surname") << "单" << true << "shan";
    QTest::newRow("单于 plain") << "单于" << false << "danyu";
    QTest::newRow("单于 surname") << "单于" << true << "chanyu";
    QTest::newRow("单小明 plain") << "单小明" << false << "danxiaoming";
    QTest::newRow("单小明 surname") << "单小明" << true << "danxiaoming";
    QTest::newRow("万俟 surname") << "万俟" << true << "moqi";
    QTest::newRow("万俟 plain") << "万俟" << false << "wansi";
    QTest::newRow("郁 surname") << "郁" << true << "yu";
    QTest::newRow("后 surname") << "后" << true << "hou";
    QTest::newRow("行 polyphone") << "行" << false << "xing";
    QTest::newRow("参 polyphone") << "参" << false << "can";
    QTest::newRow("那 polyphone") << "那" << false << "na";
    QTest::newRow("鎺 first row wins") << "鎺" << false << "ha";
    QTest::newRow("bopomofo a") << "\u311a" << false << "ya";
    QTest::newRow("bopomofo e") << "\u311d" << false << "ye";
    QTest::newRow("latin unchanged") << "Hello, World 1.txt" << false << "Hello, World 1.txt";
    QTest::newRow("兙 unchanged") << "兙" << false << "兙";
    QTest::newRow("hangul unchanged") << "\ud55c" << false << "\ud55c";
    QTest::newRow("emoji unchanged") << QString::fromUcs4(U"\U0001F600") << false << QString::fromUcs4(U"\U0001F600");
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("empty surname") << "" << true << "";
}

void TestChineseConversions::pinyin()
{
    QFETCH(QString, text);
    QFETCH(bool, surnameMode);
    QFETCH(QString, expected);
    // Both entry points must agree on each row, so a change to one has to be carried to the other.
    QCOMPARE(convertToPinyin(text, surnameMode), expected);
    QCOMPARE(textToPinyin(text, surnameMode), expected);
}

// Exactly one unit is converted. Longer text comes back whole, as does half of a surrogate pair.
void TestChineseConversions::charToPinyin_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("two units unchanged") << "中国" << "中国";
    QTest::newRow("one unit") << "中" << "zhong";
    QTest::newRow("bopomofo") << "\u311a" << "ya";
    QTest::newRow("鎺") << "鎺" << "ha";
    QTest::newRow("latin") << "a" << "a";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("surrogate unit") << QString(QChar(0xd83d)) << QString(QChar(0xd83d));
}

void TestChineseConversions::charToPinyin()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The leading :: is needed here and in the slots below that share a name with the function
    // they test: inside the class the plain name finds the slot, which takes no arguments.
    QCOMPARE(::charToPinyin(text), expected);
}

// The two lists run in parallel and keep repeated initials: 行 has hang, heng and xing, so its
// initials are h, h, x. Empty text is no error and gives one empty entry in each list, whereas two
// units give -1.
void TestChineseConversions::readingsOfChar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("initials");
    QTest::addColumn<QStringList>("syllables");

    QTest::newRow("行") << "行" << 0 << QStringList{"h", "h", "x"} << QStringList{"hang", "heng", "xing"};
    QTest::newRow("letter") << "a" << 0 << QStringList{"a"} << QStringList{"a"};
    QTest::newRow("empty") << "" << 0 << QStringList{""} << QStringList{""};
    QTest::newRow("two units") << "中国" << -1 << QStringList{"kept"} << QStringList{"kept"};
}

void TestChineseConversions::readingsOfChar()
{
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(QStringList, initials);
    QFETCH(QStringList, syllables);
    // Filled beforehand so that the rows can tell replaced lists from untouched ones: success must
    // drop "kept", and the -1 case must leave it there.
    QStringList stInitials{"kept"};
    QStringList stSyllables{"kept"};
    QCOMPARE(::readingsOfChar(text, stInitials, stSyllables), result);
    QCOMPARE(stInitials, initials);
    QCOMPARE(stSyllables, syllables);
}

// The first character's reading changes fastest: 行 has three readings and 长 two, so the six
// results run hangchang, hengchang, xingchang and then the same three with zhang. The initials
// follow the same order, repeats included.
void TestChineseConversions::allPinyinReadings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QString>("syllables");

    QTest::newRow("中国") << "中国" << 0 << "zg" << "zhongguo";
    QTest::newRow("行长") << "行长" << 0 << "hc hc xc hz hz xz"
                        << "hangchang hengchang xingchang hangzhang hengzhang xingzhang";
    QTest::newRow("empty") << "" << -1 << "" << "";
}

void TestChineseConversions::allPinyinReadings()
{
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(QString, initials);
    QFETCH(QString, syllables);
    // The old text must be gone in each row. Unlike readingsOfChar, a result of -1 for empty text
    // also clears both outputs.
    QString szInitials = QStringLiteral("old");
    QString szSyllables = QStringLiteral("old");
    QCOMPARE(::allPinyinReadings(text, szInitials, szSyllables), result);
    QCOMPARE(szInitials, initials);
    QCOMPARE(szSyllables, syllables);
}

void TestChineseConversions::allPinyinReadingsBounded()
{
    // Twenty polyphones would give millions of combinations.
    const QString szText(20, QChar(0x884C)); // 行
    QString szInitials;
    QString szSyllables;
    QCOMPARE(::allPinyinReadings(szText, szInitials, szSyllables), 0);
    // The count has to equal the limit exactly, so the list is cut there rather than given up.
    // With three readings at each of 20 places there are far more combinations than are kept.
    QCOMPARE(szSyllables.split(QLatin1Char(' ')).size(), kMaxPinyinCombinations);
    QCOMPARE(szInitials.split(QLatin1Char(' ')).size(), kMaxPinyinCombinations);
    // The combinations kept are the first ones, which start from the first reading at each place.
    QVERIFY(szSyllables.startsWith(QLatin1String("hanghang")));
}

// A known compound surname is split off only when something remains for the given name: 欧阳锋 gives
// 欧阳 and 锋, but 欧阳 alone gives 欧 and 阳. Four characters without a compound split two and two, five
// split one and four. A single character, or text with a Latin letter in it, goes whole into the
// given name.
void TestChineseConversions::splitChineseName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("givenName");

    QTest::newRow("compound") << "欧阳锋" << "欧阳" << "锋";
    QTest::newRow("compound four") << "东方不败" << "东方" << "不败";
    QTest::newRow("three") << "李小龙" << "李" << "小龙";
    QTest::newRow("four plain") << "陈李小明" << "陈李" << "小明";
    QTest::newRow("two") << "欧阳" << "欧" << "阳";
    QTest::newRow("one") << "王" << "" << "王";
    QTest::newRow("latin") << "王A明" << "" << "王A明";
    QTest::newRow("five") << "王小明明明" << "王" << "小明明明";
    QTest::newRow("empty") << "" << "" << "";
}

void TestChineseConversions::splitChineseName()
{
    QFETCH(QString, name);
    QFETCH(QString, surname);
    QFETCH(QString, givenName);
    // Both outputs must be overwritten even when the surname comes out empty, so leftovers from an
    // earlier call cannot show up in the result.
    QString szSurname = QStringLiteral("old");
    QString szGiven = QStringLiteral("old");
    ::splitChineseName(name, szSurname, szGiven);
    QCOMPARE(szSurname, surname);
    QCOMPARE(szGiven, givenName);
}

// The range includes both ends, 0x311A and 0xFA29, and the rows test one unit on either side of
// each. It starts at the bopomofo letters, which is why those get a pinyin reading above.
void TestChineseConversions::isChineseChar_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("expected");

    QTest::newRow("below") << 0x3119 << false;
    QTest::newRow("lowest") << 0x311A << true;
    QTest::newRow("han") << 0x4E2D << true;
    QTest::newRow("highest") << 0xFA29 << true;
    QTest::newRow("above") << 0xFA2A << false;
    QTest::newRow("latin") << int('a') << false;
}

void TestChineseConversions::isChineseChar()
{
    QFETCH(int, unit);
    QFETCH(bool, expected);
    QCOMPARE(::isChineseChar(char16_t(unit)), expected);
}

void TestChineseConversions::simplifiedTraditional_data()
{
    QTest::addColumn<QString>("simplified");
    QTest::addColumn<QString>("traditional");

    QTest::newRow("words") << "简体中文" << "簡體中文";
    QTest::newRow("file name") << "学习笔记_2024.txt" << "學習筆記_2024.txt";
    QTest::newRow("no han") << "abc 123" << "abc 123";
    QTest::newRow("empty") << "" << "";
}

void TestChineseConversions::simplifiedTraditional()
{
    // Without the dictionaries the expected forms cannot be produced, so a machine lacking them
    // reports a skip instead of a failure.
    if (!CSimplifiedTraditionalMap::instance().isLoaded())
        QSKIP("no character dictionaries installed");
    QFETCH(QString, simplified);
    QFETCH(QString, traditional);
    // Each row is checked in both directions, so it may only hold text that survives the round
    // trip.
    QCOMPARE(convertToTraditional(simplified), traditional);
    QCOMPARE(convertToSimplified(traditional), simplified);
}

void TestChineseConversions::simplifiedTraditionalKeepLength()
{
    // Every BMP unit, surrogates included, maps to exactly one unit.
    QString szAll;
    // The string holds 65,535 units, with unit n at index n - 1. The surrogates stand in rising
    // order, so 0xDBFF and 0xDC00 meet and form one valid pair; its two units must still come back
    // unchanged.
    for (int nUnit = 1; nUnit < 0x10000; ++nUnit)
        szAll += QChar(nUnit);
    const QString szTraditional = toTraditionalChinese(szAll);
    const QString szSimplified = toSimplifiedChinese(szAll);
    QCOMPARE(szTraditional.size(), szAll.size());
    QCOMPARE(szSimplified.size(), szAll.size());
    for (int i = 0; i < szAll.size(); ++i) {
        // Surrogates and ASCII must stay exactly as they are, which keeps emoji, digits, dots and
        // extensions in file names intact. For other units only the length is checked.
        if (szAll.at(i).isSurrogate() || szAll.at(i).unicode() < 0x80) {
            QCOMPARE(szTraditional.at(i), szAll.at(i));
            QCOMPARE(szSimplified.at(i), szAll.at(i));
        }
    }
    QVERIFY(toTraditionalChinese(QString()).isEmpty());
}

void TestChineseConversions::byPhrase_data()
{
    QTest::addColumn<bool>("toTraditional");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Where one character has several counterparts, the phrase decides. Traditional
    // forms are the library's standard ones, as for single characters (爲, 裏, 麪).
    QTest::newRow("头发") << true << "头发" << "頭髮";
    QTest::newRow("皇后") << true << "皇后" << "皇后";
    QTest::newRow("干杯") << true << "干杯" << "乾杯";
    QTest::newRow("面条") << true << "面条" << "麪條";
    QTest::newRow("phrase beside single characters") << true << "我的头发很长" << "我的頭髮很長";
    QTest::newRow("file name with latin and digits") << true << "IMG_2024头发与面条_v2(1).jpg"
                                                     << "IMG_2024頭髮與麪條_v2(1).jpg";
    QTest::newRow("emoji between phrases") << true << "干杯😀皇后" << "乾杯😀皇后";
    // Joined from parts because a string literal cannot hold a lone surrogate.
    QTest::newRow("lone surrogate between phrases") << true << QString("头发") + QChar(0xD800) + "面条"
                                                    << QString("頭髮") + QChar(0xD800) + "麪條";
    QTest::newRow("頭髮") << false << "頭髮" << "头发";
    QTest::newRow("乾杯") << false << "乾杯" << "干杯";
    // 麵 and 麪 both become 面, while 面条 becomes 麪條 on the way back, so these rows run in one
    // direction only.
    QTest::newRow("麵條") << false << "麵條" << "面条";
    QTest::newRow("麪條") << false << "麪條" << "面条";
    QTest::newRow("皇後 to 皇后") << false << "皇後" << "皇后";
    // 乾 becomes 干 in 乾杯 but stays in 乾隆, so a plain character table could not satisfy both rows.
    QTest::newRow("乾隆 keeps 乾") << false << "乾隆年間" << "乾隆年间";
    QTest::newRow("traditional file name") << false << "會議_2024頭髮.docx" << "会议_2024头发.docx";
    QTest::newRow("no han") << false << "abc-123_DEF.txt" << "abc-123_DEF.txt";
    // The library turns 二噁英 into 二𫫇英 and 䑽 into 𦪙, each a unit longer: those
    // go unit by unit through the character map, the phrases around them as phrases.
    QTest::newRow("二噁英, longer by phrase") << false << "二噁英" << "二恶英";
    QTest::newRow("二噁英 among phrases") << false << "頭髮二噁英麵條" << "头发二恶英面条";
    QTest::newRow("䑽, longer by phrase, before 头发") << true << "䑽头发" << "䑽頭髮";
    QTest::newRow("䑽 before 面条 and a name") << true << "A䑽面条B" << "A䑽麪條B";
    QTest::newRow("empty") << true << "" << "";
}

void TestChineseConversions::byPhrase()
{
    // Asks for the phrase dictionaries rather than the character map: single characters alone
    // cannot choose between the counterparts these rows expect.
    if (!CPhraseScriptConverter::instance().hasPhrases())
        QSKIP("no phrase dictionaries installed");
    QFETCH(bool, toTraditional);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(toTraditional ? convertToTraditional(text) : convertToSimplified(text), expected);
}

namespace {
// nLength random characters of the common Han block, from a generator seeded by nSeed.
QString randomHan(quint32 nSeed, int nLength)
{
    // A fixed seed gives the same text on each run, so a failure can be repeated.
    QRandomGenerator stRandom(nSeed);
    QString szText;
    szText.reserve(nLength);
    // The upper bound is exclusive, so units from 0x4E00 to 0x9FA4 are drawn.
    for (int i = 0; i < nLength; ++i)
        szText += QChar(char16_t(0x4E00 + stRandom.bounded(0x9FA5 - 0x4E00)));
    return szText;
}

// Runs fnWork(nThread) on nThreads threads at once and waits for them all.
// Standard threads: the thread checker sees their joins, not QThread::wait().
void onThreads(int nThreads, const std::function<void(int)> &fnWork)
{
    std::vector<std::thread> stThreads;
    for (int nThread = 0; nThread < nThreads; ++nThread)
        stThreads.emplace_back(fnWork, nThread);
    // The callers' lambdas capture local variables by reference, so no thread may outlive this
    // call. Destroying a thread that was not joined would also end the process.
    for (std::thread &stThread : stThreads)
        stThread.join();
}
} // namespace

void TestChineseConversions::byPhraseFromManyThreads()
{
    // The preview converts on the gathering worker while the window converts too.
    const QString szSimplified = QStringLiteral("IMG_头发与面条_干杯的皇后");
    // Taken before the threads start, so that they are measured against a result made without
    // competition.
    const QString szTraditional = convertToTraditional(szSimplified);
    // A QCOMPARE inside the lambda would only return from the lambda, not from the test, so the
    // threads count their mismatches and the slot checks the sum.
    QAtomicInt nWrong;
    onThreads(4, [&](int) {
        for (int i = 0; i < 2000; ++i) {
            if (convertToTraditional(szSimplified) != szTraditional || convertToSimplified(szTraditional) != szSimplified)
                nWrong.ref();
        }
    });
    QCOMPARE(nWrong.loadRelaxed(), 0);
}


// The last row needs a stretch bigger than one shard's share of the 256 KiB limit: 9000 units and
// their result take 36,000 bytes of text between them.
void TestChineseConversions::stretchCacheBound_data()
{
    QTest::addColumn<int>("length"); // units of each stretch
    QTest::addColumn<int>("threads");
    QTest::newRow("usual names, 2 threads") << 8 << 2;
    QTest::newRow("long names, 16 threads") << 85 << 16;
    QTest::newRow("too long for a share") << 9000 << 4;
}

void TestChineseConversions::stretchCacheBound()
{
    // Many threads keep more distinct stretches than fit, in both directions: the
    // bytes held never pass the limit, and each lookup still gives the result kept
    // for that very stretch and direction.
    QFETCH(int, length);
    QFETCH(int, threads);
    CStretchCache stCache(256 * 1024);
    QAtomicInt nOver;
    QAtomicInt nWrong;
    // The two directions give recognisably different results: one reverses the stretch, the other
    // puts U+3007 first, a unit randomHan never draws. An entry returned for the wrong direction
    // or stretch therefore shows up as a mismatch. The stretch must not be empty, since its first
    // unit is written.
    const auto fnConvert = [](CStretchCache::EmDirection emDirection, const QString &szStretch) {
        QString szResult = szStretch;
        if (emDirection == CStretchCache::ToTraditional)
            std::reverse(szResult.begin(), szResult.end());
        else
            szResult[0] = QChar(u'\u3007');
        return szResult;
    };
    onThreads(threads, [&](int nThread) {
        for (int i = 0; i < 1500; ++i) {
            // Every thread meets the stretches of the one before it too.
            const QString szStretch = randomHan(quint32((nThread + i % 2) % threads * 100000 + i), length);
            for (const auto emDirection : {CStretchCache::ToTraditional, CStretchCache::ToSimplified}) {
                QString szResult;
                // The result of keep() is used directly, so it has to be right even when the
                // stretch is too long to be stored.
                if (!stCache.find(emDirection, szStretch, szResult))
                    szResult = stCache.keep(emDirection, szStretch, fnConvert(emDirection, szStretch));
                if (szResult != fnConvert(emDirection, szStretch))
                    nWrong.ref();
                // Read while other threads are still adding, so the limit has to hold at each
                // moment and not only once the work is done.
                if (stCache.bytes() > stCache.byteLimit())
                    nOver.ref();
            }
        }
    });
    QCOMPARE(nWrong.loadRelaxed(), 0);
    QCOMPARE(nOver.loadRelaxed(), 0);
    QVERIFY(stCache.bytes() <= stCache.byteLimit());
    // Stretches too long for a shard's share are never kept; the others are.
    QCOMPARE(stCache.bytes() == 0, length == 9000);
    // A stretch that fits must be found right after it was kept, however full the run left the
    // cache. Only its presence is checked: seed 7 also came up during the run, so the stretch may
    // have been held already with another result.
    const QString szLast = randomHan(7, length);
    stCache.keep(CStretchCache::ToSimplified, szLast, szLast);
    QString szFound;
    QCOMPARE(stCache.find(CStretchCache::ToSimplified, szLast, szFound), length != 9000);
}

void TestChineseConversions::stretchCacheKeepsAWorkingSetWithinItsLimit()
{
    // The window's repeated previews find every stretch they converted before,
    // as long as all of them fit.
    CStretchCache stCache(8 * 1024 * 1024);
    QStringList stStretches;
    qint64 nBytes = 0;
    // Lengths run from 6 to 35 units and each result is one unit longer. That makes 335,600 bytes
    // of text in total, a small part of the 8 MiB limit.
    for (int i = 0; i < 4000; ++i) {
        stStretches << randomHan(quint32(i), 6 + i % 30);
        nBytes += CStretchCache::entryBytes(stStretches.last(), stStretches.last() + QLatin1Char('x'));
    }
    // Every shard's share holds what falls to it, with room to spare.
    QVERIFY(nBytes * 4 < stCache.byteLimit());
    for (const QString &szStretch : qAsConst(stStretches))
        stCache.keep(CStretchCache::ToTraditional, szStretch, szStretch + QLatin1Char('x'));
    // Exact equality shows that nothing was dropped and that the cache counts by entryBytes(). It
    // relies on the stretches being distinct, since a repeated one would be added twice to nBytes.
    QCOMPARE(stCache.bytes(), nBytes);
    int nFound = 0;
    for (const QString &szStretch : qAsConst(stStretches)) {
        QString szResult;
        // Adds one only when the stretch is found and carries its own result.
        nFound += stCache.find(CStretchCache::ToTraditional, szStretch, szResult) && szResult == szStretch + 'x';
    }
    QCOMPARE(nFound, stStretches.size());
    stCache.clear();
    QCOMPARE(stCache.bytes(), qint64(0));
}

void TestChineseConversions::phraseCacheBoundWithManyThreadsAndLongNames()
{
    // Long names converted on many threads at once, more than the kept stretches
    // may hold: the bytes they hold stay within the limit for all threads together,
    // and the phrases still convert as phrases.
    if (!CPhraseScriptConverter::instance().hasPhrases())
        QSKIP("no phrase dictionaries installed");
    // This cache belongs to the process and not to the test, so it may already hold stretches from
    // the slots before.
    const qint64 nLimit = CPhraseScriptConverter::kCacheByteLimit;
    const int nLength = 80;
    // The names are shared out among the threads, and the added one makes up for rounding down.
    // With a limit of 1 MiB and 400 bytes an entry, 5242 names would fill it twice, which gives
    // 655 + 1 for each of the 8 threads.
    const int nThreads = 8;
    // Enough distinct names to fill the limit twice over.
    const int nPerThread = int(2 * nLimit / CStretchCache::entryBytes(randomHan(0, nLength), randomHan(1, nLength)))
        / nThreads + 1;
    QAtomicInt nWrong;
    QAtomicInt nOver;
    onThreads(nThreads, [&](int nThread) {
        for (int i = 0; i < nPerThread; ++i) {
            // Each thread draws from its own run of seeds: with 656 names a thread, thread 1
            // starts at 656, where thread 0 stopped. No seed is used twice, so the cache keeps
            // meeting new names.
            const QString szName = randomHan(quint32(nThread * nPerThread + i), nLength);
            // Random characters have no expected text to compare with, so only the rule that
            // conversion keeps the length is checked.
            if (convertToTraditional(szName).size() != szName.size())
                nWrong.ref();
            // Starts at i = 0, so each thread makes this check at least once. The second phrase
            // includes 二噁英, which takes the way through the character map.
            if (i % 64 == 0) {
                if (convertToTraditional(QStringLiteral("IMG_头发与面条")) != QStringLiteral("IMG_頭髮與麪條")
                    || convertToSimplified(QStringLiteral("頭髮二噁英麵條")) != QStringLiteral("头发二恶英面条"))
                    nWrong.ref();
                if (CPhraseScriptConverter::cachedBytes() > nLimit)
                    nOver.ref();
            }
        }
    });
    QCOMPARE(nWrong.loadRelaxed(), 0);
    QCOMPARE(nOver.loadRelaxed(), 0);
    QVERIFY(CPhraseScriptConverter::cachedBytes() <= nLimit);
    // An empty cache would pass the limit checks too, so this makes sure that something was really
    // kept.
    QVERIFY(CPhraseScriptConverter::cachedBytes() > 0);
}

// Runs with a core application only, so the tests need no display.
QTEST_GUILESS_MAIN(TestChineseConversions)
#include "tst_chineseconversions.moc"
