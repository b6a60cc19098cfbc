#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemView;

// The text a table's delegate draws into a cell now (its status text as the user
// reads it, say), its lines joined again where a long text was broken to fit.
QString paintedText(const QAbstractItemView &stView, int nRow, int nColumn);
// The same text as the lines it is drawn in, where a long text was broken to fit.
QStringList paintedLines(const QAbstractItemView &stView, int nRow, int nColumn);
