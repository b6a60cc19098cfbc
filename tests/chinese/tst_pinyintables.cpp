/*
 * Checks the pinyin tables of syllables, surnames and polyphone readings against fixed counts,
 * chosen rows and one another. An index from unit to syllable rows, rebuilt by the tests that need
 * it, ties two of them together: a character filed under several syllables must have a default
 * reading, and that reading must be one of those syllables. Surname readings are held against
 * textToPinyin, apart from a set of exceptions. The slots share only constant data, so they do not
 * depend on the order they run in. The test data counts rows from 1, the table indexes from 0.
 */
#include "ChineseConversions.h"
#include "PinyinTables.h"

#include <QHash>
#include <QSet>
#include <QtTest>
#include <iterator>

namespace {

// Row sizes the tables were designed with, in row order; the generated rows may differ
// (the test reports by how much).
const char *const kReferenceRowSizes[] = {
    "a 9, ao 64, ang 10, ai 74, an 59",
    "bai 31, ba 64, ban 48, bang 35, bao 72, ben 21, bei 62, beng 30, bi 169, bian 66, biao 53, bie 17, bin 43, bing 51, bo 111, bu 50",
    "ca 8, cai 26, can 41, cang 23, cao 24, ce 28, cen 7, ceng 8, cha 51, chai 20, chan 99, chang 68, che 28, chao 39, chen 70, cheng 95, chi 118, chong 36, chou 59, chua 1, chu 86, chuan 30, chuang 24, chuai 9, chui 21, chun 44, cong 62, ci 62, chuo 29, cu 33, cou 6, cun 16, cuan 20, cui 47, cuo 35",
    "da 54, dang 53, dan 96, dai 54, de 14, dao 57, dei 2, deng 27, den 2, dia 1, di 129, die 57, diao 51, dian 59, diu 5, ding 42, du 68, dou 44, dong 53, dui 34, duan 25, duo 70, dun 38",
    "e 123, en 6, ei 2, eng 2, er 56",
    "fa 39, fang 38, fan 83, feng 76, fen 75, fei 75, fou 9, fo 4, fu 228",
    "ga 20, gai 39, gang 38, gan 64, gao 50, gei 2, ge 84, geng 34, gen 9, gu 102, gou 52, gong 50, guai 11, gua 32, guan 67, gui 102, guang 28, gun 20, guo 59",
    "han 91, hai 22, ha 14, hao 62, hang 25, hen 9, hei 5, he 107, hong 85, heng 23, hu 136, hua 61, huan 91, huai 17, hou 36, hun 38, huang 73, huo 71, hui 153",
    "ji 305, jiang 65, jie 144, jiao 129, jian 221, jia 90, jiu 66, ju 169, jiong 31, jing 111, jin 98, jun 64, juan 51, jue 103",
    "ka 17, kai 35, ken 15, kao 19, kan 34, ke 84, kang 27, kua 13, ku 31, kou 25, kong 15, keng 16, kuan 13, kuai 30, kui 76, kuang 56, kun 47, kuo 21",
    "lan 80, la 42, lai 49, lang 41, lao 58, leng 13, le 25, li 247, lei 73, lia 1, lian 95, liang 46, liao 62, lie 39, lin 76, liu 83, ling 91, long 67, lou 45, lu 160, lv 57, luan 33, lue 5, lve 4, lun 36, luo 71",
    "m 3, mai 24, ma 46, man 48, mang 38, mao 63, mei 77, me 9, men 24, meng 56, mi 97, mian 48, miao 27, min 59, mie 23, ming 30, miu 3, mo 94, mou 17, mu 55",
    "na 35, nai 23, nan 27, nao 38, nang 14, ne 12, nei 14, nen 3, neng 1, ng 2, ni 75, nian 36, niang 6, niao 14, nie 56, nin 4, ning 33, niu 16, nou 8, nong 28, nu 15, nv 9, nuan 5, nun 1, nve 2, nuo 25",
    "ou 30, o 14",
    "pa 24, pai 20, pan 50, pang 30, pao 31, pei 33, pen 11, pi 118, peng 66, pian 30, piao 34, pie 10, ping 49, pin 29, po 48, pou 13, pu 62",
    "qi 211, qia 19, qian 146, qing 68, qie 31, qin 79, qiao 85, qiang 65, qiu 91, qu 111, que 35, qiong 35, quan 74, qun 11",
    "rao 15, rang 20, ran 21, re 5, reng 7, ren 56, rong 51, ri 21, rou 27, ru 48, rui 22, ruan 17, run 7, ruo 19",
    "sang 12, san 25, sai 17, sa 26, sao 25, seng 2, sen 4, se 35, sha 51, shai 9, shang 36, shan 94, she 49, shao 37, shei 1, shen 100, shou 26, shi 184, sheng 57, shu 107, shua 4, shuang 23, shuan 6, shuai 8, shui 15, shun 11, song 42, shuo 19, si 104, sou 36, su 70, suan 9, sui 63, sun 23, suo 42",
    "ta 62, tan 74, tai 44, tao 53, tang 71, te 11, teng 24, tiao 47, tian 56, ti 89, tie 17, tou 17, tu 67, tong 67, ting 53, tuan 26, tun 27, tui 30, tuo 85",
    "wa 38, wai 8, wei 197, wang 40, wen 73, wan 82, weng 21, wo 44, wu 155",
    "xi 265, xia 69, xian 197, xiang 77, xiao 111, xing 64, xin 48, xie 129, xiong 27, xu 127, xiu 53, xue 43, xuan 89, xun 93",
    "ya 86, yan 237, yao 121, yang 89, ye 85, yi 370, yin 137, ying 138, yo 5, yong 69, you 110, yue 57, yuan 113, yu 292, yun 94",
    "za 24, zan 47, zao 35, zang 23, zai 24, ze 49, zeng 23, zen 3, zei 7, zha 66, zhai 23, zhan 75, zhao 47, zhang 49, zhe 57, zhei 1, zhong 61, zheng 63, zhi 248, zhou 83, zhua 8, zhu 142, zhen 102, zhuai 3, zhui 30, zhuang 26, zhuan 45, zhun 16, zhuo 72, zou 24, zong 66, zi 107, zu 31, zun 16, zui 31, zuan 16, zuo 33"
};

QString unitsOf(const char16_t *lpUnits)
{
    // No length is passed, so the text is read up to its terminating zero unit.
    return QString::fromUtf16(lpUnits);
}

// Accepts only the letters a to z, so a tone digit, a tone mark, a capital or a space fails; ü has
// to be spelled v, as in "lv" and "nve".
bool isToneless(const char *lpText)
{
    // Without this an empty reading would skip the loop and pass.
    if (!*lpText)
        return false;
    for (; *lpText; ++lpText) {
        if (*lpText < 'a' || *lpText > 'z')
            return false;
    }
    return true;
}

// Syllable rows holding each unit, in row order.
QHash<char16_t, QList<int>> rowsByUnit()
{
    // Keys are single UTF-16 units and the row numbers count from 0. A unit standing twice in one
    // row would get that row twice and look like a polyphone; syllableRows() checks that no row
    // repeats a unit.
    QHash<char16_t, QList<int>> stRows;
    for (int nRow = 0; nRow < kPinyinSyllableRowCount; ++nRow) {
        for (const char16_t *lpUnit = PinyinSyllableTable[nRow].characters; *lpUnit; ++lpUnit)
            stRows[*lpUnit].append(nRow);
    }
    return stRows;
}

} // namespace

// Qt Test runs fixedRows() and polyphoneRows() once for each row their _data slot adds. A failed
// check leaves the slot at once, so the first bad table row hides those after it.
class TestPinyinTables : public QObject
{
    Q_OBJECT

private slots:
    void sizes();
    void syllableRows();
    void unitsInRange();
    void multiRowUnitsArePolyphones();
    void fixedRows_data();
    void fixedRows();
    void polyphoneRows_data();
    void polyphoneRows();
    void surnameReadings();
    void rowSizesAgainstReference();
};

void TestPinyinTables::sizes()
{
    // The counts are pinned because other slots address rows by number: a row added or removed
    // shifts those after it, and their numbers here must move too.
    QCOMPARE(int(std::size(PinyinSyllableTable)), 411);
    QCOMPARE(int(std::size(SurnameReadingTable)), 554);
    QCOMPARE(int(std::size(PolyphoneReadingTable)), 708);
}

void TestPinyinTables::syllableRows()
{
    // The initials a syllable can start with; i, u and v are left out because no pinyin syllable
    // begins with them.
    const QByteArray szInitialOrder("abcdefghjklmnopqrstwxyz");
    QSet<QByteArray> stSeen;
    // Only moves forward through the initials and is not reset per row. If an "a" row came after a
    // "b" row, the search would start at b, run off the end and fail the check below, so the rows
    // of one initial must stand together.
    int nGroup = 0;
    for (const PinyinSyllableRow &stRow : PinyinSyllableTable) {
        QVERIFY2(isToneless(stRow.syllable), stRow.syllable);
        QCOMPARE(stRow.initial, stRow.syllable[0]);
        QVERIFY2(!stSeen.contains(stRow.syllable), stRow.syllable);
        stSeen.insert(stRow.syllable);
        // Groups by initial, in alphabetical order.
        while (nGroup < szInitialOrder.size() && szInitialOrder.at(nGroup) != stRow.initial)
            ++nGroup;
        QVERIFY2(nGroup < szInitialOrder.size(), stRow.syllable);
        const QString szUnits = unitsOf(stRow.characters);
        // A set drops repeats, so equal sizes mean that no unit stands twice in the row.
        QCOMPARE(QSet<QChar>(szUnits.begin(), szUnits.end()).size(), szUnits.size());
    }
}

void TestPinyinTables::unitsInRange()
{
    // Walking the index instead of the table checks a unit once, however many rows hold it; a
    // failure prints its code in hex.
    const QHash<char16_t, QList<int>> stRows = rowsByUnit();
    for (auto it = stRows.begin(); it != stRows.end(); ++it)
        QVERIFY2(isChineseChar(it.key()), qPrintable(QString::number(it.key(), 16)));
    QVERIFY(!stRows.contains(0x5159)); // 兙
    // Comparing the whole list proves that the unit is in this row and in no other. The index 359
    // is row 360 when counted from 1.
    QCOMPARE(stRows.value(0x311A), QList<int>{359}); // ya
    QCOMPARE(stRows.value(0x311D), QList<int>{363}); // ye
    QCOMPARE(PinyinSyllableTable[359].syllable, "ya");
    QCOMPARE(PinyinSyllableTable[363].syllable, "ye");
}

void TestPinyinTables::multiRowUnitsArePolyphones()
{
    // Compares two sets built independently: the units the polyphone table lists and those the
    // syllable table files under more than one row.
    const QHash<char16_t, QList<int>> stRows = rowsByUnit();
    QSet<char16_t> stPolyphones;
    for (const PolyphoneReadingRow &stRow : PolyphoneReadingTable) {
        stPolyphones.insert(stRow.character);
        QVERIFY(isToneless(stRow.reading));
        // The default reading is one of the rows holding the unit.
        bool blFound = false;
        // A unit absent from the syllable table yields an empty list, so blFound stays false and
        // the check fails.
        for (const int nRow : stRows.value(stRow.character))
            blFound = blFound || qstrcmp(PinyinSyllableTable[nRow].syllable, stRow.reading) == 0;
        QVERIFY2(blFound, qPrintable(QString(QChar(stRow.character)) + QLatin1Char(' ') + stRow.reading));
    }
    // Two fewer than the 708 rows, because 鎺 (rows 29 and 32) and 叭 (rows 31 and 35) are listed
    // twice.
    QCOMPARE(stPolyphones.size(), 706);
    QSet<char16_t> stMultiRow;
    for (auto it = stRows.begin(); it != stRows.end(); ++it) {
        if (it.value().size() > 1)
            stMultiRow.insert(it.key());
    }
    // Works both ways: a unit added to a second syllable row needs a polyphone row, and a
    // polyphone row needs a unit held by at least two syllable rows.
    QCOMPARE(stMultiRow, stPolyphones);
}

void TestPinyinTables::fixedRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("syllable");
    QTest::addColumn<QString>("units");

    // Rows count from 1, so {63, "dei"} is checked at index 62. The order of the units does not
    // matter, as the test sorts them.
    const struct { int nRow; const char *lpSyllable; const char *lpUnits; } stRows[] = {
        {1, "a", "吖阿呵啊腌锕錒嗄厑"}, {41, "chua", "欻"}, {63, "dei", "嘚得"}, {65, "den", "扥扽"},
        {66, "dia", "嗲"}, {82, "ei", "欸誒"}, {83, "eng", "鞥椧"}, {99, "gei", "给給"},
        {173, "lia", "俩"}, {186, "lue", "寽畧稤鋝鋢"}, {187, "lve", "掠略锊圙"}, {190, "m", "呒呣姆"},
        {206, "miu", "谬缪謬"}, {217, "nen", "恁嫩嫰"}, {218, "neng", "能"}, {219, "ng", "嗯唔"},
        {233, "nun", "黁"}, {234, "nve", "疟虐"}, {288, "seng", "僧鬙"}, {297, "shei", "谁"},
        {382, "zen", "怎谮譖"}, {390, "zhei", "这"}, {398, "zhuai", "拽转跩"},
    };
    for (const auto &stRow : stRows) {
        QTest::newRow(stRow.lpSyllable) << stRow.nRow << QString::fromLatin1(stRow.lpSyllable)
                                        << QString::fromUtf8(stRow.lpUnits);
    }
}

void TestPinyinTables::fixedRows()
{
    QFETCH(int, row);
    QFETCH(QString, syllable);
    QFETCH(QString, units);
    const PinyinSyllableRow &stRow = PinyinSyllableTable[row - 1];
    QCOMPARE(QString::fromLatin1(stRow.syllable), syllable);
    QString szActual = unitsOf(stRow.characters);
    // Both sides are sorted, so only the content counts; a missing, extra or repeated unit still
    // makes them differ.
    std::sort(szActual.begin(), szActual.end());
    std::sort(units.begin(), units.end());
    QCOMPARE(szActual, units);
}

void TestPinyinTables::polyphoneRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("reading");

    // 厑 also stands in the "a" row of fixedRows_data(), while its default reading is "e".
    QTest::newRow("first") << 1 << "厑" << "e";
    QTest::newRow("鎺 first") << 29 << "鎺" << "ha";
    QTest::newRow("叭 first") << 31 << "叭" << "ba";
    // The same character as row 29 with another reading, so the row number decides which one is
    // meant.
    QTest::newRow("鎺 second") << 32 << "鎺" << "ba";
    QTest::newRow("叭 second") << 35 << "叭" << "ba";
    QTest::newRow("錞") << 160 << "錞" << "chun";
    QTest::newRow("private use") << 694 << "\ue83d" << "pa";
    QTest::newRow("compatibility") << 700 << "\ufa0d" << "gu";
    QTest::newRow("last") << 708 << "琢" << "zhuo";
}

void TestPinyinTables::polyphoneRows()
{
    QFETCH(int, row);
    QFETCH(QString, character);
    QFETCH(QString, reading);
    const PolyphoneReadingRow &stRow = PolyphoneReadingTable[row - 1];
    QCOMPARE(QString(QChar(stRow.character)), character);
    QCOMPARE(QString::fromLatin1(stRow.reading), reading);
}

void TestPinyinTables::surnameReadings()
{
    // Rows read otherwise than character by character.
    const QSet<int> stSpecial{11, 172, 174, 182, 226, 242, 246, 286, 292, 349, 375, 386, 389, 398,
                              410, 419, 420, 422, 427, 436, 439, 445, 491, 506, 507, 508, 509, 510,
                              511, 512, 513, 515, 524, 525, 526, 532, 533, 539, 545, 547, 551, 554};
    int nTwoUnit = 0;
    for (int nRow = 1; nRow <= kSurnameReadingRowCount; ++nRow) {
        const SurnameReadingRow &stRow = SurnameReadingTable[nRow - 1];
        const QString szSurname = unitsOf(stRow.surname);
        QVERIFY(szSurname.size() == 1 || szSurname.size() == 2);
        // Adds 1 for a two-unit surname and 0 otherwise; 62 of them leave 492 surnames of one
        // unit.
        nTwoUnit += szSurname.size() == 2;
        QVERIFY2(isToneless(stRow.reading), qPrintable(szSurname));
        // stSpecial counts from 1 like nRow, so its 398 is index 397 and not the 后 at index 398
        // below.
        if (!stSpecial.contains(nRow))
            QCOMPARE(QString::fromLatin1(stRow.reading), textToPinyin(szSurname, false));
    }
    QCOMPARE(nTwoUnit, 62);
    // 郁 and 后 each occur twice, at rows 181 and 284 and at rows 399 and 481. None of these is in
    // stSpecial, so both rows of a pair must have the reading textToPinyin gives.
    QCOMPARE(unitsOf(SurnameReadingTable[180].surname), QStringLiteral("郁"));
    QCOMPARE(unitsOf(SurnameReadingTable[283].surname), QStringLiteral("郁"));
    QCOMPARE(unitsOf(SurnameReadingTable[398].surname), QStringLiteral("后"));
    QCOMPARE(unitsOf(SurnameReadingTable[480].surname), QStringLiteral("后"));
}

void TestPinyinTables::rowSizesAgainstReference()
{
    QHash<QByteArray, int> stReference;
    int nReferenceTotal = 0;
    for (const char *lpGroup : kReferenceRowSizes) {
        for (const QByteArray &szItem : QByteArray(lpGroup).split(',')) {
            // " ao 64" is trimmed and split into "ao" and "64". Exactly one space must part them:
            // a second one would leave part 1 empty, which reads as 0.
            const QList<QByteArray> stParts = szItem.trimmed().split(' ');
            stReference.insert(stParts.at(0), stParts.at(1).toInt());
            nReferenceTotal += stParts.at(1).toInt();
        }
    }
    // Inserting a syllable again replaces its entry, so one listed twice shows up here as a size
    // too small.
    QCOMPARE(stReference.size(), kPinyinSyllableRowCount);
    int nTotal = 0;
    int nDistance = 0;
    int nRowsOff = 0;
    for (const PinyinSyllableRow &stRow : PinyinSyllableTable) {
        QVERIFY(stReference.contains(stRow.syllable));
        const int nSize = unitsOf(stRow.characters).size();
        // Absolute differences do not cancel out: one row 3 units larger and another 3 smaller
        // give equal totals, but a distance of 6 over 2 rows.
        const int nDiff = std::abs(nSize - stReference.value(stRow.syllable));
        nTotal += nSize;
        nDistance += nDiff;
        nRowsOff += nDiff != 0;
    }
    // Printed for information only; a row size that differs from the reference does not fail the
    // test.
    qInfo("units %d (reference %d); %d rows differ in size, by %d units in all", nTotal,
          nReferenceTotal, nRowsOff, nDistance);
}

// The guiless main creates a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPinyinTables)
#include "tst_pinyintables.moc"
