/*
 * Drives the real main window with canned picker answers and checks what ends up in the tables,
 * the shared parameter store, the labels and the disk. Answers go into the fixture's queue before
 * the button is clicked, and an empty queue stands for a cancelled picker. Gathering inputs is
 * asynchronous, so the adding tests wait on idle() before they read the rows with listedPaths().
 * Rows rejected on the way raise a modal notice, which has to be dismissed before the window
 * unlocks. The store outlives each window, so init() resets the parts of it these tests depend on.
 */
#include "CLinuxFileSystem.h"
#include "CQDlgTipSimple.h"
#include "CWorkerProgress.h"
#include "FileInfoParser.h"
#include "FileSystem.h"
#include "OperParamStore.h"
#include "support/TestFiles.h"
#include "support/FormTestSupport.h"
#include "support/WindowFixture.h"
#include "support/BusinessTypeRows.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

// Adding files and folders on the real window through the canned pickers, the
// busy ring and its cancel, the output-folder and template pickers, and the
// open buttons, on real temporary folders.
class TestWindowAdd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void addFilesThroughThePicker();
    void addFolder_data();
    void addFolder();
    void closingTheRingKeepsTheWindowLocked();
    void folderPickers_data();
    void folderPickers();
    void templatePicker();
    void openButtonMakesTheFolderAgain();
    void openButtonMakesOnlyTheUsersFolder_data();
    void openButtonMakesOnlyTheUsersFolder();
};

namespace {
// Creates an empty file, making its parent folders first, and empties one that already exists. The
// result of mkpath() needs no check of its own, because open() fails when the folder is not there.
bool touch(const QString &szPath)
{
    QDir().mkpath(QFileInfo(szPath).absolutePath());
    QFile file(szPath);
    return file.open(QIODevice::WriteOnly);
}

// The paths of the current table in view order.
QStringList listedPaths(CFramelessWindow *lpWindow)
{
    // Reading through the proxy gives the rows as the user sees them, sorted and filtered, and not
    // in the order of the record. The full path is kept in the UserRole data of column 0.
    QStringList stPaths;
    const CQFileTableSortFilterProxyModel *lpProxy = lpWindow->currentProxyModel();
    for (int i = 0; i < lpProxy->rowCount(); ++i)
        stPaths << lpProxy->index(i, 0).data(Qt::UserRole).toString();
    return stPaths;
}

// Both halves are needed. While inputs are gathered the proxy is detached from its source model,
// so a window that is no longer busy is ready to be read only once the current model is attached
// again.
bool idle(CFramelessWindow *lpWindow)
{
    return !lpWindow->busy()->isBusy() && lpWindow->currentProxyModel()->sourceModel() == lpWindow->currentFileModel();
}

// Null when no modal widget is up or when it is of another class, since qobject_cast passes null
// through. The tests therefore use it both to wait for a notice and to wait for its end.
CQDlgTipSimple *shownNotice()
{
    return qobject_cast<CQDlgTipSimple *>(QApplication::activeModalWidget());
}

QString noticeText(CQDlgTipSimple *lpNotice)
{
    // Collects each label below the notice, so callers need not know which one holds the message.
    // They look for a part of the joined text, as the order and the other labels do not matter to
    // them.
    QStringList stTexts;
    for (const QLabel *lpLabel : lpNotice->findChildren<QLabel *>())
        stTexts << lpLabel->text();
    return stTexts.join('|');
}
}

void TestWindowAdd::initTestCase()
{
    FormTest::watchForProblems();
}

// Qt Test runs this before each test function and each data row. Without it the files and undo
// steps of one row would still be in the records when the next window is built. Output folders and
// templates are not reset, so tests that care about those set or save them themselves.
void TestWindowAdd::init()
{
    operParamStore().businessType = BusinessRenameFile;
    operParamStore().autoCreateDir = false;
    for (const EmBusinessType nType : kBusinessTypes) {
        OperParam *lpRec = operParamStore().param(nType);
        lpRec->files.clear();
        lpRec->undoStack.clear();
    }
}

void TestWindowAdd::addFilesThroughThePicker()
{
    CWindowFixture f;
    QVERIFY(f.showAt());
    operParamStore().businessType = BusinessRenameFile;
    CFramelessWindow *lpWindow = f.window();
    QTemporaryDir dir;
    const QString a1 = dir.filePath("a1.txt"), a2 = dir.filePath("a2.txt"), a10 = dir.filePath("a10.txt");
    for (const QString &szPath : {a1, a2, a10})
        QVERIFY(touch(szPath));

    // The answer has to be queued before the click, because the picker is asked for within click()
    // itself: the request is already recorded on the next line.
    f.pickerAnswers.enqueue({a1, a2, a10});
    f.widget<QPushButton>("btnAddFile")->click();
    QCOMPARE(f.pickerRequests.size(), 1);
    QVERIFY(!f.pickerRequests.first().blFolders);
    QVERIFY(f.pickerRequests.first().blMultiple);
    // While the worker gathers, the ring turns and the empty page stands.
    QVERIFY(lpWindow->parseProgress()->widget()->isVisible());
    // These checks follow the click directly, without turning the event loop, so the gathered
    // result cannot have been taken in yet and the busy state is seen reliably.
    QVERIFY(lpWindow->busy()->isBusy());
    QCOMPARE(f.widget<QStackedWidget>("divFileList")->currentIndex(), 0);
    QVERIFY(!lpWindow->currentProxyModel()->sourceModel());
    QTRY_VERIFY(idle(lpWindow));
    QVERIFY(!lpWindow->parseProgress()->widget()->isVisible());
    // A plain text sort would put a10.txt before a2.txt, so this comparison also fails if the view
    // falls back to one.
    QCOMPARE(listedPaths(lpWindow), (QStringList{a1, a2, a10}));
    QCOMPARE(renameFileParam().files.size(), 3);
    // Index 0 is pageDragFile, the empty page, and index 3 is pageRenameFileView, so adding rows
    // has switched the stack to the table.
    QCOMPARE(f.widget<QStackedWidget>("divFileList")->currentIndex(), 3);
    QCOMPARE(f.widget<QLabel>("labelFileCount")->text(), QStringLiteral("3"));
    QVERIFY(f.widget<QPushButton>("btnStartOperation")->isEnabled());
    QVERIFY(!shownNotice());

    // One repeated input: the one-line notice, and no row for it.
    f.pickerAnswers.enqueue({a2});
    f.widget<QPushButton>("btnAddFile")->click();
    QTRY_VERIFY(shownNotice());
    QVERIFY(noticeText(shownNotice()).contains("Cannot add file, or the file already exists in the list"));
    // The lock lasts as long as the notice is open, not only while the worker runs, so waiting for
    // idle() before dismissing the notice would time out.
    QVERIFY(lpWindow->busy()->isBusy());
    shownNotice()->findChild<QPushButton *>("btnOK")->click();
    QTRY_VERIFY(!shownNotice());
    QCOMPARE(listedPaths(lpWindow).size(), 3);

    // Two repeated and one missing input among a new one: the count of three.
    const QString b = dir.filePath("b.txt");
    QVERIFY(touch(b));
    // Four inputs: a1 and a10 are already listed and gone.txt does not exist, which makes three
    // filtered, and only b is new. The table therefore grows from three rows to four.
    f.pickerAnswers.enqueue({a1, b, a10, dir.filePath("gone.txt")});
    f.widget<QPushButton>("btnDragFile")->click();
    QTRY_VERIFY(shownNotice());
    QVERIFY(noticeText(shownNotice()).contains(
        "3 files that cannot be added or already exist in the list have been filtered for you"));
    // Dismissed by reject() this time, where the single notice was closed with its button; either
    // way the window has to become idle again.
    shownNotice()->reject();
    QTRY_VERIFY(idle(lpWindow));
    QCOMPARE(listedPaths(lpWindow), (QStringList{a1, a2, a10, b}));

    // A cancelled picker adds nothing and starts nothing.
    f.widget<QPushButton>("btnAddFile")->click();
    QVERIFY(!lpWindow->busy()->isBusy());
    QCOMPARE(listedPaths(lpWindow).size(), 4);
}

void TestWindowAdd::addFolder_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("button");
    // Paths below the picked folder that should be listed. An empty string stands for the picked
    // folder itself, while an empty list means that nothing is added and a notice is expected.
    QTest::addColumn<QStringList>("rows");
    const QStringList stFiles = {"top.txt", "sub/mid.txt", "sub/deeper/low.txt"};
    QTest::newRow("rename files: the files below, no folders") << 1 << "btnAddDir" << stFiles;
    QTest::newRow("file times: the files below") << 3 << "btnAddDir" << stFiles;
    QTest::newRow("rename folders: the folder itself") << 2 << "btnAddDir" << QStringList{""};
    QTest::newRow("rename folders from the empty page") << 2 << "btnDragDir" << QStringList{""};
    QTest::newRow("extract names from the empty page: the folder as given") << 5 << "btnDragDir" << QStringList{};
}

void TestWindowAdd::addFolder()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(QString, button);
    QFETCH(QStringList, rows);
    CWindowFixture f;
    QVERIFY(f.showAt());
    operParamStore().businessType = type;
    QTemporaryDir dir;
    const QString szRoot = dir.filePath("root");
    // One file at each of three depths, so a search that stops at the first or second level leaves
    // rows out.
    for (const QString &szFile : QStringList{"top.txt", "sub/mid.txt", "sub/deeper/low.txt"})
        QVERIFY(touch(szRoot + "/" + szFile));

    f.pickerAnswers.enqueue({szRoot});
    f.widget<QPushButton>(button)->click();
    QCOMPARE(f.pickerRequests.size(), 1);
    QVERIFY(f.pickerRequests.first().blFolders);
    // A folder handed to a file type as it is counts as filtered.
    if (rows.isEmpty()) {
        // Has to come before the wait for idle(), as the window stays busy until the notice is
        // closed.
        QTRY_VERIFY(shownNotice());
        shownNotice()->reject();
    }
    QTRY_VERIFY(idle(f.window()));
    // Turns the row's short form into full paths: "" becomes the root and "sub/mid.txt" becomes
    // root/sub/mid.txt. Both lists are sorted below, so only the set of rows is checked here, not
    // their order.
    QStringList stExpected;
    for (const QString &szRow : rows)
        stExpected << (szRow.isEmpty() ? szRoot : szRoot + "/" + szRow);
    QStringList stListed = listedPaths(f.window());
    stListed.sort();
    stExpected.sort();
    QCOMPARE(stListed, stExpected);
    // Nothing added to an empty table leaves its empty page.
    if (rows.isEmpty())
        QCOMPARE(f.widget<QStackedWidget>("divFileList")->currentIndex(), 0);
}

void TestWindowAdd::closingTheRingKeepsTheWindowLocked()
{
    CWindowFixture f;
    QVERIFY(f.showAt());
    operParamStore().businessType = BusinessRenameFile;
    CFramelessWindow *lpWindow = f.window();
    QTemporaryDir dir;
    // Enough files to give the worker something to be stopped in. The checks at the end hold
    // wherever in the 3000 the stop lands.
    for (int i = 0; i < 3000; ++i)
        QVERIFY(touch(dir.filePath(QString("many/f%1.txt").arg(i))));
    const QString szLate = dir.filePath("late.txt");
    QVERIFY(touch(szLate));

    lpWindow->addFolders({dir.filePath("many")});
    // A second request while the first gathers waits for its end.
    lpWindow->addPaths({szLate}, false, false);
    QDialog *lpRing = lpWindow->parseProgress()->widget();
    QVERIFY(lpRing->isVisible());
    // The result cannot have been taken yet: nothing ran the event loop.
    QTest::keyClick(lpRing, Qt::Key_Escape);
    // Escape only asks the worker to stop. The ring stays up and the window stays locked until the
    // worker has really ended, since its result is still to be taken in.
    QVERIFY(lpRing->isVisible());
    QVERIFY(lpWindow->parseProgress()->isStopping());
    QVERIFY(lpWindow->busy()->isBusy());
    QVERIFY(!lpWindow->currentProxyModel()->sourceModel());

    // Being idle once may only mean that the first request has ended. The row for late.txt shows
    // that the waiting request ran as well, and the last wait that it has finished.
    QTRY_VERIFY(idle(lpWindow));
    QTRY_VERIFY(listedPaths(lpWindow).contains(szLate));
    QTRY_VERIFY(idle(lpWindow));
    QVERIFY(!lpRing->isVisible());
    // The rows gathered before the stop stay, each once, and match the record.
    const QStringList stListed = listedPaths(lpWindow);
    // How many rows were gathered before the stop depends on timing, so no exact number is
    // expected. The table must agree with the record, the set must be as large as the list, which
    // rules out duplicates, and 3000 files plus late.txt give the upper bound of 3001.
    QCOMPARE(stListed.size(), renameFileParam().files.size());
    QCOMPARE(QSet<QString>(stListed.begin(), stListed.end()).size(), stListed.size());
    QVERIFY(stListed.size() <= 3001);
}

void TestWindowAdd::folderPickers_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("label");
    // The business types whose records must all receive the chosen folder. The window is set to
    // the first of them, so the others show that the choice is shared.
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<bool>("subFolder");
    QTest::newRow("rename output, both rename types") << "selectSaveToDir" << "labelSaveToDir"
                                                     << QList<int>{1, 2} << false;
    QTest::newRow("rename output with the product sub-folder")
        << "selectSaveToDir" << "labelSaveToDir" << QList<int>{1, 2} << true;
    QTest::newRow("export, both extraction types")
        << "selectExtractNameDstDir" << "labelExtractFileNameOutputDir" << QList<int>{5, 6} << false;
    QTest::newRow("creation") << "selectCreateFileDstDir" << "labelCreateFileOutputDir" << QList<int>{7} << true;
}

void TestWindowAdd::folderPickers()
{
    QFETCH(QString, slot);
    QFETCH(QString, label);
    QFETCH(QList<int>, types);
    QFETCH(bool, subFolder);
    CWindowFixture f;
    QVERIFY(f.showAt());
    operParamStore().businessType = businessTypeOf(types.first());
    operParamStore().autoCreateDir = subFolder;
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("kept")));
    // Reads the output folder of a type's record, which has a different field in each record
    // class. The derived classes are tried first and saveToDir of the base is the fallback, so
    // type 5 gives exportDir, 7 gives createDir and 1 gives saveToDir.
    auto fnField = [](int nType) -> QString {
        OperParam *lpRec = operParamStore().param(businessTypeOf(nType));
        if (auto *lpExtract = dynamic_cast<ExtractOperParam *>(lpRec))
            return lpExtract->exportDir;
        if (auto *lpCreate = dynamic_cast<CreateOperParam *>(lpRec))
            return lpCreate->createDir;
        return lpRec->saveToDir;
    };
    // Saved and compared later instead of expecting empty fields, because init() leaves the output
    // folders alone and an earlier row may have set them.
    QStringList stBefore;
    for (int nType : types)
        stBefore << fnField(nType);

    // The shown folder went away: the picker starts at its nearest parent and makes nothing.
    const QString szGone = QDir::toNativeSeparators(dir.filePath("kept/gone/deeper"));
    QLabel *lpLabel = f.widget<QLabel>(label);
    // The slot takes its start folder from the label's tool tip. Neither kept/gone/deeper nor
    // kept/gone exists, so the nearest existing parent is kept, which is where the picker must
    // start.
    lpLabel->setToolTip(szGone);
    // The slot is named by the data row, so it is called through the meta-object. A name that is
    // not an invokable method returns false and fails here.
    QVERIFY(QMetaObject::invokeMethod(f.window(), qPrintable(slot)));
    QCOMPARE(f.pickerRequests.size(), 1);
    QVERIFY(f.pickerRequests.last().blFolders);
    QVERIFY(!f.pickerRequests.last().blMultiple);
    QCOMPARE(f.pickerRequests.last().szDir, QDir::toNativeSeparators(dir.filePath("kept")));
    QVERIFY(!QFileInfo::exists(dir.filePath("kept/gone")));
    // Cancelled: nothing changes.
    for (int i = 0; i < types.size(); ++i)
        QCOMPARE(fnField(types.at(i)), stBefore.at(i));

    const QString szChosen = dir.filePath("chosen");
    QVERIFY(QDir().mkpath(szChosen));
    f.pickerAnswers.enqueue({szChosen});
    QVERIFY(QMetaObject::invokeMethod(f.window(), qPrintable(slot)));
    // Cancelling left the tool tip on the missing folder, so the second picker starts at the same
    // parent.
    QCOMPARE(f.pickerRequests.last().szDir, QDir::toNativeSeparators(dir.filePath("kept")));
    for (int nType : types)
        QCOMPARE(fnField(nType), szChosen);
    // The label shows the folder runs write into; the record keeps the chosen one.
    const QString szShown = QDir::toNativeSeparators(subFolder ? szChosen + "/Tolvane" : szChosen);
    // With the sub-folder on, the tool tip ends in its name while the record still holds the plain
    // chosen folder. Choosing must not create the sub-folder either.
    QCOMPARE(lpLabel->toolTip(), szShown);
    QVERIFY(!QFileInfo::exists(szChosen + "/Tolvane"));
}

void TestWindowAdd::templatePicker()
{
    CWindowFixture f;
    QVERIFY(f.showAt());
    operParamStore().businessType = BusinessCreateFile;
    // A reference into the store, so what the window writes is visible through rec without
    // fetching it again.
    CreateOperParam &rec = createFileParam();
    rec.createType = EmCreateType::Word;
    // With no template remembered the first picker has no folder to start in, which the check for
    // an empty szDir relies on.
    rec.createTemplates.remove(EmCreateType::Word);
    QTemporaryDir dir;
    // The two dots matter: the stored extension must be what follows the last one, "docx", and not
    // "final.docx".
    const QString szTemplate = dir.filePath("templates/report.final.docx");
    QVERIFY(touch(szTemplate));

    f.pickerAnswers.enqueue({szTemplate});
    f.window()->selectCreateFileTemplateFile();
    QCOMPARE(f.pickerRequests.last().szFilter, QStringLiteral("(*.doc *.docx)"));
    QVERIFY(f.pickerRequests.last().szDir.isEmpty());
    QVERIFY(!f.pickerRequests.last().blFolders);
    QVERIFY(!f.pickerRequests.last().blMultiple);
    QCOMPARE(rec.createTemplates.value(EmCreateType::Word), szTemplate);
    QCOMPARE(rec.createExtensions.value(EmCreateType::Word), QStringLiteral("docx"));
    QCOMPARE(f.widget<QLabel>("labelCreateFileOutputTemplateFile")->toolTip(), QDir::toNativeSeparators(szTemplate));

    // The next picker starts in the template's folder; cancelling keeps the template.
    f.window()->selectCreateFileTemplateFile();
    QCOMPARE(f.pickerRequests.last().szDir, dir.filePath("templates"));
    QCOMPARE(rec.createTemplates.value(EmCreateType::Word), szTemplate);
}

void TestWindowAdd::openButtonMakesTheFolderAgain()
{
    CWindowFixture f;
    QVERIFY(f.showAt());
    operParamStore().businessType = BusinessCreateFile;
    QTemporaryDir dir;
    // Two levels are missing, made and again, so creating only the last one would not be enough.
    const QString szGone = QDir::toNativeSeparators(dir.filePath("made/again"));
    f.widget<QLabel>("labelCreateFileOutputDir")->setToolTip(szGone);
    f.widget<QPushButton>("btnOpenCreateFileOutputDir")->click();
    QVERIFY(QFileInfo(szGone).isDir());
    // The fixture's revealer notes the request, so the test can check the exact path, and that it
    // was opened once.
    QCOMPARE(f.revealer.calls, QStringList{"open:" + szGone});
}

namespace {
// Once the folder named szTurned is made, another member of the shared folder
// renames it away and puts a link to their folder szTheirs under its name.
class CTurnedToALinkFileSystem : public CLinuxFileSystem
{
public:
    QByteArray turned;
    QString folder; // where szTurned is made
    QString theirs;

protected:
    // Lets the real call make the folder first and swaps it only on success. The result is passed
    // on unchanged, so the caller goes on as if its own folder were still under that name. With
    // turned set to "a", out/a becomes out/away and a link named out/a leads to theirs.
    int makeDirIn(int fdParent, const QByteArray &szName, unsigned nMode) override
    {
        const int nMade = CLinuxFileSystem::makeDirIn(fdParent, szName, nMode);
        if (nMade == 0 && szName == turned) {
            const QString szName16 = QString::fromUtf8(szName);
            QDir(folder).rename(szName16, "away");
            QFile::link(theirs, folder + '/' + szName16);
        }
        return nMade;
    }
};
} // namespace

void TestWindowAdd::openButtonMakesOnlyTheUsersFolder_data()
{
    QTest::addColumn<bool>("subFolder");  // the automatic sub-folder is on
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("shown");   // the output folder the field shows
    QTest::addColumn<QString>("turned");  // a level turned into a link to "theirs" once made
    QTest::addColumn<QString>("opened");  // the folder the button opens

    // The name of the sub-folder is already taken by a link to theirs, so the button must pass it
    // by and open a numbered folder next to it.
    QTest::newRow("link at the sub-folder's name") << true << QStringList{"out/", "theirs/", "out/Tolvane->../theirs"}
                                                   << "out/Tolvane" << "" << "out/Tolvane(1)";
    // Here out/a is replaced between the making of a and of b. The path opened stays the one
    // shown, but b must not appear in theirs.
    QTest::newRow("level turned into a link") << false << QStringList{"out/", "theirs/"} << "out/a/b" << "a"
                                              << "out/a/b";
}

void TestWindowAdd::openButtonMakesOnlyTheUsersFolder()
{
    // In a shared folder the button makes its folder as a run does: whatever
    // another put under a name on the way receives no folder of the user's.
    QFETCH(bool, subFolder);
    QFETCH(QStringList, before);
    QFETCH(QString, shown);
    QFETCH(QString, turned);
    QFETCH(QString, opened);
    CWindowFixture f;
    QVERIFY(f.showAt());
    operParamStore().businessType = BusinessCreateFile;
    operParamStore().autoCreateDir = subFolder;
    QTemporaryDir dir;
    QVERIFY(TestFiles::makeTree(dir.path(), before));
    CTurnedToALinkFileSystem fs;
    fs.turned = turned.toUtf8();
    fs.folder = dir.filePath("out");
    fs.theirs = dir.filePath("theirs");
    IFileSystem *lpPrevious = setFileSystem(&fs);
    // Runs on each way out, including the early return of a failed check. It is declared after fs
    // and so runs before fs is destroyed, which keeps the global pointer from outliving the local
    // object.
    const auto restore = qScopeGuard([&]() { setFileSystem(lpPrevious); });
    f.widget<QLabel>("labelCreateFileOutputDir")->setToolTip(QDir::toNativeSeparators(dir.filePath(shown)));
    f.widget<QPushButton>("btnOpenCreateFileOutputDir")->click();
    QCOMPARE(f.revealer.calls, QStringList{"open:" + QDir::toNativeSeparators(dir.filePath(opened))});
    // The real point of both rows: nothing was made inside the other member's folder, whether the
    // link was there beforehand or appeared on the way.
    QCOMPARE(TestFiles::tree(dir.filePath("theirs")), QStringList());
}

VELMO_FORM_TEST_MAIN(TestWindowAdd)
#include "tst_windowadd.moc"
