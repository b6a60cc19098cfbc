#pragma once

#include <QStandardItemModel>

// Model of one file table: one flat row per listed entry.
class CQFileTableItemModel : public QStandardItemModel
{
    Q_OBJECT

public:
    CQFileTableItemModel(int nRows, int nColumns, QObject *parent = nullptr);
    explicit CQFileTableItemModel(QObject *parent = nullptr);

    // The standard roles plus the user roles 256..265 that hold a value, so a
    // moved row keeps its paths, flags and run ids.
    QMap<int, QVariant> itemData(const QModelIndex &index) const override;
    bool setItemData(const QModelIndex &index, const QMap<int, QVariant> &roles) override;
};
