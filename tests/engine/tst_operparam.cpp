/*
 * Checks how FileInfo splits the name of a real file or folder and takes over a new name after a
 * rename, and how the parameter store maps business types to records. The name tests create their
 * entries in a temporary folder. The store is one object shared by the whole process, so the tests
 * that use it depend on the business type left by the ones before.
 */
#include "FileInfo.h"
#include "OperParamStore.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestOperParam : public QObject
{
    Q_OBJECT

private slots:
    void fileInfoNameParts_data();
    void fileInfoNameParts();
    void fileInfoCopyKeepsEveryField();
    void storeRecords();
    void businessTypeFromNumber_data();
    void businessTypeFromNumber();
};

// The base name ends at the first dot and the complete base name at the last, and the two suffixes
// are what follows those dots.
void TestOperParam::fileInfoNameParts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isDir");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("completeBaseName");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("completeSuffix");
    // The base name a rule gave the entry when it was renamed to this name.
    QTest::addColumn<QString>("ruleBase");

    QTest::newRow("tar.gz") << "archive.tar.gz" << false << "archive" << "archive.tar" << "gz" << "tar.gz"
                            << "archive.tar";
    // The rule base is shorter than the complete base name, so the parts must come from the new
    // name itself and not from what the rule stored.
    QTest::newRow("tar.gz, rule took both extensions") << "archive.tar.gz" << false << "archive" << "archive.tar"
                                                       << "gz" << "tar.gz" << "archive";
    QTest::newRow("no dot") << "README" << false << "README" << "README" << "" << "" << "README";
    // Rules treat a dotted folder name as one piece, but the record still splits it at the dot.
    QTest::newRow("dotted folder") << "2023.backup" << true << "2023" << "2023" << "backup" << "backup"
                                   << "2023.backup";
    // The only dot is the first character, so both base names are empty.
    QTest::newRow("hidden") << ".profile" << false << "" << "" << "profile" << "profile" << "";
    QTest::newRow("base differs in case") << "Note.txt" << false << "Note" << "Note" << "txt" << "txt" << "note";
}

void TestOperParam::fileInfoNameParts()
{
    QFETCH(QString, name);
    QFETCH(bool, isDir);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    // The entry has to exist on disk, because its kind and its modification time are read from
    // there.
    if (isDir) {
        QVERIFY(QDir().mkdir(path));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const FileInfo info = FileInfo::fromPath(path);
    QCOMPARE(info.isDir, isDir);
    QCOMPARE(info.absoluteFilePath, path);
    QCOMPARE(info.fileName, name);
    // QTEST compares the value with the column of that name in the current row.
    QTEST(info.baseName, "baseName");
    QTEST(info.completeBaseName, "completeBaseName");
    QTEST(info.suffix, "suffix");
    QTEST(info.completeSuffix, "completeSuffix");
    QVERIFY(info.lastModified.isValid());
    QCOMPARE(info.saveAsType, EmSaveAsType::InPlace);
    QCOMPARE(info.nameNumber, 0);

    // A record renamed to this path takes the same parts, whatever it held before.
    FileInfo renamed;
    // Starts with other name parts, so any part that is not replaced later shows up in the
    // comparisons.
    renamed.setNames(dir.filePath("old.name.bak"));
    renamed.newName = name;
    QFETCH(QString, ruleBase);
    renamed.newBaseName = ruleBase;
    renamed.newSuffix = info.suffix;
    renamed.nameNumber = 3;
    renamed.takeNewNames(path);
    QCOMPARE(renamed.absoluteFilePath, path);
    QCOMPARE(renamed.absolutePath, info.absolutePath);
    QCOMPARE(renamed.fileName, name);
    QTEST(renamed.baseName, "baseName");
    QTEST(renamed.completeBaseName, "completeBaseName");
    QTEST(renamed.suffix, "suffix");
    QTEST(renamed.completeSuffix, "completeSuffix");
    // The pending name and its number are used up by the rename; left in place, they could be
    // applied again.
    QVERIFY(renamed.newName.isEmpty() && renamed.newBaseName.isEmpty() && renamed.newSuffix.isEmpty());
    QCOMPARE(renamed.nameNumber, 0);

    // A path that does not end in the new name is taken as it stands.
    FileInfo moved;
    moved.newName = QStringLiteral("elsewhere.txt");
    // The pending name does not match the end of the path, so the parts come from the path alone.
    moved.takeNewNames(path);
    QCOMPARE(moved.fileName, name);
    QTEST(moved.completeBaseName, "completeBaseName");
}

void TestOperParam::fileInfoCopyKeepsEveryField()
{
    FileInfo a;
    a.isDir = true;
    a.saveAsType = EmSaveAsType::Copy;
    a.saveToDir = "/out";
    a.newName = "x.txt";
    a.nameNumber = -5;
    a.suffixNumber = kNoNumber;
    a.lastRead = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5));
    const FileInfo b = a;
    QCOMPARE(b.isDir, true);
    QCOMPARE(b.saveAsType, EmSaveAsType::Copy);
    QCOMPARE(b.saveToDir, QString("/out"));
    QCOMPARE(b.newName, QString("x.txt"));
    QCOMPARE(b.nameNumber, qint64(-5));
    QCOMPARE(b.suffixNumber, kNoNumber);
    QCOMPARE(b.lastRead, a.lastRead);

    // The lookup by name below works only after registration, which Qt also needs to pass these
    // types through queued signals.
    registerFileInfoMetaTypes();
    QVERIFY(QMetaType::type("FileInfo") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("QList<FileInfo>") != QMetaType::UnknownType);
}

void TestOperParam::storeRecords()
{
    OperParamStore &store = operParamStore();
    QCOMPARE(&store, &operParamStore());
    // Holds only while no earlier test has chosen a type. QtTest runs the slots in the order
    // declared, and this test sets BusinessNone again at its end.
    QVERIFY(store.businessType == BusinessNone);
    QVERIFY(currentOperParam() == nullptr);
    // Each listed type needs a record of its own in the store, and the current record has to
    // follow the type at once.
    for (const EmBusinessType type : kBusinessTypes) {
        store.businessType = type;
        QVERIFY(currentOperParam() != nullptr);
        QCOMPARE(currentOperParam(), store.param(type));
    }
    QCOMPARE(store.param(BusinessRenameFile), &renameFileParam());
    // QCOMPARE wants both sides to have the same type, so the derived record is cast to its base.
    QCOMPARE(store.param(BusinessFileTime), static_cast<OperParam *>(&fileTimeAttrParam()));
    QCOMPARE(store.param(BusinessCreateFile), static_cast<OperParam *>(&createFileParam()));
    // The store hands out base pointers; the casts prove that the record behind them is of the
    // derived type that callers expect.
    QVERIFY(dynamic_cast<TimeAttrOperParam *>(store.param(BusinessDirTime)));
    QVERIFY(dynamic_cast<ExtractOperParam *>(store.param(BusinessExtractDir)));
    QVERIFY(!dynamic_cast<TimeAttrOperParam *>(store.param(BusinessRenameFile)));
    store.businessType = BusinessNone;
    QVERIFY(currentOperParam() == nullptr);
    QVERIFY(!store.param(BusinessNone));
    QVERIFY(!store.table(BusinessNone));
}

void TestOperParam::businessTypeFromNumber_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("type"); // the code of the business type it names
    // The numbers 1 to 7 each name the type with the same code.
    for (int n = 1; n <= 7; ++n)
        QTest::newRow(qPrintable(QString::number(n))) << n << n;
    // Settings, saved records and command lines may hold anything.
    for (int n : {0, 8, -1, 17, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        QTest::newRow(qPrintable(QString::number(n))) << n << 0;
}

void TestOperParam::businessTypeFromNumber()
{
    QFETCH(int, number);
    QFETCH(int, type);
    QCOMPARE(codeOf(businessTypeOf(number)), type);
    // A table exists exactly for the valid types, so a caller has to check for null after an
    // unknown number.
    QCOMPARE(operParamStore().table(businessTypeOf(number)) != nullptr, type != 0);
    // Folders are listed by the even types.
    QCOMPARE(listsFolders(businessTypeOf(number)), type != 0 && type % 2 == 0);
}

QTEST_GUILESS_MAIN(TestOperParam)
#include "tst_operparam.moc"
