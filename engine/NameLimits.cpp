#include "NameLimits.h"

#include "FileNames.h"
#include "IVolumeInfo.h"
#include "WinError.h"
#include "platform/filesystem/PathLimits.h"

namespace {

// A folder of a large table is asked once; a table spread over more folders
// than this starts over rather than growing without end.
constexpr int kMostFolders = 4096;
// The most UTF-16 units a name takes where the file system keeps them so.
constexpr int kMostNameUnits = 255;

} // namespace

int utf8Length(const QString &szText)
{
    int nBytes = 0;
    for (const QChar ch : szText) {
        const ushort nUnit = ch.unicode();
        // A surrogate pair is one character of four bytes, two for each half.
        // Without branches the loop is vectorised: names are measured for every row.
        nBytes += 1 + int(nUnit >= 0x80) + int(nUnit >= 0x800) - int((nUnit & 0xF800) == 0xD800);
    }
    return nBytes;
}

int CNameLimits::maxNameBytes(const QString &szFolder)
{
    auto it = m_maxNameBytes.constFind(szFolder);
    if (it != m_maxNameBytes.constEnd())
        return *it;
    if (m_maxNameBytes.size() >= kMostFolders)
        m_maxNameBytes.clear();
    const int nMax = volumeInfo().maxNameBytes(szFolder);
    m_maxNameBytes.insert(szFolder, nMax);
    return nMax;
}

const CNameLimits::CFolderFigures &CNameLimits::figures(const QString &szFolder, const QString &szFileSystemOf)
{
    // The rows of a table mostly share their folder with the row before.
    if (!m_last.known || szFolder != m_last.folder || szFileSystemOf != m_last.fileSystemOf) {
        m_last.known = true;
        m_last.folder = szFolder;
        m_last.fileSystemOf = szFileSystemOf;
        m_last.maxNameBytes = maxNameBytes(szFileSystemOf.isEmpty() ? szFolder : szFileSystemOf);
        m_last.pathBytes = utf8Length(szFolder) + (szFolder.endsWith(QLatin1Char('/')) ? 0 : 1);
    }
    return m_last;
}

EmNameLimit CNameLimits::check(const QString &szFolder, const QString &szName, const QString &szFileSystemOf)
{
    const CFolderFigures &stFolder = figures(szFolder, szFileSystemOf);
    const int nNameBytes = utf8Length(szName);
    const int nMaxBytes = stFolder.maxNameBytes;
    if (nNameBytes > nMaxBytes || (nMaxBytes > kMostNameUnits && szName.size() > kMostNameUnits))
        return EmNameLimit::NameTooLong;
    if (stFolder.pathBytes + nNameBytes > maxPathBytes())
        return EmNameLimit::PathTooLong;
    return EmNameLimit::Fits;
}

EmNameLimit CNameLimits::checkPath(const QString &szPath)
{
    const int nSlash = szPath.lastIndexOf(QLatin1Char('/'));
    return check(szPath.left(nSlash < 0 ? 0 : qMax(nSlash, 1)), szPath.mid(nSlash + 1));
}

EmNameRefusal newNameRefusal(CNameLimits &stLimits, const QString &szFolder, const QString &szOldName,
                             const QString &szNewName, bool blDir)
{
    if (!isSafeNewName(szNewName))
        return EmNameRefusal::Invalid;
    if (emptiesBaseName(szOldName, szNewName, blDir))
        return EmNameRefusal::EmptyBase;
    if (hidesEntry(szOldName, szNewName))
        return EmNameRefusal::Hidden;
    return limitRefusal(stLimits.check(szFolder, szNewName));
}

EmNameRefusal textRefusal(const QString &szText)
{
    if (szText.isEmpty())
        return EmNameRefusal::None;
    if (!isValidFileName(szText, false, false, false))
        return EmNameRefusal::Invalid;
    return isValidFileName(szText, false, false, true) ? EmNameRefusal::None : EmNameRefusal::NameTooLong;
}

EmNameRefusal limitRefusal(EmNameLimit emLimit)
{
    switch (emLimit) {
    case EmNameLimit::NameTooLong:
        return EmNameRefusal::NameTooLong;
    case EmNameLimit::PathTooLong:
        return EmNameRefusal::PathTooLong;
    default:
        return EmNameRefusal::None;
    }
}

bool staysInPlace(EmSaveAsType emMode, const QString &szPath, const QString &szTarget)
{
    return emMode != EmSaveAsType::Copy && szTarget == szPath;
}

bool pathFits(const QString &szPath)
{
    return utf8Length(szPath) <= maxPathBytes();
}

int lengthFailure(int nCode, const QString &szFrom, const QString &szTo)
{
    if (nCode == WinError::PathTooLong && pathFits(szFrom) && pathFits(szTo))
        return kNameTooLong;
    return nCode;
}
