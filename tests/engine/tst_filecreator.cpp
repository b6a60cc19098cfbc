#include "CFileTable.h"
#include "FileCreator.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "support/CFakeFileSystem.h"
#include "support/ForeignOwner.h"
#include "support/RowStoreRows.h"
#include "support/TestFiles.h"
#include "support/WorkerTestSupport.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace WorkerTestSupport;

namespace {
constexpr int kStatusColumn = FileTableLayout::Create::Status;

struct Row
{
    Row(const QString &szName, const QString &szBase, bool blFolder = false, const QString &szTarget = {})
        : name(szName), base(szBase), folder(blFolder), target(szTarget)
    {
    }
    QString name; // with extension
    QString base;
    bool folder;
    QString target; // empty: the output folder plus the name
};
} // namespace

class TestFileCreator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void numbering_data();
    void numbering();
    void percentNamesNumbered_data();
    void percentNamesNumbered();
    void templateOrEmpty_data();
    void templateOrEmpty();
    void invalidNamesTouchNothing_data();
    void invalidNamesTouchNothing();
    void folderWithParents();
    void longNumberedTargetFails();
    void deepFolderCreation();
    void refusedCreationFails();
    void productSubFolder();
    void productSubFolderTakenByAnother_data();
    void productSubFolderTakenByAnother();
    void productFolderTakenWithRequest();
    void subFolderSwappedAfterItsCheck_data();
    void subFolderSwappedAfterItsCheck();
    void templateReplacedByALink_data();
    void templateReplacedByALink();
    void noCreationRecordMakesNothing();
    void rowOutsideTheFolderMakesNothing();

private:
    void fillTable(const QVector<Row> &stRows);
    QList<int> runCreation();

    QTemporaryDir m_dir;
    QString m_out;
    QString m_finishedDir; // what the last run's finish signal carried
    CFileTable &table() const { return m_tables->table(BusinessCreateFile); }
    CQFileRowStore &model() const { return m_tables->model(BusinessCreateFile); }

    QScopedPointer<CTestTables> m_tables;
    QScopedPointer<FileCreator> m_creator;
};

void TestFileCreator::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_tables.reset(new CTestTables);
    m_creator.reset(new FileCreator);
    QVERIFY(TestFiles::write(m_dir.filePath("template.docx"), "template content"));
}

void TestFileCreator::init()
{
    m_out = m_dir.filePath(QStringLiteral("out_%1_%2")
                               .arg(QTest::currentTestFunction(), QString(QTest::currentDataTag()).remove(' ')));
    QVERIFY(QDir().mkpath(m_out));
    if (!m_tables)
        m_tables.reset(new CTestTables);
    operParamStore().autoCreateDir = false;
    operParamStore().autoRename = true;
    CreateOperParam &stRec = createFileParam();
    stRec.createDir = m_out;
    stRec.createType = EmCreateType::Txt;
    stRec.createTemplates = {{EmCreateType::Word, m_dir.filePath("template.docx")}};
    stRec.createExtensions = {{EmCreateType::Word, "docx"}, {EmCreateType::Txt, "txt"}};
    table().setSettingTypeId(1);
}

void TestFileCreator::fillTable(const QVector<Row> &stRows)
{
    using namespace FileTableLayout;
    model().removeRows(0, model().rowCount());
    for (const Row &stRow : stRows) {
        const QString szTarget = stRow.target.isEmpty() ? m_out + '/' + stRow.name : stRow.target;
        RowStoreRows::appendRow(model(), {{stRow.name,
                                           {{PathRole, szTarget},
                                            {FolderRole, stRow.folder},
                                            {NewBaseNameRole, stRow.base}}},
                                          {m_out},
                                          RowStoreRows::rolesOnly({{StatusRole, int(StatusPending)}})});
    }
}

QList<int> TestFileCreator::runCreation()
{
    ++createFileParam().runId;
    CWorkerSignal finished(m_creator.data(), &FileCreator::createFinished);
    m_creator->enableOperation();
    m_creator->create(table());
    // The setting type was taken with the request: changing it now has no effect.
    table().setSettingTypeId(5);
    if (!finished.waitFor())
        return {};
    m_finishedDir = finished.at(0).at(0).toString();
    return rowStatuses(model(), kStatusColumn, createFileParam().runId);
}

void TestFileCreator::numbering_data()
{
    QTest::addColumn<int>("settingType");
    QTest::addColumn<bool>("autoRename");
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<QStringList>("made");
    QTest::addColumn<QStringList>("shown"); // the rows' names and paths afterwards
    QTest::newRow("custom, numbering on") << 1 << true << QList<int>{2, 2, 2}
                                         << QStringList{"note(1).txt", "note(2).txt", "other.txt"}
                                         << QStringList{"note(1).txt", "note(2).txt", "other.txt"};
    QTest::newRow("import setting") << 5 << true << QList<int>{3, 3, 2} << QStringList{"other.txt"}
                                    << QStringList{"note.txt", "note.txt", "other.txt"};
    QTest::newRow("numbering off") << 1 << false << QList<int>{3, 3, 2} << QStringList{"other.txt"}
                                   << QStringList{"note.txt", "note.txt", "other.txt"};
}

void TestFileCreator::numbering()
{
    QFETCH(int, settingType);
    QFETCH(bool, autoRename);
    QFETCH(QList<int>, statuses);
    QFETCH(QStringList, made);
    QFETCH(QStringList, shown);
    QVERIFY(TestFiles::write(m_out + "/note.txt", "mine"));
    table().setSettingTypeId(settingType);
    operParamStore().autoRename = autoRename;
    fillTable({{"note.txt", "note"}, {"note.txt", "note"}, {"other.txt", "other"}});
    QCOMPARE(runCreation(), statuses);
    QCOMPARE(m_creator->failedCount(), statuses.count(3));
    QCOMPARE(m_creator->processedCount(), 3);
    made.prepend("note.txt");
    made.sort();
    QCOMPARE(QDir(m_out).entryList(QDir::Files, QDir::Name), made);
    QCOMPARE(TestFiles::read(m_out + "/note.txt"), QByteArray("mine"));
    // A row made under a clash number shows the name made, as a renamed row does.
    QStringList stNames, stPaths, stShownPaths;
    for (int r = 0; r < model().rowCount(); ++r) {
        stNames << model().text(r, 0);
        stPaths << model().value(r, 0, FileTableLayout::PathRole).toString();
        stShownPaths << m_out + '/' + shown.at(r);
    }
    QCOMPARE(stNames, shown);
    QCOMPARE(stPaths, stShownPaths);
}

void TestFileCreator::percentNamesNumbered_data()
{
    TestFiles::addPercentNameRows();
}

void TestFileCreator::percentNamesNumbered()
{
    QFETCH(QString, base);
    QVERIFY(TestFiles::write(m_out + '/' + base + ".txt", "mine"));
    fillTable({{base + ".txt", base}, {base + ".txt", base}});
    QCOMPARE(runCreation(), (QList<int>{2, 2}));
    QCOMPARE(QDir(m_out).entryList(QDir::Files, QDir::Name),
             (QStringList{base + "(1).txt", base + "(2).txt", base + ".txt"}));
    QCOMPARE(TestFiles::read(m_out + '/' + base + ".txt"), QByteArray("mine"));
}

void TestFileCreator::templateOrEmpty_data()
{
    QTest::addColumn<int>("createType");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("note without template") << 6 << "a.txt" << QByteArray();
    QTest::newRow("document from template") << 2 << "a.docx" << QByteArray("template content");
}

void TestFileCreator::templateOrEmpty()
{
    QFETCH(int, createType);
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    createFileParam().createType = fromCode<EmCreateType>(createType);
    fillTable({{name, "a"}});
    QCOMPARE(runCreation(), QList<int>{2});
    QVERIFY(QFileInfo(m_out + '/' + name).isFile());
    QCOMPARE(TestFiles::read(m_out + '/' + name), content);
    QCOMPARE(model().text(0, kStatusColumn),
             QStringLiteral("Created successfully"));
}

void TestFileCreator::invalidNamesTouchNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // As the preview says of them.
    const QString bad = QStringLiteral("Incorrect file name");
    QTest::newRow("empty") << "" << bad;
    QTest::newRow("colon") << "a:b.txt" << bad;
    QTest::newRow("reserved") << "CON" << bad;
    QTest::newRow("parent") << ".." << bad;
    // Names are held to the file system's 255 bytes, and the row says so.
    const QString tooLong = QStringLiteral("Name is too long");
    QTest::newRow("too long") << QString(261, 'n') << tooLong;
    QTest::newRow("90 Chinese characters") << QString(90, QChar(0x540d)) + ".txt" << tooLong;
    // A blank name cell leaves the extension alone, which would make a hidden file.
    const QString noBase = QStringLiteral("The new name cannot be an extension alone");
    QTest::newRow("extension alone") << ".docx" << noBase;
    const QString hidden = QStringLiteral("A new name beginning with a dot would hide the entry");
    QTest::newRow("leading dot") << "..docx" << hidden;
    QTest::newRow("two extensions") << ".tar.gz" << hidden;
}

void TestFileCreator::invalidNamesTouchNothing()
{
    QFETCH(QString, name);
    fillTable({{name, name}});
    QCOMPARE(runCreation(), QList<int>{3});
    QVERIFY(QDir(m_out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    QTEST(model().text(0, kStatusColumn), "text");
}

void TestFileCreator::folderWithParents()
{
    createFileParam().createType = EmCreateType::Folder;
    const QString szTarget = m_out + "/deep/er/new folder";
    fillTable({{"new folder", "new folder", true, szTarget}});
    QCOMPARE(runCreation(), QList<int>{2});
    QVERIFY(QFileInfo(szTarget).isDir());
    // The same folder again, with numbering: made in the output folder itself.
    table().setSettingTypeId(1);
    QCOMPARE(runCreation(), QList<int>{2});
    QVERIFY(QFileInfo(m_out + "/new folder(1)").isDir());
}

void TestFileCreator::longNumberedTargetFails()
{
    // A name of 255 bytes is made; numbered "(1)" it no longer fits.
    const QString szBase = QString(251, 'b');
    fillTable({{szBase + ".txt", szBase}, {szBase + ".txt", szBase}});
    QCOMPARE(runCreation(), (QList<int>{2, 3}));
    QCOMPARE(model().text(1, kStatusColumn), QStringLiteral("Name is too long"));
    QCOMPARE(QDir(m_out).entryList(QDir::Files), QStringList{szBase + ".txt"});
}

void TestFileCreator::deepFolderCreation()
{
    // Folders far beyond 260 characters take new entries; a path of 4096 bytes fails.
    const QString szDeep = TestFiles::makeDeepFolder(m_out, 4000);
    QVERIFY(!szDeep.isEmpty());
    const QString szFits = QString(90, 'f') + ".txt";
    const QString szTooLong = QString(91, 'f') + ".txt";
    fillTable({{szFits, szFits.chopped(4), false, szDeep + '/' + szFits},
               {szTooLong, szTooLong.chopped(4), false, szDeep + '/' + szTooLong}});
    QCOMPARE(runCreation(), (QList<int>{2, 3}));
    QCOMPARE(model().text(1, kStatusColumn), QStringLiteral("File path is too long"));
    QCOMPARE(QDir(szDeep).entryList(QDir::Files), QStringList{szFits});
}

void TestFileCreator::refusedCreationFails()
{
    // Access denied cannot happen to root on a real folder.
    CFakeFileSystem fake;
    fake.failWith(QStringLiteral("createNewFile"), QStringLiteral("denied"), 5);
    fillTable({{"denied.txt", "denied"}, {"fine.txt", "fine"}});
    QCOMPARE(runCreation(), (QList<int>{3, 2}));
    QCOMPARE(m_creator->failedCount(), 1);
    QVERIFY(!QFileInfo::exists(m_out + "/denied.txt"));
}

void TestFileCreator::productSubFolder()
{
    // The sub-folder is made by the run, reported with its separator, and a clash
    // inside it is numbered there.
    operParamStore().autoCreateDir = true;
    const QString szSub = m_out + '/' + table().jobSettings().productFolder;
    fillTable({{"new.txt", "new", false, szSub + "/new.txt"}});
    QCOMPARE(runCreation(), QList<int>{2});
    QCOMPARE(m_finishedDir, szSub + '/');
    QVERIFY(QFileInfo(szSub + "/new.txt").isFile());
    table().setSettingTypeId(1);
    QCOMPARE(runCreation(), QList<int>{2});
    QCOMPARE(QDir(szSub).entryList(QDir::Files, QDir::Name), (QStringList{"new(1).txt", "new.txt"}));
}

void TestFileCreator::productSubFolderTakenByAnother_data()
{
    QTest::addColumn<QString>("taken"); // what is at the sub-folder's name: "theirs" (another user's folder) or "link"
    // The row foresaw the numbered sub-folder, which a link took before the run.
    QTest::addColumn<bool>("foreseenTaken");
    QTest::newRow("another user's folder") << "theirs" << false;
    QTest::newRow("a link") << "link" << false;
    QTest::newRow("the numbered one foreseen, taken since") << "link" << true;
}

void TestFileCreator::productSubFolderTakenByAnother()
{
    // In a shared folder, whatever another put under the sub-folder's name gets
    // none of the user's new files: they are made in a numbered sub-folder of the
    // user's own, which the row and the finish show.
    QFETCH(QString, taken);
    QFETCH(bool, foreseenTaken);
    if (taken == "theirs" && !ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    const ForeignOwner::TakeBackAtEnd takeBack(m_out);
    operParamStore().autoCreateDir = true;
    const auto cleanup = qScopeGuard([&]() { operParamStore().autoCreateDir = false; });
    const QString szSub = m_out + '/' + table().jobSettings().productFolder;
    QVERIFY(TestFiles::makeTree(m_out, {"elsewhere/"}));
    QVERIFY(taken == "link" ? QFile::link("elsewhere", szSub) : QDir().mkdir(szSub) && ForeignOwner::give({szSub}));
    if (foreseenTaken)
        QVERIFY(QFile::link("elsewhere", szSub + "(1)"));
    const QString szMade = szSub + (foreseenTaken ? "(2)" : "(1)");
    fillTable({{"new.txt", "new", false, szSub + (foreseenTaken ? "(1)" : "") + "/new.txt"}});
    QCOMPARE(runCreation(), QList<int>{2});
    QCOMPARE(model().value(0, 0, FileTableLayout::PathRole).toString(), szMade + "/new.txt");
    QCOMPARE(m_finishedDir, szMade + "/");
    QVERIFY(QFileInfo(szMade + "/new.txt").isFile());
    QVERIFY(!QFileInfo::exists(m_out + "/elsewhere/new.txt"));
    QCOMPARE(QDir(szSub).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestFileCreator::subFolderSwappedAfterItsCheck_data()
{
    QTest::addColumn<int>("type"); // EmCreateType: an empty file, a template's copy or a folder
    QTest::addColumn<QString>("act"); // the call the sub-folder is swapped just before
    QTest::addColumn<bool>("link"); // a link to another folder put in its place, else another folder
    // Swapped within the act, after every look at the sub-folder, else just before the act.
    QTest::addColumn<bool>("within");

    for (const bool blWithin : {false, true}) {
        for (const bool blLink : {true, false}) {
            const char *szPut = blLink ? "link" : "folder";
            const char *szWhen = blWithin ? ", within the act" : "";
            QTest::addRow("empty file, %s%s", szPut, szWhen) << int(EmCreateType::Txt) << "createNewFile" << blLink
                                                              << blWithin;
            QTest::addRow("template, %s%s", szPut, szWhen) << int(EmCreateType::Word) << "copyFile" << blLink
                                                            << blWithin;
            QTest::addRow("folder, %s%s", szPut, szWhen) << int(EmCreateType::Folder) << "makeHeldDir" << blLink
                                                          << blWithin;
        }
    }
}

void TestFileCreator::subFolderSwappedAfterItsCheck()
{
    // Another member of a shared folder renames the sub-folder away once the run
    // has made it and puts a link to a folder of theirs (or another folder) in
    // its place: nothing is made there, and the rows say why. Swapped within the
    // act, the entry begun still lands in the folder held, wherever it is now.
    QFETCH(int, type);
    QFETCH(QString, act);
    QFETCH(bool, link);
    QFETCH(bool, within);
    operParamStore().autoCreateDir = true;
    const auto cleanup = qScopeGuard([&]() { operParamStore().autoCreateDir = false; });
    createFileParam().createType = fromCode<EmCreateType>(type);
    const QString szSub = m_out + '/' + table().jobSettings().productFolder;
    QVERIFY(TestFiles::makeTree(m_out, {"theirs/"}));
    CFakeFileSystem fake;
    bool blSwapped = false;
    const auto fnSwap = [&](const QString &) {
        blSwapped = QDir(m_out).rename(QFileInfo(szSub).fileName(), "away")
                    && (link ? QFile::link("theirs", szSub) : QDir().mkdir(szSub));
    };
    // The sub-folder itself may be made by the same call: the act is the first inside it.
    std::function<void(const QString &)> fnFind = [&](const QString &szPath) {
        if (!szPath.startsWith(szSub + '/'))
            fake.beforeNext(act, fnFind);
        else if (within)
            fake.beforeNext("openFolderToMakeIn", fnSwap);
        else
            fnSwap(szPath);
    };
    fake.beforeNext(act, fnFind);
    const bool blFolder = type == int(EmCreateType::Folder);
    fillTable({{"one", "one", blFolder, szSub + "/one"}, {"two", "two", blFolder, szSub + "/two"}});
    QCOMPARE(runCreation(), (QList<int>{within ? 2 : 3, 3}));
    QVERIFY(blSwapped);
    const QString moved = QStringLiteral("The folder was moved or replaced after it was checked; nothing was put into it");
    QCOMPARE(model().text(within ? 1 : 0, kStatusColumn), moved);
    QCOMPARE(TestFiles::tree(m_out + "/theirs"), QStringList());
    QStringList stAway;
    if (within)
        stAway << (blFolder ? "one/" : type == int(EmCreateType::Word) ? "one=template content" : "one=");
    QCOMPARE(TestFiles::tree(m_out + "/away"), stAway);
    if (!link)
        QCOMPARE(TestFiles::tree(szSub), QStringList());
}

void TestFileCreator::templateReplacedByALink_data()
{
    QTest::addColumn<bool>("meanwhile"); // swapped just before the copy, else before the run
    QTest::addColumn<QString>("status");

    QTest::newRow("before the run") << false << "Not a regular file; left untouched";
    QTest::newRow("after its proof") << true << "Another entry is now at this path; left untouched";
}

void TestFileCreator::templateReplacedByALink()
{
    // The template chosen lies in a team folder, and another member replaces it
    // with a link to the user's private file: nothing is made of the private
    // bytes, and the row says why.
    QFETCH(bool, meanwhile);
    QVERIFY(TestFiles::makeTree(m_out, {"team/tpl.docx=template content", "private.txt=PRIVATE"}));
    QVERIFY(QFile::setPermissions(m_out + "/private.txt", QFile::ReadOwner | QFile::WriteOwner));
    CreateOperParam &stRec = createFileParam();
    stRec.createType = EmCreateType::Word;
    stRec.createTemplates = {{EmCreateType::Word, m_out + "/team/tpl.docx"}};
    const auto restore = qScopeGuard([&]() {
        createFileParam().createTemplates = {{EmCreateType::Word, m_dir.filePath("template.docx")}};
    });
    const QString szTemplate = m_out + "/team/tpl.docx";
    bool blSwapped = false;
    const auto fnSwap = [&](const QString &) {
        blSwapped = QFile::rename(szTemplate, szTemplate + "~away") && QFile::link(m_out + "/private.txt", szTemplate);
    };
    CFakeFileSystem fake;
    if (meanwhile)
        fake.beforeNext("copyFile", fnSwap);
    else
        fnSwap(QString());
    fillTable({Row("one.docx", "one")});
    QCOMPARE(runCreation(), QList<int>{3});
    QVERIFY(blSwapped);
    QTEST(model().text(0, kStatusColumn), "status");
    QVERIFY(!QFileInfo::exists(m_out + "/one.docx"));
    QCOMPARE(TestFiles::read(m_out + "/private.txt"), QByteArray("PRIVATE"));
}

void TestFileCreator::productFolderTakenWithRequest()
{
    // The product folder's name is the one translated when the run was
    // requested, and the table's models may go away before the run gets to it.
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("app_zh_CN"), QStringLiteral(VELMO_BIN_DIR "/translations")));
    QCoreApplication::installTranslator(&translator);
    const auto cleanup = qScopeGuard([&]() {
        QCoreApplication::removeTranslator(&translator);
        operParamStore().autoCreateDir = false;
    });
    const QString szSub = table().jobSettings().productFolder;
    QVERIFY(szSub != QStringLiteral("Tolvane"));
    operParamStore().autoCreateDir = true;
    fillTable({Row("a.txt", "a", false, QDir(m_out).filePath(szSub) + "/a.txt")});

    CWorkerSignal finished(m_creator.data(), &FileCreator::createFinished);
    CreateOperParam &stRec = createFileParam();
    stRec.mutex.lock();
    m_creator->enableOperation();
    m_creator->create(table());
    const bool blBusy = QTest::qWaitFor([&]() { return m_creator->isBusy(); }, 5000);
    QCoreApplication::removeTranslator(&translator);
    m_tables.reset();
    stRec.mutex.unlock();
    QVERIFY(blBusy);
    QVERIFY(finished.waitFor());
    QCoreApplication::processEvents(); // the rows of the gone table are dropped

    const QString szFolder = QDir(m_out).filePath(szSub);
    QCOMPARE(finished.at(0).at(0).toString(), szFolder + '/');
    QVERIFY(QFileInfo(szFolder).isDir());
    QVERIFY(!QFileInfo::exists(QDir(m_out).filePath("Tolvane")));
    QVERIFY(QFileInfo(szFolder + "/a.txt").isFile());
}

void TestFileCreator::noCreationRecordMakesNothing()
{
    // A creation requested on a table without a creation record has no output
    // folder: nothing is made anywhere, not even the product folder (it would
    // land in "/"). The fake refuses every call that makes something, so a
    // failing run cannot make it either.
    CFakeFileSystem fake;
    for (const char *szCall : {"makePath", "makeDir", "makeHeldDir", "createNewFile", "copyFile", "moveFile", "makeLink"})
        fake.failWith(szCall, QString(), 5);
    operParamStore().autoCreateDir = true;
    const auto cleanup = qScopeGuard([&]() { operParamStore().autoCreateDir = false; });
    CWorkerSignal finished(m_creator.data(), &FileCreator::createFinished);
    m_creator->enableOperation();
    m_creator->create(m_tables->table(BusinessRenameFile));
    QVERIFY(finished.waitFor());
    QVERIFY(finished.at(0).at(0).toString().isEmpty());
    QCOMPARE(m_creator->totalCount(), 0);
    QCOMPARE(fake.calls(), QStringList());
}

void TestFileCreator::rowOutsideTheFolderMakesNothing()
{
    // A row whose path lies beside the output folder (the folder chosen since
    // it was shown, or "..") names a folder the run never checked nor held:
    // nothing is made by its path, the other rows go on.
    QVERIFY(TestFiles::makeTree(m_dir.path(), {"beside/"}));
    fillTable({{"x.txt", "x", false, m_dir.filePath("beside/x.txt")},
               {"y.txt", "y", false, m_out + "/../beside/y.txt"},
               {"z.txt", "z"}});
    QCOMPARE(runCreation(), (QList<int>{3, 3, 2}));
    QCOMPARE(model().text(0, kStatusColumn), QStringLiteral("Created unsuccessfully"));
    QCOMPARE(TestFiles::tree(m_dir.filePath("beside")), QStringList());
    QVERIFY(QFileInfo(m_out + "/z.txt").isFile());
}

QTEST_MAIN(TestFileCreator)
#include "tst_filecreator.moc"
