/*
 * Fills a folder with numbered empty files, the same names on each call, making each month folder
 * just before its first file.
 */
#include "GatherTree.h"

#include <QDir>
#include <QFile>
#include <QStringList>

bool makeGatherTree(const QString &szRoot, int nFiles)
{
    const QStringList stWords = {QStringLiteral("会议记录"), QStringLiteral("照片"), QStringLiteral("report"),
                                 QStringLiteral("合同_final"), QStringLiteral("IMG")};
    const QStringList stExts = {"jpg", "docx", "txt", "pdf", "tar.gz"};
    const int nPerDir = 500;
    for (int i = 0; i < nFiles; ++i) {
        // File 7250 falls in folder 14, which becomes 年1/月4.
        const int nDir = i / nPerDir;
        const QString szDir = QString("%1/年%2/月%3").arg(szRoot).arg(nDir / 10).arg(nDir % 10);
        if (i % nPerDir == 0 && !QDir().mkpath(szDir))
            return false;
        // Both lists have five entries, so a word always comes with the same extension.
        QFile file(QString("%1/%2 %3.%4").arg(szDir, stWords.at(i % stWords.size())).arg(i).arg(stExts.at(i % 5)));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}
