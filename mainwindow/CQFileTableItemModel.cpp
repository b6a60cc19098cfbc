/*
 * Carries a row's user roles along with its standard ones: itemData() collects both into one map,
 * and setItemData() writes such a map back through the base model.
 */
#include "CQFileTableItemModel.h"

#include "FileTableLayout.h"

CQFileTableItemModel::CQFileTableItemModel(int nRows, int nColumns, QObject *parent)
    : QStandardItemModel(nRows, nColumns, parent)
{
}

CQFileTableItemModel::CQFileTableItemModel(QObject *parent)
    : QStandardItemModel(parent)
{
}

QMap<int, QVariant> CQFileTableItemModel::itemData(const QModelIndex &index) const
{
    QMap<int, QVariant> roles = QStandardItemModel::itemData(index);
    // Both ends of the range are included. A role without a value is skipped, so it adds no empty
    // entry to the map.
    for (int nRole = FileTableLayout::FirstUserRole; nRole <= FileTableLayout::LastUserRole; ++nRole) {
        const QVariant value = index.data(nRole);
        if (value.isValid())
            roles.insert(nRole, value);
    }
    return roles;
}

bool CQFileTableItemModel::setItemData(const QModelIndex &index, const QMap<int, QVariant> &roles)
{
    if (!index.isValid())
        return false;
    return QStandardItemModel::setItemData(index, roles);
}
