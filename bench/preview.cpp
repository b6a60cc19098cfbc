// Rename preview speed: computeNewName over 100,000 Chinese file names with a heavy
// rule set on one core, and pinyin conversion through the lookup index against
// the plain first-match scans of the tables; then the preview with the name
// converted from simplified to traditional characters by phrase, for usual names
// and for long ones (up to the 255 bytes a name may take), the long ones also
// converted on three threads at once as the window and its workers do. The peaks
// are the most the process's resident size grew over what it held before the
// phrase passes began (the converted stretches kept for all threads together).
//   bench_preview [entries]
// Last line: preview_names_per_s=N pinyin_index_speedup=S traditional_names_per_s=T
//            traditional_first_pass_names_per_s=F traditional_long_names_per_s=L
//            traditional_long_first_pass_names_per_s=LF phrase_peak_mb=P phrase_long_peak_mb=LP

#include "ChineseConversions.h"
#include "FileInfo.h"
#include "NewName.h"
#include "OperParamStore.h"
#include "support/PeakMemory.h"
#include "PinyinTables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <QVector>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// nCount names of nShortest to nShortest + nSpread - 1 Chinese characters, with a
// year; a third of them begin with "IMG_".
QVector<FileInfo> makeEntries(int nCount, int nShortest = 4, int nSpread = 9)
{
    const QString szChars = QStringLiteral(
        "张王李赵刘陈杨黄周吴会议记录年度总结报告合同发票照片视频行长银行重庆长沙单据"
        "项目计划方案设计说明书第章节课程作业答案旅行风景家庭聚会毕业典礼朝阳音乐");
    const char *const lpExtensions[] = {"jpg", "docx", "txt", "pdf", "mp4", "xlsx"};
    QRandomGenerator stRandom(20240305);
    QVector<FileInfo> stEntries;
    stEntries.reserve(nCount);
    for (int i = 0; i < nCount; ++i) {
        QString szBase;
        if (i % 3 == 0)
            szBase = QStringLiteral("IMG_");
        const int nLength = nShortest + int(stRandom.bounded(nSpread));
        for (int j = 0; j < nLength; ++j)
            szBase += szChars.at(int(stRandom.bounded(szChars.size())));
        szBase += QString::number(2000 + i % 25);
        FileInfo stInfo;
        stInfo.completeBaseName = szBase;
        stInfo.suffix = QLatin1String(lpExtensions[i % 6]);
        stInfo.fileName = szBase + QLatin1Char('.') + stInfo.suffix;
        stEntries.append(stInfo);
    }
    return stEntries;
}

void setHeavyRules()
{
    operParamStore().businessType = BusinessRenameFile;
    OperParam &r = renameFileParam();
    r.ruleFlags = EmRuleFlag::NameRule | EmRuleFlag::NameNumbering | EmRuleFlag::ExtRule;
    r.name.ruleKind = EmRuleKind::Insert;
    r.name.posMode = EmPosMode::AtIndex;
    r.name.posIndex = 2;
    r.name.insertText = QStringLiteral("备份-");
    r.name.options = EmTextOption::Case | EmTextOption::Chinese;
    r.name.chineseMode = EmChineseMode::Pinyin;
    r.name.caseMode = EmCaseMode::WordsUpper;
    r.name.numType = EmNumType::Decimal;
    r.name.numPlacement = EmNumPlacement::Add;
    r.name.numPos = EmNumPos::After;
    r.name.numWidth = 5;
    r.name.numStart = 1;
    r.name.numStep = 1;
    r.name.numCurrent = kNoNumber;
    r.ext.ruleKind = EmRuleKind::FindReplace;
    r.ext.findText = QStringLiteral("x");
    r.ext.newText = QStringLiteral("");
    r.ext.options = EmTextOption::Case;
    r.ext.caseMode = EmCaseMode::AllUpper;
}

// The tables read as plain first-match scans, row by row, as the lookup index replaces them.
QString scanCharToPinyin(char16_t nUnit)
{
    for (const PolyphoneReadingRow &stRow : PolyphoneReadingTable) {
        if (stRow.character == nUnit)
            return QString::fromLatin1(stRow.reading);
    }
    if (isChineseChar(nUnit)) {
        for (const PinyinSyllableRow &stRow : PinyinSyllableTable) {
            for (const char16_t *lpUnit = stRow.characters; *lpUnit; ++lpUnit) {
                if (*lpUnit == nUnit)
                    return QString::fromLatin1(stRow.syllable);
            }
        }
    }
    return QString(QChar(nUnit));
}

QString scanTextToPinyin(const QString &szText)
{
    QString szResult;
    for (const QChar ch : szText)
        szResult += scanCharToPinyin(ch.unicode());
    return szResult;
}

// Best of three preview passes over every entry, in seconds; the first one's in
// lpFirstSeconds when given (the window's later passes find the converted names kept).
double bestPreviewSeconds(const QVector<FileInfo> &stEntries, qint64 &nChecksum, double *lpFirstSeconds = nullptr)
{
    OperParam &r = renameFileParam();
    double dBestSeconds = 1e9;
    for (int nPass = 0; nPass < 3; ++nPass) {
        r.name.numCurrent = kNoNumber;
        QElapsedTimer stTimer;
        stTimer.start();
        for (const FileInfo &stInfo : stEntries) {
            const NewNameResult stNew = computeNewName(stInfo);
            if (stNew.nameNumberUsed)
                r.name.numCurrent = stNew.nameNumber;
            nChecksum += stNew.name.size();
        }
        const double dSeconds = stTimer.nsecsElapsed() / 1e9;
        if (nPass == 0 && lpFirstSeconds)
            *lpFirstSeconds = dSeconds;
        dBestSeconds = std::min(dBestSeconds, dSeconds);
    }
    r.name.numCurrent = kNoNumber;
    return dBestSeconds;
}

struct PhrasePasses
{
    double firstSeconds = 0;
    double bestSeconds = 0;
    double peakGrowthMb = 0; // over the resident size before the passes
    double peakMb = 0;
};

// The preview with traditional characters over stEntries, then each name converted
// on three threads at once, measuring the peak of the resident size meanwhile.
PhrasePasses traditionalPasses(const QVector<FileInfo> &stEntries, qint64 &nChecksum)
{
    PhrasePasses stPasses;
    restartPeak();
    const double dBaseMb = residentMb();
    stPasses.bestSeconds = bestPreviewSeconds(stEntries, nChecksum, &stPasses.firstSeconds);
    std::vector<std::unique_ptr<QThread>> stThreads;
    for (int nThread = 0; nThread < 3; ++nThread) {
        stThreads.emplace_back(QThread::create([&stEntries]() {
            for (const FileInfo &stInfo : stEntries)
                convertToTraditional(stInfo.completeBaseName);
        }));
        stThreads.back()->start();
    }
    for (const std::unique_ptr<QThread> &stThread : stThreads)
        stThread->wait();
    stPasses.peakMb = peakMb();
    stPasses.peakGrowthMb = stPasses.peakMb - dBaseMb;
    return stPasses;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int nCount = argc > 1 ? std::max(10, atoi(argv[1])) : 100000;
    const QVector<FileInfo> stEntries = makeEntries(nCount);
    setHeavyRules();
    OperParam &r = renameFileParam();

    // Preview: the caller storing each number back as the gatherer does.
    qint64 nChecksum = 0;
    const double dBestSeconds = bestPreviewSeconds(stEntries, nChecksum);
    const double dNamesPerSecond = nCount / dBestSeconds;
    std::printf("example: %s -> %s\n", qPrintable(stEntries.first().fileName),
                qPrintable(computeNewName(stEntries.first()).name));
    std::printf("preview: %d names in %.3f s, %.0f names/s (checksum %lld)\n", nCount, dBestSeconds,
                dNamesPerSecond, static_cast<long long>(nChecksum));

    // Pinyin: the index over every name, the scans over a sample (they are far slower).
    QElapsedTimer stTimer;
    stTimer.start();
    qint64 nIndexUnits = 0;
    for (const FileInfo &stInfo : stEntries)
        nIndexUnits += convertToPinyin(stInfo.completeBaseName, false).size();
    const double dIndexPerName = stTimer.nsecsElapsed() / 1e9 / nCount;

    const int nSample = std::min(nCount, 2000);
    stTimer.restart();
    int nMismatches = 0;
    for (int i = 0; i < nSample; ++i) {
        const QString &szBase = stEntries.at(i).completeBaseName;
        nMismatches += scanTextToPinyin(szBase) != convertToPinyin(szBase, false);
    }
    const double dScanPerName = stTimer.nsecsElapsed() / 1e9 / nSample;
    const double dSpeedup = dScanPerName / dIndexPerName;
    std::printf("pinyin: index %.0f ns/name over %d names (%lld units), scans %.0f ns/name over %d, "
                "%d mismatches\n",
                dIndexPerName * 1e9, nCount, static_cast<long long>(nIndexUnits), dScanPerName * 1e9,
                nSample, nMismatches);

    // The same rules with the name turned into traditional characters in place of pinyin.
    r.name.chineseMode = EmChineseMode::Traditional;
    const QString szTraditionalExample = computeNewName(stEntries.first()).name;
    const PhrasePasses stUsual = traditionalPasses(stEntries, nChecksum);
    const double dTraditionalPerSecond = nCount / stUsual.bestSeconds;
    const double dFirstPerSecond = nCount / stUsual.firstSeconds;
    std::printf("traditional: %s, %d names, first pass %.3f s (%.0f names/s), best %.3f s (%.0f names/s)\n",
                qPrintable(szTraditionalExample), nCount, stUsual.firstSeconds, dFirstPerSecond,
                stUsual.bestSeconds, dTraditionalPerSecond);
    std::printf("traditional peak: %.0f MB resident, %.0f MB above the start of the passes\n", stUsual.peakMb,
                stUsual.peakGrowthMb);

    // Names as long as a name may be: 255 bytes hold 85 Chinese characters.
    const QVector<FileInfo> stLongEntries = makeEntries(nCount, 66, 13);
    const PhrasePasses stLong = traditionalPasses(stLongEntries, nChecksum);
    const double dLongPerSecond = nCount / stLong.bestSeconds;
    const double dLongFirstPerSecond = nCount / stLong.firstSeconds;
    std::printf("traditional, long names: %d names, first pass %.3f s (%.0f names/s), best %.3f s (%.0f names/s)\n",
                nCount, stLong.firstSeconds, dLongFirstPerSecond, stLong.bestSeconds, dLongPerSecond);
    std::printf("traditional peak, long names: %.0f MB resident, %.0f MB above the start of the passes\n",
                stLong.peakMb, stLong.peakGrowthMb);
    std::printf("preview_names_per_s=%.0f pinyin_index_speedup=%.0f traditional_names_per_s=%.0f "
                "traditional_first_pass_names_per_s=%.0f traditional_long_names_per_s=%.0f "
                "traditional_long_first_pass_names_per_s=%.0f phrase_peak_mb=%.0f phrase_long_peak_mb=%.0f\n",
                dNamesPerSecond, dSpeedup, dTraditionalPerSecond, dFirstPerSecond, dLongPerSecond,
                dLongFirstPerSecond, stUsual.peakGrowthMb, stLong.peakGrowthMb);
    return nMismatches == 0 ? 0 : 1;
}
