#pragma once

#include <QSortFilterProxyModel>

// Sort proxy over one file table; its row order is the order in which the
// workers process the entries.
class CQFileTableSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit CQFileTableSortFilterProxyModel(QObject *parent = nullptr);
};
