#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct OperParam;
class QStandardItemModel;

namespace WorkerTestSupport {

// Makes files and folders under szRoot from relative paths; a path ending in
// "/" is a folder, a file holds its own relative path as content.
bool createTree(const QString &szRoot, const QStringList &stEntries);

// Empties what the gathering fills in a record: entries, unmatched paths,
// longest names and running numbers.
void resetGatheredState(OperParam &stRec);

// Column 0 role 256 (the entry's path) of every model row, in model order.
QStringList modelPaths(const QStandardItemModel &stModel);

// Each path joined to szRoot.
QStringList underRoot(const QString &szRoot, const QStringList &stRelative);

} // namespace WorkerTestSupport
