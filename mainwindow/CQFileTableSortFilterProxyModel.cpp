#include "CQFileTableSortFilterProxyModel.h"

CQFileTableSortFilterProxyModel::CQFileTableSortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}
