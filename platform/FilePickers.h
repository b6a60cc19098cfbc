#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// One type of a file picker's type list.
struct CFileTypeFilter
{
    QString szName;    // shown to the user: the entry's whole text
    QString szPattern; // patterns separated by ';', e.g. "*.xls;*.xlsx"
};

// Splits a picker filter into types: entries at ";;" or, without that, at line breaks;
// each entry's pattern is the text inside its last "(...)" (the whole entry without
// one, "*" when empty), runs of ';' and white space becoming one ';'.
QList<CFileTypeFilter> parseFileTypeFilter(const QString &szFilter);

// Modal file picker: chosen existing files as absolute paths with '/', in the
// dialog's order; empty when cancelled. Links are returned as themselves.
// Both pickers open in szDir when it is a folder, else in the home folder.
QStringList getOpenFileNamesNative(QWidget *lpParent, bool blMultiple, const QString &szTitle,
                                   const QString &szDir, const QString &szFilter, int nSelectedFilter);
// Modal folder picker; with blMultiple several folders can be chosen at once.
QStringList getExistingDirectoriesNative(QWidget *lpParent, bool blMultiple, const QString &szTitle,
                                         const QString &szDir);

// What a picker was asked; tests answer pickers through setFilePickerAnswerer.
struct CFilePickerRequest
{
    bool blFolders = false;
    bool blMultiple = false;
    QString szTitle;
    QString szDir;
    QString szFilter;
};
using FilePickerAnswerer = std::function<QStringList(const CFilePickerRequest &)>;
// While set, both pickers return the answerer's answer instead of showing a
// dialog. Returns the answerer it replaces.
FilePickerAnswerer setFilePickerAnswerer(FilePickerAnswerer fnAnswerer);
