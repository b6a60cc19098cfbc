#include "ClashForecast.h"

#include "FileSystem.h"
#include "IFileSystem.h"
#include "OperatorTexts.h"
#include "WinError.h"

#include <algorithm>

namespace {

// FNV-1a over the UTF-16 units of a path, fed in pieces: a folder and a name
// hash as their joined path does, without joining them.
constexpr quint64 kHashSeed = 14695981039346656037ULL;

quint64 feedHash(quint64 nHash, QStringView szText)
{
    for (const QChar ch : szText)
        nHash = (nHash ^ ch.unicode()) * 1099511628211ULL;
    return nHash;
}

// Path hashes in one flat table, 0 marking a free slot: sorting them and
// searching the sorted list cost more than the rest of the forecast.
class CHashSet
{
public:
    explicit CHashSet(int nMost)
    {
        int nBits = 6;
        while ((1 << nBits) < 2 * nMost && nBits < 30)
            ++nBits;
        m_shift = 64 - nBits;
        m_slots.resize(1 << nBits);
    }
    // False when nHash was in already.
    bool insert(quint64 nHash)
    {
        quint64 &nSlot = m_slots[slotOf(nHash)];
        if (nSlot != 0)
            return false;
        nSlot = key(nHash);
        return true;
    }
    bool contains(quint64 nHash) const { return m_slots.at(slotOf(nHash)) != 0; }

private:
    static quint64 key(quint64 nHash) { return nHash == 0 ? 1 : nHash; }
    // The slot holding nHash, else the free slot that ends its probe.
    int slotOf(quint64 nHash) const
    {
        const quint64 nKey = key(nHash);
        const int nMask = m_slots.size() - 1;
        for (int i = int((nKey * 0x9E3779B97F4A7C15ULL) >> m_shift);; i = (i + 1) & nMask) {
            const quint64 nSlot = m_slots.at(i);
            if (nSlot == 0 || nSlot == nKey)
                return i;
        }
    }

    QVector<quint64> m_slots;
    int m_shift = 58;
};

bool needsSlash(const QString &szFolder)
{
    return !szFolder.endsWith(QLatin1Char('/'));
}

// The hash of szFolder's part of a path in it, its separator included.
quint64 folderHash(const QString &szFolder)
{
    const quint64 nHash = feedHash(kHashSeed, szFolder);
    return needsSlash(szFolder) ? (nHash ^ '/') * 1099511628211ULL : nHash;
}

// Whether szPath is joinFolder(szFolder, szName), compared in place.
bool isJoined(const QString &szPath, const QString &szFolder, const QString &szName)
{
    const int nSlash = needsSlash(szFolder) ? 1 : 0;
    return szPath.size() == szFolder.size() + nSlash + szName.size() && szPath.startsWith(szFolder)
           && (nSlash == 0 || szPath.at(szFolder.size()) == QLatin1Char('/')) && szPath.endsWith(szName);
}

} // namespace

CClashForecast::CPathSet::CPathSet(int nMost)
{
    int nSize = 64;
    while (nSize < 2 * nMost && nSize < (1 << 29))
        nSize *= 2;
    m_slots.resize(nSize);
    m_mask = nSize - 1;
}

int CClashForecast::CPathSet::find(const QString &szPath) const
{
    int nFirstRemoved = -1;
    for (int i = int(qHash(szPath)) & m_mask;; i = (i + 1) & m_mask) {
        const Slot &stSlot = m_slots.at(i);
        if (stSlot.state == Empty)
            return nFirstRemoved >= 0 ? nFirstRemoved : i;
        if (stSlot.state == Removed) {
            if (nFirstRemoved < 0)
                nFirstRemoved = i;
        } else if (stSlot.path == szPath) {
            return i;
        }
    }
}

void CClashForecast::CPathSet::insert(const QString &szPath)
{
    const int nAt = find(szPath);
    Slot &stSlot = m_slots[nAt];
    if (stSlot.state == Full)
        return;
    if (stSlot.state == Empty && ++m_used > m_slots.size() / 2) {
        // Past half full (removed slots count): made again twice as large.
        QVector<Slot> stOld;
        stOld.swap(m_slots);
        m_slots.resize(stOld.size() * 2);
        m_mask = m_slots.size() - 1;
        m_used = 0;
        for (const Slot &stKept : qAsConst(stOld))
            if (stKept.state == Full)
                insert(stKept.path);
        insert(szPath);
        return;
    }
    stSlot.path = szPath;
    stSlot.state = Full;
}

void CClashForecast::CPathSet::remove(const QString &szPath)
{
    Slot &stSlot = m_slots[find(szPath)];
    if (stSlot.state != Full)
        return;
    stSlot.path = QString();
    stSlot.state = Removed;
}

CClashForecast::CClashForecast(EmSaveAsType emMode, bool blAutoRename, int nRows)
    : m_mode(emMode)
    , m_autoRename(blAutoRename)
    , m_rows(nRows)
    , m_listedFolderHash(kHashSeed) // of the empty folder m_listedFolder
    , m_taken(0)
{
    m_listed.reserve(nRows);
    m_listedHashes.reserve(nRows);
    m_targetHashes.reserve(nRows);
    m_foreignHashes.reserve(nRows);
}

void CClashForecast::addListed(const QString &szPath)
{
    m_listed.append(szPath);
    // Entries of one folder come together: its part of the hash is worked out once.
    const int nName = szPath.lastIndexOf(QLatin1Char('/')) + 1;
    const QStringRef szFolder = szPath.leftRef(nName);
    if (szFolder != m_listedFolder) {
        m_listedFolder = szFolder.toString();
        m_listedFolderHash = feedHash(kHashSeed, szFolder);
    }
    m_listedHashes.append(feedHash(m_listedFolderHash, szPath.midRef(nName)));
}

void CClashForecast::addFolderEntries(const QString &szFolder)
{
    QList<CDirEntry> stEntries;
    fileSystem().listDir(szFolder, stEntries);
    addFolderEntries(szFolder, std::move(stEntries));
}

void CClashForecast::addFolderEntries(const QString &szFolder, QList<CDirEntry> stEntries)
{
    if (stEntries.isEmpty())
        return;
    // Hashed by name in the folder's own hash, not by joined paths: a rename in
    // place lists every row's folder, whose entries are mostly the rows themselves.
    const quint64 nFolderHash = folderHash(szFolder);
    m_listedHashes.reserve(m_listedHashes.size() + stEntries.size());
    for (const CDirEntry &stEntry : qAsConst(stEntries)) {
        // Its text leads to no entry: a target of that text is another name.
        if (!stEntry.undecodable)
            m_listedHashes.append(feedHash(nFolderHash, stEntry.name));
    }
    m_folderEntryCount += stEntries.size();
    m_folderEntries.append({szFolder, std::move(stEntries)});
}

void CClashForecast::addTarget(const QString &szPath, const QString &szFolder, const QString &szNewName)
{
    // Rows of one folder share it: its part of the hash is worked out once.
    if (m_targetHashes.isEmpty() || szFolder != m_folder) {
        m_folder = szFolder;
        m_folderHash = folderHash(szFolder);
    }
    const quint64 nHash = feedHash(m_folderHash, szNewName);
    m_targetHashes.append(nHash);
    // An entry staying where it is meets no one at its own path; another target there does.
    if (m_mode == EmSaveAsType::Copy || !isJoined(szPath, szFolder, szNewName))
        m_foreignHashes.append(nHash);
}

bool CClashForecast::mayClash()
{
    CHashSet stTargets(m_targetHashes.size());
    for (const quint64 nHash : qAsConst(m_targetHashes)) {
        if (!stTargets.insert(nHash))
            return true;
    }
    // Every row stays where it is, as after a run: no listed entry can be met,
    // and the set of them, as large as every folder listed, is not made.
    if (m_foreignHashes.isEmpty())
        return false;
    CHashSet stListed(m_listedHashes.size());
    for (const quint64 nHash : qAsConst(m_listedHashes))
        stListed.insert(nHash);
    return std::any_of(m_foreignHashes.cbegin(), m_foreignHashes.cend(),
                       [&](quint64 nHash) { return stListed.contains(nHash); });
}

void CClashForecast::prepare()
{
    m_prepared = true;
    // No target meets another or a listed path: none is taken when its row comes,
    // so no row is numbered either, and every row is free whatever else it meets.
    m_allFree = !m_targetHashes.isEmpty() && !mayClash();
    if (!m_allFree) {
        // Each listed path, and each target an entry goes to.
        m_taken = CPathSet(2 * qMax(m_rows, m_listed.size() + m_folderEntryCount));
        for (const QString &szPath : qAsConst(m_listed))
            m_taken.insert(szPath);
        for (const FolderEntries &stFolder : qAsConst(m_folderEntries)) {
            for (const CDirEntry &stEntry : stFolder.entries) {
                if (!stEntry.undecodable)
                    m_taken.insert(joinFolder(stFolder.folder, stEntry.name));
            }
        }
    }
    m_listed = {};
    m_folderEntries = {};
    m_listedHashes = {};
    m_targetHashes = {};
    m_foreignHashes = {};
}

bool CClashForecast::refused(const QString &szName, bool blDir, const QString &szFolder, const QString &szNewName)
{
    return newNameRefusal(m_limits, szFolder, szName, szNewName, blDir) != EmNameRefusal::None;
}

void CClashForecast::moveTo(const QString &szPath, const QString &szTarget)
{
    // A copy leaves its source where it is.
    if (m_mode != EmSaveAsType::Copy)
        m_taken.remove(szPath);
    m_taken.insert(szTarget);
}

CClashForecast::Outcome CClashForecast::row(const QString &szPath, const QString &szName, bool blDir,
                                            const QString &szFolder, const QString &szNewName,
                                            const QString &szNewBase, const QString &szNewSuffix)
{
    if (!m_prepared)
        prepare();
    if (m_allFree)
        return {};
    // The steps of the run's row, in its order (CRenameJob).
    const QString szTarget = joinFolder(szFolder, szNewName);
    if (staysInPlace(m_mode, szPath, szTarget)) {
        m_numbers.noteTaken(szTarget);
        return {};
    }
    if (refused(szName, blDir, szFolder, szNewName))
        return {};
    if (!m_taken.contains(szTarget)) {
        moveTo(szPath, szTarget);
        m_numbers.noteTaken(szTarget);
        return {};
    }
    if (!m_autoRename)
        return {EmOutcome::Taken, QString(), operatorErrorText(WinError::AlreadyExists, TextSetRename)};
    const NumberedTarget stFree =
        m_numbers.next(szTarget, szFolder, szNewBase, szNewSuffix, [&](const QString &szCandidate) {
            const bool blOwn = staysInPlace(m_mode, szPath, szCandidate);
            return !blOwn && m_taken.contains(szCandidate) ? EmPathProbe::Taken : EmPathProbe::Free;
        });
    if (!stFree.found())
        return {EmOutcome::Taken, QString(), unknownErrorText()};
    if (staysInPlace(m_mode, szPath, stFree.path))
        return {EmOutcome::Renumbered, stFree.name, QString()};
    // A numbered name the run refuses leaves the entry where it is; the preview
    // tells that refusal from the name it shows.
    if (!refused(szName, blDir, szFolder, stFree.name)) {
        moveTo(szPath, stFree.path);
        m_numbers.noteGiven(szTarget, stFree);
    }
    return {EmOutcome::Renumbered, stFree.name, QString()};
}
