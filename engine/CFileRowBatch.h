#pragma once

#include <QVariant>
#include <QVector>

// One value a job writes into a file table: model rows [row, row + rows),
// column, role (Qt::DisplayRole for the text). A row at or past the end of
// the table extends it.
// Rows that get the same values (the marks of an export) go as one write.
struct CFileCellWrite
{
    int row = 0;
    int column = 0;
    int role = 0;
    QVariant value;
    int rows = 1;
};

// Results of a few hundred rows, applied on the GUI thread in one go.
using CFileRowBatch = QVector<CFileCellWrite>;

// One value of the cells every row of a run gets.
struct CFileCellValue
{
    int column = 0;
    int role = 0;
    QVariant value;
};

using CFileRowCells = QVector<CFileCellValue>;
