#pragma once

#include "CQFileRowStore.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

// Rows a test puts into a file table's row store the way the window lists them.
namespace RowStoreRows {

// One cell: its text (none when not given) and its other roles.
struct CTestCell
{
    CTestCell() = default;
    CTestCell(const QString &szText, QMap<int, QVariant> stRoles = {})
        : text(szText)
        , roles(std::move(stRoles))
    {
    }
    QVariant text;
    QMap<int, QVariant> roles;
};

// A cell without text, only roles.
inline CTestCell rolesOnly(QMap<int, QVariant> stRoles)
{
    CTestCell stCell;
    stCell.roles = std::move(stRoles);
    return stCell;
}

// Appends a row whose cells from column 0 on are stCells, each of them there
// (hasCell()) even when empty; its model row.
int appendRow(CQFileRowStore &stModel, const QVector<CTestCell> &stCells);

} // namespace RowStoreRows
