#pragma once

#include <QVariant>
#include <QVector>

// One value a job writes into a file table: model row, column, role
// (Qt::DisplayRole for the text). A cell that has no item yet gets a new one,
// and a row at or past the end of the table extends it.
struct CFileCellWrite
{
    int row = 0;
    int column = 0;
    int role = 0;
    QVariant value;
};

// Results of a few hundred rows, applied on the GUI thread in one go.
using CFileRowBatch = QVector<CFileCellWrite>;
