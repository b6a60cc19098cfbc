/*
 * Holds what belongs to one business type's table and works out which folder its jobs write into.
 * The window supplies the models and the setting type id, and jobSettings() copies the current
 * settings into a CJobSettings, so later changes do not reach a job that already has its copy.
 * From that copy come the plain output path, a forecast that makes nothing, and the folder
 * actually made.
 */
#include "CFileTable.h"

#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "ProductFolder.h"

#include <QDir>
#include <QPair>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

// Record and store are kept by reference, so both must outlive the table.
CFileTable::CFileTable(EmBusinessType emBusinessType, OperParam &stRecord, const OperParamStore &stStore)
    : m_businessType(emBusinessType)
    , m_record(stRecord)
    , m_store(stStore)
{
    // The setting-type groups start with their first button checked.
    if (isRenameBusiness(emBusinessType)
        || emBusinessType == BusinessCreateFile)
        m_settingTypeId = 1;
}

int CFileTable::statusColumn() const
{
    return FileTableLayout::statusColumn(m_businessType);
}

// Both are held through QPointer and read as null once deleted, so users of model() and proxy()
// must allow for null.
void CFileTable::setModels(CQFileRowStore *lpModel, QSortFilterProxyModel *lpProxy)
{
    m_model = lpModel;
    m_proxy = lpProxy;
}

void CFileTable::setRuleCheckModel(EmRuleType emRuleType, QStandardItemModel *lpModel)
{
    // The array has two slots indexed by the rule type's code; other types are ignored, which
    // keeps the index in bounds.
    if (emRuleType == EmRuleType::ByOrder || emRuleType == EmRuleType::ByMatch)
        m_ruleCheckModels[size_t(emRuleType)] = lpModel;
}

QStandardItemModel *CFileTable::ruleCheckModel(EmRuleType emRuleType) const
{
    switch (m_businessType) {
    case BusinessCreateFile:
        // The creation table's list must therefore be set under ByOrder; one set under ByMatch is
        // never returned for it.
        return m_ruleCheckModels[size_t(EmRuleType::ByOrder)];
    case BusinessRenameFile: case BusinessRenameDir:
        return emRuleType == EmRuleType::ByOrder || emRuleType == EmRuleType::ByMatch
                   ? m_ruleCheckModels[size_t(emRuleType)].data()
                   : nullptr;
    default:
        return nullptr;
    }
}

QStandardItemModel *CFileTable::currentRuleCheckModel() const
{
    // Only the GUI thread writes the rule type, so it is read here without the
    // lock, which a running job may hold for long.
    return ruleCheckModel(m_record.ruleFileType);
}

CJobSettings CFileTable::jobSettings() const
{
    CJobSettings stSettings;
    stSettings.autoCreateDir = m_store.autoCreateDir;
    stSettings.autoRename = m_store.autoRename;
    stSettings.productFolder = productFolderName();
    // An id of 0 or -1 becomes None and never reaches fromCode.
    stSettings.settingType = m_settingTypeId > 0 ? fromCode<EmSettingType>(m_settingTypeId) : EmSettingType::None;
    return stSettings;
}

QString CJobSettings::outputFolder(const QString &szDir) const
{
    // With the sub-folder off, szDir comes back as given, while the two functions below clean it.
    return autoCreateDir ? productSubFolder(szDir, productFolder) : szDir;
}

namespace {
// The product sub-folder of szDir as the folder it goes in and its name.
QPair<QString, QString> subFolderParts(const QString &szDir, const QString &szName)
{
    const QString szSub = productSubFolder(szDir, szName);
    const int nSlash = szSub.lastIndexOf(QLatin1Char('/'));
    // Splits at the last slash: "/a/b" gives "/a" and "b". In "/b" the slash is at 0, so the
    // folder is "/" rather than an empty string.
    return {nSlash > 0 ? szSub.left(nSlash) : QStringLiteral("/"), szSub.mid(nSlash + 1)};
}
} // namespace

int CJobSettings::makeOutputFolder(const QString &szDir, QString &szFolder, CMadeFolders *lpMade,
                                   QString *lpRefused, CHeldFolder *lpHeld) const
{
    if (!autoCreateDir) {
        szFolder = QDir::cleanPath(szDir);
        return MadeFolders::makePath(szFolder, lpMade, lpRefused, lpHeld);
    }
    // The folder chosen stays the user's to choose; the sub-folder is the program's.
    const QPair<QString, QString> stSub = subFolderParts(szDir, productFolder);
    return MadeFolders::makeOwnSubFolder(stSub.first, stSub.second, szFolder, lpMade, lpRefused, lpHeld);
}

QString CJobSettings::foreseenOutputFolder(const QString &szDir) const
{
    // Takes the same branches and the same split as makeOutputFolder; change both together, or the
    // folder shown before a run will differ from the one used.
    if (!autoCreateDir)
        return QDir::cleanPath(szDir);
    const QPair<QString, QString> stSub = subFolderParts(szDir, productFolder);
    return MadeFolders::foreseeOwnSubFolder(stSub.first, stSub.second);
}
