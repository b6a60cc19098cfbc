// Rename preview speed: computeNewName over 100,000 Chinese file names with a heavy
// rule set on one core, and pinyin conversion through the lookup index against
// the plain first-match scans of the tables; then the preview with the name
// converted from simplified to traditional characters by phrase.
//   bench_preview [entries]
// Last line: preview_names_per_s=N pinyin_index_speedup=S traditional_names_per_s=T
//            traditional_first_pass_names_per_s=F

#include "ChineseConversions.h"
#include "FileInfo.h"
#include "NewName.h"
#include "OperParamStore.h"
#include "PinyinTables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QVector>
#include <algorithm>
#include <cstdio>

namespace {

QVector<FileInfo> makeEntries(int nCount)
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
        const int nLength = 4 + int(stRandom.bounded(9));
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
    double dFirstSeconds = 0;
    const double dTraditionalSeconds = bestPreviewSeconds(stEntries, nChecksum, &dFirstSeconds);
    const double dTraditionalPerSecond = nCount / dTraditionalSeconds;
    const double dFirstPerSecond = nCount / dFirstSeconds;
    std::printf("traditional: %s, %d names, first pass %.3f s (%.0f names/s), best %.3f s (%.0f names/s)\n",
                qPrintable(szTraditionalExample), nCount, dFirstSeconds, dFirstPerSecond, dTraditionalSeconds,
                dTraditionalPerSecond);
    std::printf("preview_names_per_s=%.0f pinyin_index_speedup=%.0f traditional_names_per_s=%.0f "
                "traditional_first_pass_names_per_s=%.0f\n",
                dNamesPerSecond, dSpeedup, dTraditionalPerSecond, dFirstPerSecond);
    return nMismatches == 0 ? 0 : 1;
}
