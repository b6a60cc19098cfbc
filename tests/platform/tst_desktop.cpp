/*
 * Drives the file and folder pickers as a user would, and checks filter parsing, drive types and
 * version answers. A picker call blocks until its dialog closes, so whenPickerShows() has to be
 * called first; its timer fires inside the dialog's own event loop and runs the given action
 * there. The action notes what the dialog shows in the test's local variables, then accepts or
 * rejects it, and the test compares the notes after the picker has returned. Drive rows that
 * depend on the machine's mounts are skipped where these are absent.
 */
#include "FilePickers.h"
#include "OsVersion.h"
#include "Volumes.h"
#include "support/TestFiles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

// The desktop side of the platform layer: pickers, drive types, port, versions.
class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void filterParsing_data();
    void filterParsing();
    void filePicker_data();
    void filePicker();
    void folderPicker_data();
    void folderPicker();
    void startFolder_data();
    void startFolder();
    void driveTypes_data();
    void driveTypes();
    void windowsVersions();
};

void TestDesktop::filterParsing_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("patterns");

    QTest::newRow("empty") << "" << QStringList{} << QStringList{};
    // The name keeps the text as given, while the pattern joins the parts of the group with ";".
    QTest::newRow("one type") << "(*.xls *.xlsx)" << QStringList{"(*.xls *.xlsx)"} << QStringList{"*.xls;*.xlsx"};
    QTest::newRow("two types") << "Text (*.txt);;All (*)" << QStringList{"Text (*.txt)", "All (*)"}
                               << QStringList{"*.txt", "*"};
    QTest::newRow("line breaks") << "A (*.a)\nB (*.b)" << QStringList{"A (*.a)", "B (*.b)"}
                                 << QStringList{"*.a", "*.b"};
    // Once ";;" occurs, a line break no longer separates types: it stays in the name and counts as
    // a blank in the pattern. "B" has no group, so it is its own pattern.
    QTest::newRow(";; wins over line breaks") << "A (*.a\n*.c);;B" << QStringList{"A (*.a\n*.c)", "B"}
                                              << QStringList{"*.a;*.c", "B"};
    // The empty text after the last ";;" still makes an entry, with "*" as its pattern, so the
    // index of a type matches its place in the filter.
    QTest::newRow("empty entries kept") << "A (*.a);;" << QStringList{"A (*.a)", ""} << QStringList{"*.a", "*"};
    QTest::newRow("last group counts") << "x (y) (*.z)" << QStringList{"x (y) (*.z)"} << QStringList{"*.z"};
    QTest::newRow("empty group") << "All ()" << QStringList{"All ()"} << QStringList{"*"};
    // Without a group the whole text is the pattern, trimmed, while the name keeps its blanks.
    QTest::newRow("no group") << " *.md " << QStringList{" *.md "} << QStringList{"*.md"};
    // The text is split before parentheses are looked at, so each half has an unpaired one and is
    // taken whole, trimmed.
    QTest::newRow("split group") << "(*.a ;; *.b)" << QStringList{"(*.a ", " *.b)"}
                                 << QStringList{"(*.a", "*.b)"};
    // A run of semicolons and blanks counts as one separator and leaves no empty pattern between
    // them.
    QTest::newRow("semicolons inside") << "S (*.a; ;*.b)" << QStringList{"S (*.a; ;*.b)"} << QStringList{"*.a;*.b"};
}

void TestDesktop::filterParsing()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, names);
    QFETCH(QStringList, patterns);
    QStringList stNames, stPatterns;
    for (const CFileTypeFilter &st : parseFileTypeFilter(filter)) {
        stNames << st.szName;
        stPatterns << st.szPattern;
    }
    QCOMPARE(stNames, names);
    QCOMPARE(stPatterns, patterns);
}

// Runs lpAct on the picker once it is up.
static void whenPickerShows(const std::function<void(QFileDialog *)> &lpAct)
{
    // Has no parent and outlives this function; it deletes itself once the picker has been found.
    auto *lpTimer = new QTimer;
    lpTimer->setInterval(10);
    // Both values are captured by copy, because the function has returned before the first tick.
    QObject::connect(lpTimer, &QTimer::timeout, [lpTimer, lpAct] {
        // Null until a file dialog is the active modal widget, so the timer keeps asking every 10
        // ms.
        auto *lpDialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!lpDialog)
            return;
        // Stopped before the action runs, so that a further tick cannot run it twice.
        lpTimer->stop();
        // Deletion has to be delayed: the timer is still sending the signal that led here.
        lpTimer->deleteLater();
        lpAct(lpDialog);
    });
    lpTimer->start();
}

// What the user types into the name field: one name, or several quoted.
static QString typed(const QStringList &stNames)
{
    if (stNames.size() == 1)
        return stNames.first();
    // For example d1 and d2 become "d1" "d2", each name in its own quotes, the form in which Qt's
    // dialog reads several names.
    return "\"" + stNames.join("\" \"") + "\"";
}

void TestDesktop::filePicker_data()
{
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QStringList>("choose"); // empty: cancel
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("dialogFilters");
    QTest::addColumn<QString>("selectedFilter");

    const QStringList stTwo{"Text (*.txt)", "Sheets (*.xls *.xlsx)"};
    // The index counts from 0, so 1 selects the sheets. The ";" between their patterns reaches the
    // dialog as a blank, the separator QFileDialog expects.
    QTest::newRow("one file") << false << QStringList{"a.txt"} << "Text (*.txt);;Sheets (*.xls;*.xlsx)" << 1
                              << stTwo << stTwo[1];
    QTest::newRow("several files") << true << QStringList{"b.xls", "c.xlsx"} << "(*.xls *.xlsx)" << 0
                                   << QStringList{"(*.xls *.xlsx)"} << "(*.xls *.xlsx)";
    // There are only two types, so index 5 falls back to the first.
    QTest::newRow("index out of range") << false << QStringList{"b.xls"} << "Text (*.txt);;Sheets (*.xls *.xlsx)"
                                        << 5 << stTwo << stTwo[0];
    // QFileDialog takes patterns from parentheses, so a type without them has its text repeated as
    // a group.
    QTest::newRow("no group") << false << QStringList{"a.txt"} << "*.txt" << 0
                              << QStringList{"*.txt (*.txt)"} << "*.txt (*.txt)";
    // An empty filter still offers one type that shows every file, and cancelling gives an empty
    // result.
    QTest::newRow("cancel") << true << QStringList{} << "" << 0 << QStringList{"All Files (*)"} << "All Files (*)";
}

void TestDesktop::filePicker()
{
    QFETCH(bool, multiple);
    QFETCH(QStringList, choose);
    QFETCH(QString, filter);
    QFETCH(int, selected);
    QFETCH(QStringList, dialogFilters);
    QFETCH(QString, selectedFilter);
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"a.txt=1", "b.xls=2", "c.xlsx=3"}));
    QStringList stSeenFilters;
    QString szSeenSelected, szSeenTitle;
    bool blSeenMultiple = false;
    // Capturing locals by reference works because the picker call below returns only after this
    // action has closed the dialog.
    whenPickerShows([&](QFileDialog *lpDialog) {
        stSeenFilters = lpDialog->nameFilters();
        szSeenSelected = lpDialog->selectedNameFilter();
        szSeenTitle = lpDialog->windowTitle();
        blSeenMultiple = lpDialog->fileMode() == QFileDialog::ExistingFiles;
        if (choose.isEmpty()) {
            lpDialog->reject();
            return;
        }
        // This is the object name of the line edit inside Qt's own dialog; a native dialog would
        // have no such child.
        lpDialog->findChild<QLineEdit *>("fileNameEdit")->setText(typed(choose));
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog *>(lpDialog)->accept();
    });
    const QStringList stResult = getOpenFileNamesNative(nullptr, multiple, "Pick", tmp.path(), filter, selected);
    QStringList stExpected;
    for (const QString &sz : choose)
        stExpected << tmp.path() + "/" + sz;
    // The paths are compared in order too: they must come back in the order typed.
    QCOMPARE(stResult, stExpected);
    QCOMPARE(stSeenFilters, dialogFilters);
    QCOMPARE(szSeenSelected, selectedFilter);
    QCOMPARE(szSeenTitle, QString("Pick"));
    QCOMPARE(blSeenMultiple, multiple);
}

void TestDesktop::folderPicker_data()
{
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QStringList>("choose");
    QTest::newRow("one folder") << false << QStringList{"d1"};
    QTest::newRow("two folders") << true << QStringList{"d1", "d2"};
    QTest::newRow("cancel") << true << QStringList{};
}

void TestDesktop::folderPicker()
{
    QFETCH(bool, multiple);
    QFETCH(QStringList, choose);
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"d1/", "d2/", "f=1"}));
    whenPickerShows([&](QFileDialog *lpDialog) {
        // Qt has no file mode for several folders, so the mode is the same for both cases and only
        // the list's selection mode differs.
        QCOMPARE(lpDialog->fileMode(), QFileDialog::Directory);
        // Several folders are picked in the list itself, as in a file manager.
        auto *lpList = lpDialog->findChild<QAbstractItemView *>("listView");
        QVERIFY(lpList);
        QCOMPARE(lpList->selectionMode(), multiple ? QAbstractItemView::ExtendedSelection
                                                   : QAbstractItemView::SingleSelection);
        if (choose.isEmpty()) {
            lpDialog->reject();
            return;
        }
        lpDialog->findChild<QLineEdit *>("fileNameEdit")->setText(typed(choose));
        static_cast<QDialog *>(lpDialog)->accept();
    });
    const QStringList stResult = getExistingDirectoriesNative(nullptr, multiple, QString(), tmp.path());
    QStringList stExpected;
    for (const QString &sz : choose)
        stExpected << tmp.path() + "/" + sz;
    QCOMPARE(stResult, stExpected);
}

void TestDesktop::startFolder_data()
{
    QTest::addColumn<bool>("folders");
    QTest::addColumn<QString>("given");  // a folder of the test tree, or a path that is none; empty for none given
    QTest::addColumn<QString>("opened"); // the folder the picker opens in
    // Both pickers must follow the same rule, so each case is run for each of them.
    for (const bool blFolders : {false, true}) {
        const char *szPicker = blFolders ? "folder picker" : "file picker";
        QTest::addRow("%s, no folder", szPicker) << blFolders << QString() << "home";
        QTest::addRow("%s, missing folder", szPicker) << blFolders << "missing" << "home";
        QTest::addRow("%s, a folder", szPicker) << blFolders << "other" << "other";
    }
}

void TestDesktop::startFolder()
{
    QFETCH(bool, folders);
    QFETCH(QString, given);
    QFETCH(QString, opened);
    // The program runs in its own folder; the user's home is elsewhere.
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"home/", "program/", "other/"}));
    const QByteArray szOldHome = qgetenv("HOME");
    const QString szOldCurrent = QDir::currentPath();
    // Restores the process-wide state even if a check returns early. Declared after tmp, it runs
    // before the folder is deleted, so the process has left that folder by then.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", szOldHome);
        QDir::setCurrent(szOldCurrent);
    });
    qputenv("HOME", QFile::encodeName(tmp.filePath("home")));
    // With the current folder different from home, a picker that fell back to the current folder
    // would show "program" and fail.
    QVERIFY(QDir::setCurrent(tmp.filePath("program")));
    QString szSeen;
    whenPickerShows([&](QFileDialog *lpDialog) {
        szSeen = lpDialog->directory().absolutePath();
        lpDialog->reject();
    });
    const QString szGiven = given.isEmpty() ? QString() : tmp.filePath(given);
    if (folders)
        getExistingDirectoriesNative(nullptr, false, QString(), szGiven);
    else
        getOpenFileNamesNative(nullptr, false, QString(), szGiven, QString(), 0);
    // The names in the rows are relative to the temporary tree, so "home" stands for the folder
    // that HOME was set to.
    QCOMPARE(szSeen, tmp.filePath(opened));
}

void TestDesktop::driveTypes_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<int>("type");
    QTest::newRow("system root") << "/" << int(DriveFixed);
    QTest::newRow("shared memory") << "/dev/shm" << int(DriveRamDisk);
    // Mounted, but neither a disk nor memory for files, so its type is unknown rather than
    // missing.
    QTest::newRow("processes") << "/proc" << int(DriveUnknown);
    // An existing folder inside a mount is answered like a missing one: only the mount point
    // itself counts as a root.
    QTest::newRow("not a root") << "/usr/share" << int(DriveNoRootDir);
    QTest::newRow("missing") << "/no/such/place" << int(DriveNoRootDir);
}

void TestDesktop::driveTypes()
{
    QFETCH(QString, root);
    QFETCH(int, type);
    if (QStorageInfo(root).rootPath() == root && root != "/" && QStorageInfo(root).fileSystemType().isEmpty())
        QSKIP("not mounted here");
    // Containers often have an overlay as their root, for which the fixed drive expected by the
    // row is not required.
    if (root == "/" && QStorageInfo(root).fileSystemType() == "overlay")
        QSKIP("overlay root");
    if (root == "/" && (!QStorageInfo(root).isValid() || QStorageInfo(root).rootPath() != root))
        QSKIP("the root is no mount here (chroot)");
    // Without a mount of its own, QStorageInfo reports the mount that contains the folder, so the
    // two paths differ.
    if (root == "/dev/shm" && QStorageInfo(root).rootPath() != root)
        QSKIP("no shared memory mount");
    QCOMPARE(int(driveType(root)), type);
}

void TestDesktop::windowsVersions()
{
    QVERIFY(!isWindows7());
    QVERIFY(!isWindows11());
}

// The pickers are widgets and need the QApplication that this macro creates.
QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
