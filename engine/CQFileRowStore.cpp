/*
 * Keeps a table model in two parallel containers: a flat grid of display values, where cell (r, c)
 * lies at r * m_columns + c, and one record per row holding the values of other roles and a bit
 * mask of written columns. Single-cell writes go through store(), whose result lets setValue() and
 * setData() signal real changes only. Row and column changes must keep grid, row records and
 * headers in step between the begin and end calls of the base class. Role values carry their
 * column number, so column changes renumber them as well.
 */
#include "CQFileRowStore.h"

#include <algorithm>

namespace {
// Column bits with nRemoved bits at nColumn taken out and nInserted put in there.
quint32 shiftedBits(quint32 nBits, int nColumn, int nRemoved, int nInserted)
{
    // The mask covers columns 0 to 31, so a change further right moves no bit.
    if (nColumn >= 32)
        return nBits;
    const quint32 nBelow = nBits & ((quint32(1) << nColumn) - 1);
    // Widened to 64 bits because shifting a 32-bit value by 32 is undefined. Bits moved past
    // column 31 fall away in the final cast. With bits 0, 1 and 3 set, inserting two columns at 1
    // gives bits 0, 3 and 5; removing column 1 instead gives bits 0 and 2.
    const quint64 nAbove = quint64(nBits >> nColumn) >> qMin(nRemoved, 32);
    return nBelow | quint32(nAbove << qMin(nColumn + nInserted, 63));
}

// What a cell allows, the same for every cell: the view decides what it edits and drags.
constexpr Qt::ItemFlags kCellFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable
                                     | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
} // namespace

CQFileRowStore::CQFileRowStore(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// m_columns sizes the grid and the headers, and members are initialised in the order the class
// declares them, so it has to be declared before both. Negative counts become 0.
CQFileRowStore::CQFileRowStore(int nRows, int nColumns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(qMax(0, nColumns))
    , m_display(size_t(qMax(0, nRows)) * size_t(m_columns))
    , m_rows(size_t(qMax(0, nRows)))
    , m_headers(m_columns)
{
}

int CQFileRowStore::rowCount(const QModelIndex &parent) const
{
    // A table has no children: any valid parent has zero rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CQFileRowStore::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

bool CQFileRowStore::inside(int nRow, int nColumn) const
{
    return nRow >= 0 && nColumn >= 0 && nRow < int(m_rows.size()) && nColumn < m_columns;
}

QVariant CQFileRowStore::value(int nRow, int nColumn, int nRole) const
{
    if (!inside(nRow, nColumn))
        return QVariant();
    nRole = storedRole(nRole);
    if (nRole == Qt::DisplayRole)
        return m_display[size_t(nRow) * size_t(m_columns) + size_t(nColumn)];
    // Roles other than display are searched linearly through the whole row, so a read costs more
    // the more role values its row holds.
    for (const CRoleValue &stRole : m_rows[size_t(nRow)].roles)
        if (stRole.column == nColumn && stRole.role == nRole)
            return stRole.value;
    return QVariant();
}

bool CQFileRowStore::hasCell(int nRow, int nColumn) const
{
    if (!inside(nRow, nColumn))
        return false;
    // The bit stays set even when the value written was invalid, so such a cell still counts as
    // present. The two checks below do not need a bit, of which there are only 32.
    if (m_rows[size_t(nRow)].written & columnBit(nColumn))
        return true;
    if (m_display[size_t(nRow) * size_t(m_columns) + size_t(nColumn)].isValid())
        return true;
    const QVector<CRoleValue> &stRoles = m_rows[size_t(nRow)].roles;
    return std::any_of(stRoles.cbegin(), stRoles.cend(),
                       [nColumn](const CRoleValue &stRole) { return stRole.column == nColumn; });
}

// Returns whether the stored value changed. The bounds are not checked here: each caller tests
// inside() first.
bool CQFileRowStore::store(int nRow, int nColumn, const QVariant &stValue, int nRole)
{
    nRole = storedRole(nRole);
    m_rows[size_t(nRow)].written |= columnBit(nColumn);
    if (nRole == Qt::DisplayRole) {
        QVariant &stDisplay = m_display[size_t(nRow) * size_t(m_columns) + size_t(nColumn)];
        // The types are compared too, as QVariant's == may convert: the number 5 replaced by the
        // text "5" is a change.
        if (stDisplay.userType() == stValue.userType() && stDisplay == stValue)
            return false;
        stDisplay = stValue;
        return true;
    }
    QVector<CRoleValue> &stRoles = m_rows[size_t(nRow)].roles;
    for (int i = 0; i < stRoles.size(); ++i) {
        if (stRoles.at(i).column != nColumn || stRoles.at(i).role != nRole)
            continue;
        // An invalid value for a role other than display removes its entry, so the list holds
        // valid values only.
        if (!stValue.isValid()) {
            stRoles.remove(i);
            return true;
        }
        if (stRoles.at(i).value.userType() == stValue.userType() && stRoles.at(i).value == stValue)
            return false;
        stRoles[i].value = stValue;
        return true;
    }
    if (!stValue.isValid())
        return false;
    stRoles.append({nColumn, nRole, stValue});
    return true;
}

// Emits no dataChanged, so views and proxies do not learn of the write from here.
void CQFileRowStore::writeQuietly(int nRow, int nColumn, const QVariant &stValue, int nRole)
{
    if (inside(nRow, nColumn))
        store(nRow, nColumn, stValue, nRole);
}

void CQFileRowStore::setValue(int nRow, int nColumn, const QVariant &stValue, int nRole)
{
    if (!inside(nRow, nColumn) || !store(nRow, nColumn, stValue, nRole))
        return;
    const QModelIndex stIndex = index(nRow, nColumn);
    // Without a role list the signal means that any role may have changed.
    emit dataChanged(stIndex, stIndex);
}

// Takes the cell back to never written: display value, written bit and role values all go, or
// hasCell() would still find it. It neither checks bounds nor signals; both are left to the
// caller.
void CQFileRowStore::dropCell(int nRow, int nColumn)
{
    m_display[size_t(nRow) * size_t(m_columns) + size_t(nColumn)] = QVariant();
    m_rows[size_t(nRow)].written &= ~columnBit(nColumn);
    QVector<CRoleValue> &stRoles = m_rows[size_t(nRow)].roles;
    stRoles.erase(std::remove_if(stRoles.begin(), stRoles.end(),
                                 [nColumn](const CRoleValue &stRole) { return stRole.column == nColumn; }),
                  stRoles.end());
}

void CQFileRowStore::clearCell(int nRow, int nColumn)
{
    // This is also the bounds check for dropCell(), since hasCell() is false outside the table.
    if (!hasCell(nRow, nColumn))
        return;
    dropCell(nRow, nColumn);
    const QModelIndex stIndex = index(nRow, nColumn);
    emit dataChanged(stIndex, stIndex);
}

QVariant CQFileRowStore::data(const QModelIndex &index, int role) const
{
    // An index of another model, such as a proxy's, is refused: its row and column may mean a
    // different cell here.
    return index.isValid() && index.model() == this ? value(index.row(), index.column(), role) : QVariant();
}

bool CQFileRowStore::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.model() != this || !inside(index.row(), index.column()))
        return false;
    if (store(index.row(), index.column(), value, role))
        emit dataChanged(index, index, {role});
    // True also when the value was already there: the write was accepted, there was just nothing
    // to signal.
    return true;
}

Qt::ItemFlags CQFileRowStore::flags(const QModelIndex &) const
{
    // The index is not looked at, so the invalid index gets these flags too.
    return kCellFlags;
}

QVariant CQFileRowStore::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < m_headers.size()
        && (role == Qt::DisplayRole || role == Qt::EditRole) && m_headers.at(section).isValid())
        return m_headers.at(section);
    // A section without a text of its own gets the base class's default, its number counted from
    // 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool CQFileRowStore::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_headers.size()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_headers[section] = value;
    emit headerDataChanged(orientation, section, section);
    return true;
}

// Collected from what is stored rather than by asking for a range of roles, so custom roles are
// included.
QMap<int, QVariant> CQFileRowStore::itemData(const QModelIndex &index) const
{
    QMap<int, QVariant> stRoles;
    if (!index.isValid() || index.model() != this || !inside(index.row(), index.column()))
        return stRoles;
    const QVariant &stDisplay = m_display[size_t(index.row()) * size_t(m_columns) + size_t(index.column())];
    if (stDisplay.isValid())
        stRoles.insert(Qt::DisplayRole, stDisplay);
    for (const CRoleValue &stRole : m_rows[size_t(index.row())].roles)
        if (stRole.column == index.column())
            stRoles.insert(stRole.role, stRole.value);
    return stRoles;
}

bool CQFileRowStore::setItemData(const QModelIndex &index, const QMap<int, QVariant> &roles)
{
    if (!index.isValid() || index.model() != this || !inside(index.row(), index.column()))
        return false;
    // The map replaces the cell instead of being merged into it: roles it lacks are gone
    // afterwards, and an empty map leaves the cell as never written. One signal covers the whole
    // exchange.
    dropCell(index.row(), index.column());
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        store(index.row(), index.column(), it.value(), it.key());
    emit dataChanged(index, index);
    return true;
}

bool CQFileRowStore::insertRows(int row, int count, const QModelIndex &parent)
{
    // A row equal to rowCount() is allowed and appends.
    if (parent.isValid() || count <= 0 || row < 0 || row > rowCount())
        return false;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    m_rows.insert(m_rows.begin() + row, size_t(count), CRow());
    // The grid grows by whole rows at the matching place: with 3 columns, 2 rows put in at row 4
    // are 6 empty values at position 12. The offset is computed as ptrdiff_t so that a large table
    // does not overflow int.
    m_display.insert(m_display.begin() + ptrdiff_t(row) * m_columns, size_t(count) * size_t(m_columns), QVariant());
    endInsertRows();
    return true;
}

bool CQFileRowStore::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count <= 0 || row < 0 || row + count > rowCount())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    m_display.erase(m_display.begin() + ptrdiff_t(row) * m_columns,
                    m_display.begin() + ptrdiff_t(row + count) * m_columns);
    // An emptied table gives its blocks back at once.
    if (m_rows.empty()) {
        // Erasing keeps a vector's capacity; swapping with an empty temporary frees it.
        std::vector<CRow>().swap(m_rows);
        std::vector<QVariant>().swap(m_display);
    }
    endRemoveRows();
    return true;
}

bool CQFileRowStore::insertColumns(int column, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count <= 0 || column < 0 || column > m_columns)
        return false;
    beginInsertColumns(QModelIndex(), column, column + count - 1);
    const int nColumns = m_columns + count;
    // A new width moves nearly every cell, so the grid is rebuilt. m_columns keeps the old width
    // until the swap, because the loop still needs it to find the old cells.
    std::vector<QVariant> stDisplay(m_rows.size() * size_t(nColumns));
    for (size_t r = 0; r < m_rows.size(); ++r) {
        // Columns from the insertion point on move right: with 3 columns and 2 put in at column 1,
        // old columns 0, 1 and 2 become 0, 3 and 4.
        for (int c = 0; c < m_columns; ++c)
            stDisplay[r * size_t(nColumns) + size_t(c < column ? c : c + count)] =
                std::move(m_display[r * size_t(m_columns) + size_t(c)]);
        for (CRoleValue &stRole : m_rows[r].roles)
            if (stRole.column >= column)
                stRole.column += count;
        m_rows[r].written = shiftedBits(m_rows[r].written, column, 0, count);
    }
    m_display.swap(stDisplay);
    m_columns = nColumns;
    m_headers.insert(column, count, QVariant());
    endInsertColumns();
    return true;
}

bool CQFileRowStore::removeColumns(int column, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count <= 0 || column < 0 || column + count > m_columns)
        return false;
    beginRemoveColumns(QModelIndex(), column, column + count - 1);
    const int nColumns = m_columns - count;
    std::vector<QVariant> stDisplay(m_rows.size() * size_t(nColumns));
    for (size_t r = 0; r < m_rows.size(); ++r) {
        for (int c = 0; c < m_columns; ++c)
            if (c < column || c >= column + count)
                stDisplay[r * size_t(nColumns) + size_t(c < column ? c : c - count)] =
                    std::move(m_display[r * size_t(m_columns) + size_t(c)]);
        m_rows[r].written = shiftedBits(m_rows[r].written, column, count, 0);
        QVector<CRoleValue> &stRoles = m_rows[r].roles;
        // The removed columns' role values have to go before the rest is renumbered. When columns
        // 1 and 2 are removed, a value at column 3 becomes column 1; renumbered first, it would be
        // erased with them.
        stRoles.erase(std::remove_if(stRoles.begin(), stRoles.end(),
                                     [&](const CRoleValue &stRole) {
                                         return stRole.column >= column && stRole.column < column + count;
                                     }),
                      stRoles.end());
        for (CRoleValue &stRole : stRoles)
            if (stRole.column >= column + count)
                stRole.column -= count;
    }
    m_display.swap(stDisplay);
    m_columns = nColumns;
    m_headers.remove(column, count);
    endRemoveColumns();
    return true;
}

Qt::DropActions CQFileRowStore::supportedDropActions() const
{
    // The base class offers copying only. Its supported drag actions default to this same set, so
    // moving is allowed at both ends.
    return Qt::CopyAction | Qt::MoveAction;
}

// Grows or shrinks at the right edge through insertColumns() and removeColumns(), so the signals,
// headers and role values are handled there. An unchanged count does nothing, and a negative one
// counts as 0.
void CQFileRowStore::setColumnCount(int nColumns)
{
    nColumns = qMax(0, nColumns);
    if (nColumns > m_columns)
        insertColumns(m_columns, nColumns - m_columns);
    else if (nColumns < m_columns)
        removeColumns(nColumns, m_columns - nColumns);
}

// Works at the bottom edge in the same way; rows that remain keep their contents, and going to 0
// also frees the storage.
void CQFileRowStore::setRowCount(int nRows)
{
    nRows = qMax(0, nRows);
    if (nRows > rowCount())
        insertRows(rowCount(), nRows - rowCount());
    else if (nRows < rowCount())
        removeRows(nRows, rowCount() - nRows);
}
