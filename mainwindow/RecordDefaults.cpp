/*
 * Supplies the values the records start from and writes them into the store. Each record is
 * changed under its own lock, one after another, so no two locks are held at once. Only the fields
 * named here are written; the others keep what they hold.
 */
#include "RecordDefaults.h"

#include <QDir>
#include <QStandardPaths>

QMap<EmCreateType, QString> defaultCreateExtensions()
{
    // Other maps to an empty extension rather than being left out, so the map has an entry for it.
    return {{EmCreateType::Word, QStringLiteral("docx")}, {EmCreateType::Excel, QStringLiteral("xlsx")},
            {EmCreateType::Ppt, QStringLiteral("pptx")},  {EmCreateType::Pdf, QStringLiteral("pdf")},
            {EmCreateType::Txt, QStringLiteral("txt")},   {EmCreateType::Other, QString()}};
}

QString defaultOutputFolder()
{
    return QDir::fromNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

void applyStartDefaults(OperParamStore &stStore, const QString &szNewFileName)
{
    stStore.businessType = BusinessRenameFile;
    const QString szDesktop = defaultOutputFolder();
    {
        OperParam &stRecord = stStore.renameFile;
        const CRecordLock lock(stRecord);
        // An assignment, so numbering becomes the only rule on; the creation record below merely
        // adds its flag to those it has.
        stRecord.ruleFlags = EmRuleFlag::NameNumbering;
        stRecord.name.numPos = EmNumPos::Before;
        stRecord.name.numType = EmNumType::Decimal;
        stRecord.name.numPlacement = EmNumPlacement::Add;
        stRecord.name.numWidth = 1;
        stRecord.name.numStart = 1;
        stRecord.name.numStep = 1;
        // With start 1 and step 1 the numbers run 1, 2, 3; kNoNumber marks that none has been
        // given yet.
        stRecord.name.numCurrent = kNoNumber;
        stRecord.ext.numCurrent = kNoNumber;
        stRecord.saveToDir = szDesktop;
    }
    {
        const CRecordLock lock(stStore.renameDir);
        stStore.renameDir.saveToDir = szDesktop;
    }
    for (ExtractOperParam *lpRecord : {&stStore.extractFileName, &stStore.extractDirName}) {
        const CRecordLock lock(*lpRecord);
        lpRecord->exportDir = szDesktop;
        lpRecord->exportFormat = EmExportFormat::Excel;
    }
    CreateOperParam &stCreate = stStore.createFile;
    // The last record needs no block of its own: this lock is held to the end of the function.
    const CRecordLock lock(stCreate);
    stCreate.createDir = szDesktop;
    stCreate.createType = EmCreateType::Folder;
    stCreate.createExtensions = defaultCreateExtensions();
    stCreate.ruleFlags |= EmRuleFlag::NameRule;
    stCreate.name.ruleKind = EmRuleKind::NewText;
    stCreate.name.newText = szNewFileName;
}
