#pragma once

#include "CQFileRowStore.h"
#include "MadeFolders.h"
#include "RuleCodes.h"

#include <QPointer>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QString>
#include <array>

class OperParamStore;
struct OperParam;

// What a job needs besides its table and record, taken when it is requested.
struct CJobSettings
{
    bool autoCreateDir = false; // outputs go into the product-named sub-folder
    bool autoRename = false;    // a clash is renumbered "name(n).ext"
    QString productFolder;      // name of that sub-folder ("Tolvane", translated)
    EmSettingType settingType = EmSettingType::None; // checked setting type of the business type

    // The folder a job writes into for the chosen szDir: szDir, or its product
    // sub-folder (absolute and clean) when the automatic sub-folder is on.
    QString outputFolder(const QString &szDir) const;
    // The folder makeOutputFolder would give now, looked at and nothing made (clean):
    // what the rows, the bar and its open button show before a run.
    QString foreseenOutputFolder(const QString &szDir) const;
    // Makes that folder for a job (MadeFolders::makePath, and for the product
    // sub-folder MadeFolders::makeOwnSubFolder): szFolder gets the one to write
    // into, which may be a numbered other of the sub-folder; the code, lpMade,
    // lpRefused and lpHeld (a hold on szFolder, for the job to act through) as
    // those give them.
    int makeOutputFolder(const QString &szDir, QString &szFolder, CMadeFolders *lpMade = nullptr,
                         QString *lpRefused = nullptr, CHeldFolder *lpHeld = nullptr) const;
};

// The file table of one business type, held by the store: its record, the
// table's source model and sort proxy and its rule-check lists (the window
// makes them and hands them over; they may go away with the window), and the
// settings a job of this type needs. Workers take a table with each request.
// GUI thread only, except record(), whose content is guarded by its mutex.
class CFileTable
{
public:
    CFileTable(EmBusinessType emBusinessType, OperParam &stRecord, const OperParamStore &stStore);
    CFileTable(const CFileTable &) = delete;
    CFileTable &operator=(const CFileTable &) = delete;

    EmBusinessType businessType() const { return m_businessType; }
    OperParam &record() const { return m_record; }
    // Column of the status cell (FileTableLayout).
    int statusColumn() const;

    // The table's rows and their view order; the proxy's source must be the model.
    void setModels(CQFileRowStore *lpModel, QSortFilterProxyModel *lpProxy);
    CQFileRowStore *model() const { return m_model; }
    QSortFilterProxyModel *proxy() const { return m_proxy; }

    // Rule-file error lists: the rename tables have one per rule type (0 by
    // order, 1 by match), the creation table one for every rule type; the
    // other tables have none.
    void setRuleCheckModel(EmRuleType emRuleType, QStandardItemModel *lpModel);
    QStandardItemModel *ruleCheckModel(EmRuleType emRuleType) const;
    // The list for the record's rule type now.
    QStandardItemModel *currentRuleCheckModel() const;

    // The id of the checked setting type (EmSettingType), kept up to date by the window (-1: none).
    void setSettingTypeId(int nId) { m_settingTypeId = nId; }
    int settingTypeId() const { return m_settingTypeId; }
    // Everything a job reads of the settings, as they are now; the product
    // sub-folder is named by the window's translation of "Tolvane".
    CJobSettings jobSettings() const;

private:
    EmBusinessType m_businessType;
    OperParam &m_record;
    const OperParamStore &m_store;
    QPointer<CQFileRowStore> m_model;
    QPointer<QSortFilterProxyModel> m_proxy;
    std::array<QPointer<QStandardItemModel>, 2> m_ruleCheckModels;
    int m_settingTypeId = -1;
};
