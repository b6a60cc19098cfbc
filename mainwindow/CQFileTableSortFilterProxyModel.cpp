/*
 * Sorts a file table and lays a manual row order over the result. An index passes two steps: the
 * manual order turns a proxy row into a sorted row, then the base proxy turns that into a source
 * row; mapFromSource() goes the reverse way. sort() fills the collation keys that lessThan() reads
 * and keeps the column's values, against which later source changes are checked to tell whether
 * the rows still stand sorted. The two row maps stay inverse to each other: slots on the model's
 * own signals renumber them when rows come or go and drop them before a layout change or reset.
 */
#include "CQFileTableSortFilterProxyModel.h"

#include "CQFileTableView.h"
#include "FileTableLayout.h"
#include "FileTableRows.h"
#include "NaturalOrder.h"
#include "OperParamStore.h"

#include <QDateTime>

#include <algorithm>
#include <numeric>

CQFileTableSortFilterProxyModel::CQFileTableSortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // Connected before any view, so the manual order follows a change before
    // the views ask for rows again.
    connect(this, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { clearManualOrder(); });
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, [this] { clearManualOrder(); });
    connect(this, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int nFirst, int nLast) { followRemovedRows(nFirst, nLast); });
    connect(this, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int nFirst, int nLast) { followInsertedRows(nFirst, nLast); });
    connect(this, &QAbstractItemModel::dataChanged, this, &CQFileTableSortFilterProxyModel::repaintManualRows);
    connect(this, &QAbstractItemModel::modelReset, this, [this] { setSorted(false); });
    // Qt calls slots in the order they were connected, so the row maps already hold the new rows
    // when the header change sent by setSorted() reaches the views.
    connect(this, &QAbstractItemModel::rowsInserted, this, [this] { setSorted(false); });
}

void CQFileTableSortFilterProxyModel::setSorted(bool blSorted)
{
    // Cleared ahead of the early return, so kept values go even when the flag is already false.
    if (!blSorted)
        m_stSortedValues.clear();
    if (m_blSorted == blSorted)
        return;
    m_blSorted = blSorted;
    // The header shows the sort only while the rows are in it.
    const int nColumns = columnCount();
    if (nColumns > 0)
        emit headerDataChanged(Qt::Horizontal, 0, nColumns - 1);
}

bool CQFileTableSortFilterProxyModel::naturalLessThan(const QString &a, const QString &b)
{
    // The leading :: picks the free function; without it this member would call itself without
    // end.
    return ::naturalLessThan(a, b);
}

EmBusinessType CQFileTableSortFilterProxyModel::businessType() const
{
    // Read from the view at each call, so a mode set after construction counts. Any other parent,
    // or none, gives BusinessNone.
    const auto *lpView = qobject_cast<const CQFileTableView *>(QObject::parent());
    return lpView ? lpView->mode() : BusinessNone;
}

QVariant CQFileTableSortFilterProxyModel::sortValue(const QModelIndex &index) const
{
    const EmBusinessType nType = businessType();
    const bool blTimeTable = isTimeBusiness(nType);
    if (blTimeTable && (index.column() == FileTableLayout::Time::Created
                        || index.column() == FileTableLayout::Time::Modified)) {
        // The file's current time, not a typed time the cell may be showing.
        return tableTimeText(index.data(FileTableLayout::ShownTimeRole).toDateTime());
    }
    return index.data();
}

bool CQFileTableSortFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // The keys are indexed by source row, which fits because the base proxy passes source indexes.
    // Outside sort() the list is empty, so nKeys is 0 and the values are read and compared
    // directly.
    const int nKeys = int(m_stSortKeys.size());
    if (left.row() < nKeys && right.row() < nKeys && !left.parent().isValid()) {
        const auto &stLeft = m_stSortKeys[size_t(left.row())];
        const auto &stRight = m_stSortKeys[size_t(right.row())];
        // The left value's type decides for both sides: a text is compared by its key, anything
        // else by the base proxy.
        if (stLeft.blString)
            return stLeft.stKey.compare(stRight.stKey) < 0;
        return QSortFilterProxyModel::lessThan(left, right);
    }
    const QVariant stLeft = sortValue(left);
    if (stLeft.userType() == QMetaType::QString)
        return naturalLessThan(stLeft.toString(), sortValue(right).toString());
    return QSortFilterProxyModel::lessThan(left, right);
}

void CQFileTableSortFilterProxyModel::sort(int column, Qt::SortOrder order)
{
    // Collating once per row instead of once per comparison keeps a sort of a
    // long list quick.
    m_stSortKeys.clear();
    QVector<QVariant> stValues;
    QAbstractItemModel *lpSource = sourceModel();
    // Column -1, which takes the base proxy back to the source order, gathers no keys here and
    // leaves the rows marked as unsorted below.
    if (lpSource && column >= 0 && column < lpSource->columnCount()) {
        const int nRows = lpSource->rowCount();
        m_stSortKeys.reserve(size_t(nRows));
        stValues.reserve(nRows);
        for (int r = 0; r < nRows; ++r) {
            const QVariant stValue = sortValue(lpSource->index(r, column));
            m_stSortKeys.push_back({stValue.userType() == QMetaType::QString,
                                    naturalSortKey(stValue.toString())});
            stValues.append(stValue);
        }
    }
    // When the base proxy announces the coming layout, the slot connected in the constructor drops
    // the manual order, so it does not lie over the new sort.
    QSortFilterProxyModel::sort(column, order);
    m_stSortKeys.clear();
    setSorted(column >= 0 && lpSource);
    if (m_blSorted)
        m_stSortedValues = stValues;
}

// Compares the sorted column's changed cells with the values kept from the sort. Changes that
// leave this column out, or come while the rows are unsorted, are ignored.
void CQFileTableSortFilterProxyModel::followSourceChange(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    const int nColumn = sortColumn();
    if (!m_blSorted || topLeft.parent().isValid() || nColumn < topLeft.column() || nColumn > bottomRight.column())
        return;
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        // A row without a kept value cannot be checked, so the sorted state ends. The loop must
        // end with it, because setSorted(false) empties the kept values.
        if (r < 0 || r >= m_stSortedValues.size()) {
            setSorted(false);
            return;
        }
        const QVariant stValue = sortValue(sourceModel()->index(r, nColumn));
        if (stValue == m_stSortedValues.at(r))
            continue;
        m_stSortedValues[r] = stValue;
        // A new value ends the sort only where it stands out of order.
        const int nRow = mapFromSource(sourceModel()->index(r, 0)).row();
        // With a, c, e in ascending rows 0 to 2, c turning into d passes both pairs and the sort
        // stays; turning into f fails the pair of rows 1 and 2. A source row with no proxy row
        // ends the sort too.
        if (nRow < 0 || !pairInOrder(nRow - 1) || !pairInOrder(nRow)) {
            setSorted(false);
            return;
        }
    }
}

bool CQFileTableSortFilterProxyModel::pairInOrder(int nUpper) const
{
    // The first row has no upper neighbour and the last no lower one; a missing pair counts as in
    // order.
    if (nUpper < 0 || nUpper + 1 >= rowCount())
        return true;
    const QModelIndex stUpper = mapToSource(index(nUpper, sortColumn()));
    const QModelIndex stLower = mapToSource(index(nUpper + 1, sortColumn()));
    // Equal values pass in both directions, since only a strict less-than the wrong way round
    // fails the pair.
    return sortOrder() == Qt::AscendingOrder ? !lessThan(stLower, stUpper) : !lessThan(stUpper, stLower);
}

// Keeps the values lined up with the source rows: removing rows 1 to 2 of five moves the value at
// 3 to 1. The remaining rows are still in order, so the sorted state stays.
void CQFileTableSortFilterProxyModel::followSourceRemoval(int nFirst, int nLast)
{
    if (nFirst >= 0 && nLast < m_stSortedValues.size() && nFirst <= nLast)
        m_stSortedValues.remove(nFirst, nLast - nFirst + 1);
}

void CQFileTableSortFilterProxyModel::setSourceModel(QAbstractItemModel *sourceModel)
{
    // Otherwise changes in the former model would be checked against the rows of the new one.
    disconnect(m_stSourceChanged);
    disconnect(m_stSourceRemoved);
    // The base class connects itself to the model here, ahead of the connections below, so its
    // mapping has taken a change in before followSourceChange() asks for a row.
    QSortFilterProxyModel::setSourceModel(sourceModel);
    clearManualOrder();
    if (!sourceModel)
        return;
    // Followed in source rows: the sorted values are kept per source row.
    m_stSourceChanged = connect(sourceModel, &QAbstractItemModel::dataChanged, this,
                                &CQFileTableSortFilterProxyModel::followSourceChange);
    m_stSourceRemoved = connect(sourceModel, &QAbstractItemModel::rowsRemoved, this,
                                [this](const QModelIndex &parent, int nFirst, int nLast) {
                                    if (!parent.isValid())
                                        followSourceRemoval(nFirst, nLast);
                                });
}

int CQFileTableSortFilterProxyModel::baseRow(int nRow) const
{
    // Without a manual order, or for a row outside it, the row comes back unchanged.
    return nRow >= 0 && nRow < m_stToBase.size() ? m_stToBase[nRow] : nRow;
}

int CQFileTableSortFilterProxyModel::manualRow(int nBaseRow) const
{
    return nBaseRow >= 0 && nBaseRow < m_stFromBase.size() ? m_stFromBase[nBaseRow] : nBaseRow;
}

QModelIndex CQFileTableSortFilterProxyModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (m_stToBase.isEmpty() || !proxyIndex.isValid())
        return QSortFilterProxyModel::mapToSource(proxyIndex);
    // The base proxy finds its mapping through the internal pointer, so the pointer must go along
    // with the replaced row.
    return QSortFilterProxyModel::mapToSource(
        createIndex(baseRow(proxyIndex.row()), proxyIndex.column(), proxyIndex.internalPointer()));
}

QModelIndex CQFileTableSortFilterProxyModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    const QModelIndex stBase = QSortFilterProxyModel::mapFromSource(sourceIndex);
    if (m_stToBase.isEmpty() || !stBase.isValid())
        return stBase;
    return createIndex(manualRow(stBase.row()), stBase.column(), stBase.internalPointer());
}

bool CQFileTableSortFilterProxyModel::swapRows(int nRowA, int nRowB)
{
    // Tested before the maps are built, so a refused swap leaves the order and the sorted state as
    // they were.
    if (!index(nRowA, 0).isValid() || !index(nRowB, 0).isValid())
        return false;
    // The first swap starts from the identity, where each row stands for itself. With three rows,
    // swapping 0 and 2 gives m_stToBase 2, 1, 0; swapping 0 and 1 next gives 1, 2, 0 with the
    // inverse 2, 0, 1.
    if (m_stToBase.isEmpty()) {
        const int nRows = rowCount();
        m_stToBase.resize(nRows);
        std::iota(m_stToBase.begin(), m_stToBase.end(), 0);
        m_stFromBase = m_stToBase;
    }
    setSorted(false);
    std::swap(m_stToBase[nRowA], m_stToBase[nRowB]);
    m_stFromBase[m_stToBase[nRowA]] = nRowA;
    m_stFromBase[m_stToBase[nRowB]] = nRowB;
    return true;
}

void CQFileTableSortFilterProxyModel::clearManualOrder()
{
    if (m_stToBase.isEmpty())
        return;
    // Persistent indexes (selection, current row) go back to the sorted rows
    // they stood for, so the coming change moves them with their entries.
    const QModelIndexList stPersistent = persistentIndexList();
    for (const QModelIndex &stIndex : stPersistent) {
        if (!stIndex.parent().isValid())
            changePersistentIndex(stIndex, createIndex(baseRow(stIndex.row()), stIndex.column(),
                                                       stIndex.internalPointer()));
    }
    // Cleared only after the loop, because baseRow() reads the map: under 2, 1, 0 an index at row
    // 0 goes to row 2.
    m_stToBase.clear();
    m_stFromBase.clear();
}

// Takes sorted rows, not manual ones. Removing sorted row 1 from the order 3, 0, 2, 1 drops the
// entry 1 and lowers 3 and 2, which leaves 2, 0, 1.
void CQFileTableSortFilterProxyModel::followRemovedRows(int nFirst, int nLast)
{
    if (m_stToBase.isEmpty())
        return;
    // The manual order keeps its entries; the sorted rows after the removed ones move up.
    const int nCount = nLast - nFirst + 1;
    QVector<int> stToBase;
    stToBase.reserve(m_stToBase.size());
    for (int nBase : qAsConst(m_stToBase)) {
        if (nBase < nFirst)
            stToBase.append(nBase);
        else if (nBase > nLast)
            stToBase.append(nBase - nCount);
    }
    m_stToBase = stToBase;
    m_stFromBase.resize(m_stToBase.size());
    for (int r = 0; r < m_stToBase.size(); ++r)
        m_stFromBase[m_stToBase[r]] = r;
}

// Existing entries are raised first to free the new numbers. Inserting sorted row 1 into 2, 0, 1
// gives 3, 0, 2, then 3, 1, 0, 2, so the new row stands at proxy row 1.
void CQFileTableSortFilterProxyModel::followInsertedRows(int nFirst, int nLast)
{
    if (m_stToBase.isEmpty())
        return;
    // New rows stand where they were announced; the others keep their order.
    const int nCount = nLast - nFirst + 1;
    for (int &nBase : m_stToBase) {
        if (nBase >= nFirst)
            nBase += nCount;
    }
    for (int i = 0; i < nCount; ++i)
        m_stToBase.insert(qMin(nFirst + i, m_stToBase.size()), nFirst + i);
    m_stFromBase.resize(m_stToBase.size());
    for (int r = 0; r < m_stToBase.size(); ++r)
        m_stFromBase[m_stToBase[r]] = r;
}

void CQFileTableSortFilterProxyModel::repaintManualRows(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // A change in the source is announced at its sorted row; under a manual
    // order the row stands elsewhere, so announce the rows it may stand at.
    if (m_stToBase.isEmpty() || m_blRepainting || topLeft.parent().isValid())
        return;
    // Starts as an empty range that the loop widens. If sorted rows 0 and 1 stand at 2 and 0, rows
    // 0 to 2 are announced, including the unchanged one between them.
    int nTop = rowCount();
    int nBottom = -1;
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        nTop = qMin(nTop, manualRow(r));
        nBottom = qMax(nBottom, manualRow(r));
    }
    if (nBottom < 0)
        return;
    // This slot listens to the very signal it sends; the flag stops it from answering itself.
    m_blRepainting = true;
    emit dataChanged(index(nTop, topLeft.column()), index(nBottom, bottomRight.column()));
    m_blRepainting = false;
}
