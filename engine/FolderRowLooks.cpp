#include "FolderRowLooks.h"

#include "platform/filesystem/FileSystem.h"
#include "platform/filesystem/IFileSystem.h"
#include "platform/WinError.h"

#include <QHash>

namespace {
// A folder is listed once it holds this many of the rows: below it, looks at the
// rows cost less than a listing may.
constexpr int kListFrom = 64;
// A listing is given up past this many entries per row of its folder, so that a
// few rows in a huge folder never cost more than their own looks would.
constexpr int kEntriesPerRow = 8;
} // namespace

bool isFolderOnDisk(const QString &szPath)
{
    // The kind alone: no times are read, which for a file costs more than the look.
    EmEntryKind emKind = EmEntryKind::None;
    if (fileSystem().entryKind(szPath, emKind) != WinError::Success)
        return false;
    if (emKind != EmEntryKind::Link)
        return emKind == EmEntryKind::Folder;
    CEntryStatus stStatus;
    return fileSystem().entryStatus(szPath, stStatus) == WinError::Success && stStatus.kind == EmEntryKind::Folder;
}

CFolderRowLooks::CFolderRowLooks(const QVector<QString> &stPaths) : CFolderRowLooks(unlisted(stPaths).listed(stPaths))
{
}

CFolderRowLooks CFolderRowLooks::unlisted(const QVector<QString> &stPaths)
{
    CFolderRowLooks stLooks;
    stLooks.m_answers.fill(Ask, stPaths.size());
    // Rows by folder; neighbouring rows mostly share theirs, which is then not copied again.
    QHash<QString, QVector<int>> stByFolder;
    QString szLastFolder;
    QVector<int> *lpLastRows = nullptr;
    for (int i = 0; i < stPaths.size(); ++i) {
        const QString &szPath = stPaths.at(i);
        const int nSlash = szPath.lastIndexOf(QLatin1Char('/'));
        if (nSlash <= 0 || szPath.indexOf(QLatin1Char('.'), nSlash + 1) < 0)
            continue;
        if (!lpLastRows || szPath.leftRef(nSlash) != szLastFolder) {
            szLastFolder = szPath.left(nSlash);
            lpLastRows = &stByFolder[szLastFolder];
        }
        lpLastRows->append(i);
    }
    for (auto it = stByFolder.cbegin(); it != stByFolder.cend(); ++it) {
        if (it.value().size() < kListFrom)
            continue;
        stLooks.m_toList.insert(it.key(), it.value());
        for (const int i : it.value())
            stLooks.m_answers[i] = Listed;
    }
    return stLooks;
}

CFolderRowLooks CFolderRowLooks::listed(const QVector<QString> &stPaths) const
{
    CFolderRowLooks stLooks;
    stLooks.m_answers = m_answers;
    // A row its listing leaves unanswered is looked at when asked.
    for (auto it = m_toList.cbegin(); it != m_toList.cend(); ++it) {
        for (const int i : it.value())
            stLooks.m_answers[i] = Ask;
        stLooks.answerFromListing(it.key(), it.value(), stPaths);
    }
    return stLooks;
}

void CFolderRowLooks::answerFromListing(const QString &szFolder, const QVector<int> &stRows,
                                        const QVector<QString> &stPaths)
{
    QVector<QStringView> stNames;
    stNames.reserve(stRows.size());
    for (const int i : stRows)
        stNames.append(QStringView(stPaths.at(i)).mid(szFolder.size() + 1));
    QVector<EmEntryKind> stKinds;
    const int nCode = fileSystem().listKindsOf(szFolder, stNames, stRows.size() * kEntriesPerRow, stKinds);
    // Where no folder is, nothing is in it. Any other failure (a link in its
    // place, no right to read it) leaves the rows to their own looks.
    if (nCode == WinError::FileNotFound) {
        for (const int i : stRows)
            m_answers[i] = NotFolder;
        return;
    }
    if (nCode != WinError::Success)
        return;
    for (int k = 0; k < stRows.size(); ++k) {
        // A name not listed is looked at after all: a file system that ignores
        // case finds it under another spelling. A link is followed by its own look.
        if (stKinds.at(k) == EmEntryKind::Folder)
            m_answers[stRows.at(k)] = Folder;
        else if (stKinds.at(k) == EmEntryKind::File || stKinds.at(k) == EmEntryKind::Special)
            m_answers[stRows.at(k)] = NotFolder;
    }
}

bool CFolderRowLooks::isFolder(int nRow, const QString &szPath) const
{
    const quint8 nAnswer = nRow >= 0 && nRow < m_answers.size() ? m_answers.at(nRow) : quint8(Ask);
    switch (nAnswer) {
    case Folder:
        return true;
    case NotFolder:
        return false;
    default:
        return isFolderOnDisk(szPath);
    }
}
