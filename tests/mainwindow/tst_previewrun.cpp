#include "CFileTable.h"
#include "ClashNames.h"
#include "FileCreator.h"
#include "FileInfoOperator.h"
#include "FileTableCells.h"
#include "FileTableLayout.h"
#include "NameLimits.h"
#include "OperParamStore.h"
#include "platform/PathLimits.h"
#include "support/CFakeVolumeInfo.h"
#include "support/TestFiles.h"
#include "support/WorkerTestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace WorkerTestSupport;

// What the preview says of a row is what the run then does with it: each new
// name goes through the status the table paints before the run, then through
// the real worker on a real folder; a refused row touches nothing and says the
// same in both.
class TestPreviewRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void renameRows_data();
    void renameRows();
    void creationRows_data();
    void creationRows();
    void timeRowOfAPathTooLong();
    void nameRefusedBySystemBelowItsReport();

private:
    QString path(const QString &szRelative) const { return m_dir->filePath(szRelative); }
    // The failure text of row 0 after the run, empty for a success.
    static QString runText(const CFileTable &stTable);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CTestTables> m_tables;
    std::unique_ptr<FileInfoOperator> m_worker;
    std::unique_ptr<FileCreator> m_creator;
};

void TestPreviewRun::initTestCase()
{
    registerFileInfoMetaTypes();
    m_tables = std::make_unique<CTestTables>();
    m_worker = std::make_unique<FileInfoOperator>();
    m_creator = std::make_unique<FileCreator>();
}

void TestPreviewRun::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    for (const EmBusinessType emType : {BusinessRenameFile, BusinessRenameDir, BusinessFileTime, BusinessCreateFile})
        resetTable(m_tables->table(emType));
}

void TestPreviewRun::cleanup()
{
    m_dir.reset();
}

QString TestPreviewRun::runText(const CFileTable &stTable)
{
    const QString szStatus = rowStatus(stTable, 0);
    return szStatus.startsWith(QLatin1String("3:")) ? szStatus.mid(2) : QString();
}

void TestPreviewRun::renameRows_data()
{
    QTest::addColumn<int>("mode"); // 0 in place, 2 copy into "out"
    QTest::addColumn<bool>("dir");
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<int>("reportedLimit"); // name bytes the folder's file system reports, 0: its own
    QTest::addColumn<QString>("text"); // of the preview and the run; empty: the run does it

    const QString bad = QStringLiteral("Incorrect file name");
    const QString hidden = QStringLiteral("A new name beginning with a dot would hide the entry");
    const QString noBase = QStringLiteral("The new name cannot be an extension alone");
    const QString tooLong = QStringLiteral("Name is too long");
    for (const int nMode : {0, 2}) {
        const QString szMode = nMode ? QStringLiteral("copy: ") : QStringLiteral("rename: ");
        auto row = [&](const char *szTag) -> QTestData & {
            return QTest::newRow(qPrintable(szMode + szTag)) << nMode;
        };
        // Names the program never gives, whatever the file system would take.
        row("aux") << false << "a" << "aux" << 0 << bad;
        row("CON") << false << "a.txt" << "CON" << 0 << bad;
        row("nul") << false << "a" << "nul" << 0 << bad;
        row("com1") << true << "d" << "com1" << 0 << bad;
        row("time with a colon") << false << "a.txt" << "10:30.txt" << 0 << bad;
        row("question mark") << false << "a.txt" << "a?.txt" << 0 << bad;
        row("backslash") << false << "a.txt" << "c\\d" << 0 << bad;
        row("dots alone") << true << "d" << ".." << 0 << bad;
        // Half of a UTF-16 pair (a rule file's cell, a paste) has no UTF-8 form.
        row("lone high half") << false << "a.txt" << QString("a") + QChar(0xd800) + "b.txt" << 0 << bad;
        row("lone low half") << true << "d" << QString("d") + QChar(0xdc00) << 0 << bad;
        row("whole pair") << false << "a.txt" << QString("a") + QChar(0xd83d) + QChar(0xde00) + ".txt" << 0 << "";
        // A new leading dot hides a name that had no extension; one that had an
        // extension and lost its base keeps the extension alone.
        row("leading dot on a name without extension") << false << "a" << ".a" << 0 << hidden;
        row("leading dot on a folder") << true << "d" << ".d" << 0 << hidden;
        row("extension alone") << false << "abc.txt" << ".txt" << 0 << noBase;
        row("other extension alone") << false << "abc.txt" << ".md" << 0 << noBase;
        row("hidden kept") << false << ".profile" << ".bashrc" << 0 << "";
        row("plain") << false << "a.txt" << "b.txt" << 0 << "";
        row("reserved word inside") << false << "a.txt" << "aux.txt" << 0 << "";
        row("name of 256 bytes") << false << "a.txt" << QString(252, 'n') + ".txt" << 0 << tooLong;
        // A file system that reports 1,530 bytes keeps 255 UTF-16 units.
        row("255 units, 1,530 reported") << false << "a.txt" << QString(251, 'n') + ".txt" << 1530 << "";
        row("256 units, 1,530 reported") << false << "a.txt" << QString(252, 'n') + ".txt" << 1530 << tooLong;
    }
    // A name the rules leave as it was needs nothing done: neither says anything of it.
    QTest::newRow("rename: unchanged reserved name") << 0 << false << "aux" << "aux" << 0 << "";
    QTest::newRow("rename: unchanged name with a colon") << 0 << false << "10:30" << "10:30" << 0 << "";
}

void TestPreviewRun::renameRows()
{
    QFETCH(int, mode);
    QFETCH(bool, dir);
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(int, reportedLimit);
    QFETCH(QString, text);
    CFakeVolumeInfo stVolumes;
    if (reportedLimit)
        stVolumes.setNameLimit(m_dir->path(), reportedLimit);

    const EmBusinessType emType = dir ? BusinessRenameDir : BusinessRenameFile;
    CFileTable &stTable = m_tables->table(emType);
    OperParam &stRec = dir ? renameDirParam() : renameFileParam();
    stRec.ruleFlags = EmRuleFlag::NameRule;
    stRec.saveAsType = fromCode<EmSaveAsType>(mode);
    stRec.saveToDir = path("out");
    QVERIFY(QDir().mkpath(path("out")));
    QVERIFY(TestFiles::makeTree(m_dir->path(), {dir ? oldName + '/' : oldName + "=old"}));
    const QStringList stBefore = TestFiles::tree(m_dir->path());
    listEntry(stTable, path(oldName), newName);

    CNameLimits stLimits;
    const QString szFolder = mode ? path("out") : m_dir->path();
    const QString szPreview = FileTableCells::expectedRenameFailure(emType, stRec.saveAsType, path(oldName), newName,
                                                                    dir, szFolder, &stLimits);
    QCOMPARE(szPreview, text);

    ++stRec.runId;
    QVERIFY(runJob(*m_worker, &FileInfoOperator::rename, stTable, &FileInfoOperator::renameFinished));
    QCOMPARE(runText(stTable), szPreview);
    if (!text.isEmpty())
        QCOMPARE(TestFiles::tree(m_dir->path()), stBefore);
    else if (oldName != newName)
        QVERIFY(QFileInfo::exists(joinFolder(szFolder, newName)));
}

void TestPreviewRun::creationRows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const QString bad = QStringLiteral("Incorrect file name");
    QTest::newRow("aux") << "aux" << bad;
    QTest::newRow("com1") << "com1" << bad;
    QTest::newRow("time with a colon") << "10:30.txt" << bad;
    QTest::newRow("question mark") << "a?.txt" << bad;
    QTest::newRow("backslash") << "c\\d.txt" << bad;
    QTest::newRow("lone high half") << QString("a") + QChar(0xd800) + "b.txt" << bad;
    QTest::newRow("extension alone") << ".txt" << "The new name cannot be an extension alone";
    QTest::newRow("name of 256 bytes") << QString(252, 'n') + ".txt" << "Name is too long";
    QTest::newRow("plain") << "note.txt" << "";
}

void TestPreviewRun::creationRows()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    using namespace FileTableLayout;
    const QString szOut = path("out");
    QVERIFY(QDir().mkpath(szOut));
    CreateOperParam &stRec = createFileParam();
    stRec.createDir = szOut;
    stRec.createType = EmCreateType::Txt;
    QStandardItemModel &stModel = m_tables->model(BusinessCreateFile);
    auto *lpName = new QStandardItem(name);
    lpName->setData(joinFolder(szOut, name), PathRole);
    lpName->setData(false, FolderRole);
    lpName->setData(name.section('.', 0, -2), NewBaseNameRole);
    auto *lpStatus = new QStandardItem;
    lpStatus->setData(StatusPending, StatusRole);
    stModel.appendRow({lpName, new QStandardItem(szOut), lpStatus});

    CNameLimits stLimits;
    const QString szPreview = FileTableCells::expectedNameFailure(BusinessCreateFile, QString(), name, false, szOut,
                                                                  &stLimits);
    QCOMPARE(szPreview, text);
    ++stRec.runId;
    QVERIFY(runJob(*m_creator, &FileCreator::create, m_tables->table(BusinessCreateFile), &FileCreator::createFinished));
    const QString szRun = stModel.item(0, Create::Status)->text();
    QCOMPARE(szRun, text.isEmpty() ? QStringLiteral("Created successfully") : szPreview);
    QCOMPARE(QDir(szOut).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), !text.isEmpty());
}

void TestPreviewRun::timeRowOfAPathTooLong()
{
    // A row listed under a path longer than a system call takes: its times cannot
    // be written, and both say why.
    CFileTable &stTable = m_tables->table(BusinessFileTime);
    TimeAttrOperParam &stRec = fileTimeAttrParam();
    stRec.ruleFlags = EmRuleFlag::Times;
    stRec.timeAttrFlags = EmTimeAttr::Modified;
    stRec.modifiedTime = QDateTime(QDate(2021, 6, 1), QTime(12, 0));
    const QString szPath = m_dir->path() + '/' + QString(4096 - m_dir->path().size(), 'p');
    QVERIFY(utf8Length(szPath) > 4095);
    listEntry(stTable, szPath);

    const QString szPreview = FileTableCells::expectedTimeFailure(szPath);
    QCOMPARE(szPreview, QStringLiteral("File path is too long"));
    QCOMPARE(FileTableCells::expectedTimeFailure(path("a")), QString());
    ++stRec.runId;
    ++stRec.createdEditStamp;
    ++stRec.modifiedEditStamp;
    QVERIFY(runJob(*m_worker, &FileInfoOperator::changeFileAttr, stTable, &FileInfoOperator::changeFileAttrFinished));
    QCOMPARE(runText(stTable), szPreview);
}

void TestPreviewRun::nameRefusedBySystemBelowItsReport()
{
    // The file system reports 1,530 bytes but keeps 255 (the temporary folder's
    // own): 100 Chinese characters pass the check, the system refuses them as
    // too long, and with both paths short that was the name.
    CFakeVolumeInfo stVolumes;
    stVolumes.setNameLimit(m_dir->path(), 1530);
    if (maxNameBytes(m_dir->path()) != 255)
        QSKIP("The temporary folder's file system does not take names of 255 bytes");
    CFileTable &stTable = m_tables->table(BusinessRenameFile);
    OperParam &stRec = renameFileParam();
    stRec.ruleFlags = EmRuleFlag::NameRule;
    QVERIFY(TestFiles::write(path("a.txt"), "A"));
    const QString szNew = QString(100, QChar(0x540d)) + ".txt";
    listEntry(stTable, path("a.txt"), szNew);
    ++stRec.runId;
    QVERIFY(runJob(*m_worker, &FileInfoOperator::rename, stTable, &FileInfoOperator::renameFinished));
    QCOMPARE(runText(stTable), QStringLiteral("Name is too long"));
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList{"a.txt=A"});
}

QTEST_MAIN(TestPreviewRun)
#include "tst_previewrun.moc"
