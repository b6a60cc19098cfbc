/*
 * Compile-and-link check of the interface the main window relies on: the single test passes fields
 * and function addresses to an empty template, which is enough to make the compiler resolve them.
 * Only the accessors of the parameter records really run; the parsers, workers and pickers are
 * named by address and never called. No result is compared, so the test passes once it builds and
 * those accessors return.
 */
#include "FileCreator.h"
#include "FileIcons.h"
#include "FileInfo.h"
#include "FileInfoOperator.h"
#include "FileInfoParser.h"
#include "FileNames.h"
#include "FilePickers.h"
#include "NewName.h"
#include "OperParamStore.h"
#include "RuleFile.h"
#include "RuleFileInfoParser.h"

#include <QtTest>

// The names the main window uses of the engine and the workers, each used once
// here so that a renamed or removed one fails the build.
class TestEngineServices : public QObject
{
    Q_OBJECT

private slots:
    void namesTheWindowUses();
};

namespace {
// The empty body reads nothing, and the const references copy nothing, so a mutex or an unset
// field can be passed as well as a function pointer. Types are deduced, so a changed field type or
// signature still builds as long as the name stays unambiguous.
template <typename... T>
void use(const T &...)
{
}
}

void TestEngineServices::namesTheWindowUses()
{
    OperParamStore &store = operParamStore();
    use(store.enterRename, store.saveOperParam, store.autoCreateDir, store.autoRename, store.contextMenuItem,
        store.businessType);
    use(currentOperParam(), renameDirParam(), extractDirNameParam());
    // Binding to a non-const reference also requires the accessor to hand out an existing record;
    // one returning by value would not compile.
    OperParam &p = renameFileParam();
    use(p.mutex, p.saveAsType, p.saveToDir, p.ruleFlags, p.ruleFileType, p.ruleFilePaths, p.ruleFileLibTypes,
        p.ruleFileBooks, p.ruleFileSheets, p.ruleFileColumns, p.ruleFileRows, p.ruleFileNameIndex, p.unmatchedPaths);
    // The name and extension rules are typed records of their own (NamePartRules).
    use(p.name, p.numDateSource, p.ext, p.refDateTime, p.timeAttrFlags, p.createdTime, p.modifiedTime,
        p.accessedTime);
    use(p.files, p.undoStack, p.undoResults, p.runId, p.longestNameLength, p.longestNamePath, p.longestPinyinLength,
        p.longestPinyinPath);
    TimeAttrOperParam &t = fileTimeAttrParam();
    use(t.createdEditStamp, t.modifiedEditStamp, dirTimeAttrParam());
    ExtractOperParam &e = extractFileNameParam();
    use(e.exportFormat, e.exportDir, e.exportName, e.exportExt, e.lastExportPath);
    CreateOperParam &c = createFileParam();
    use(c.createCount, c.createDir, c.createType, c.createTemplates, c.createExtensions);
    // Left without values on purpose: its fields are only bound to references, never read.
    FileInfo f;
    use(f.isDir, f.absoluteFilePath, f.fileName, f.absolutePath, f.baseName, f.completeBaseName, f.suffix,
        f.completeSuffix, f.birthTime, f.lastModified, f.importedName, f.newName, f.newBaseName, f.newSuffix,
        f.nameNumber, f.suffixNumber);
    // A bare address of an overloaded function gives template deduction nothing to choose by, so
    // qOverload picks one by its parameters. The names without it must each stay a single
    // function.
    use(qOverload<const FileInfo &, const NewNameHints &>(&computeNewName), &isValidFileName, &replaceLineBreaks, &fileTypeIcon, &folderIcon,
        &getExistingDirectoriesNative, &getOpenFileNamesNative, &parseRuleFileSync, &readExcelCellText,
        &releaseExcelBook);
    // Both list forms are named, so dropping either the QUrl or the QString one fails the build.
    use(qOverload<QList<QUrl>>(&FileInfoParser::setParseList), qOverload<QList<QString>>(&FileInfoParser::setParseList),
        &FileInfoParser::setParseDir, &FileInfoParser::parse,
        &FileInfoParser::setSkipDirs, &FileInfoParser::setSkipFiles, &FileInfoParser::setRecursive,
        &FileInfoParser::setExpandDirs, &FileInfoParser::enableParse, &FileInfoParser::disableParse,
        &FileInfoParser::quit, &FileInfoParser::parsedCount, &FileInfoParser::skippedCount,
        &FileInfoParser::repeatedCount, &FileInfoParser::totalCount, &FileInfoParser::finished);
    // Member pointers need no object, so no worker is created and no file is touched.
    use(&FileInfoOperator::rename, &FileInfoOperator::changeFileAttr, &FileInfoOperator::extractName,
        &FileInfoOperator::undo, &FileInfoOperator::undoChangeFileAttr, &FileInfoOperator::enableOperation,
        &FileInfoOperator::disableOperation, &FileInfoOperator::quit, &FileInfoOperator::processedCount,
        &FileInfoOperator::totalCount, &FileInfoOperator::failedCount, &FileInfoOperator::renameFinished,
        &FileInfoOperator::undoFinished, &FileInfoOperator::changeFileAttrFinished,
        &FileInfoOperator::undoChangeFileAttrFinished, &FileInfoOperator::extractNameFinished);
    use(&FileCreator::create, &FileCreator::enableOperation, &FileCreator::disableOperation, &FileCreator::quit,
        &FileCreator::processedCount, &FileCreator::totalCount, &FileCreator::failedCount, &FileCreator::createFinished);
    use(qOverload<QString>(&RuleFileInfoParser::setParseFile), &RuleFileInfoParser::preParse, &RuleFileInfoParser::preParseFinished,
        &RuleFileInfoParser::parse, &RuleFileInfoParser::finished, &RuleFileInfoParser::enableParse,
        &RuleFileInfoParser::disableParse, &RuleFileInfoParser::quit, &RuleFileInfoParser::validRowCount,
        &RuleFileInfoParser::invalidRowCount, &RuleFileInfoParser::totalRowCount);
}

// Creates the Qt application object before the test runs, so the accessors are called with one in
// place.
QTEST_MAIN(TestEngineServices)
#include "tst_engineservices.moc"
