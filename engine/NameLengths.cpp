/*
 * Keeps two separate maxima, of name and of pinyin length, each with the path that set it; the
 * strict comparisons let the first of equally long entries keep its place.
 */
#include "NameLengths.h"

#include "OperParamStore.h"

const QString &measuredName(const FileInfo &stInfo)
{
    return stInfo.isDir ? stInfo.fileName : stInfo.completeBaseName;
}

void noteNameLengths(OperParam &stRec, const FileInfo &stInfo, const QString &szPinyin)
{
    const int nLength = measuredName(stInfo).size();
    if (nLength > stRec.longestNameLength) {
        stRec.longestNameLength = nLength;
        stRec.longestNamePath = stInfo.absoluteFilePath;
    }
    if (szPinyin.size() > stRec.longestPinyinLength) {
        stRec.longestPinyinLength = szPinyin.size();
        stRec.longestPinyinPath = stInfo.absoluteFilePath;
    }
}
