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
};

void TestOperParam::fileInfoNameParts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isDir");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("completeBaseName");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("completeSuffix");

    QTest::newRow("tar.gz") << "archive.tar.gz" << false << "archive" << "archive.tar" << "gz" << "tar.gz";
    QTest::newRow("no dot") << "README" << false << "README" << "README" << "" << "";
    QTest::newRow("dotted folder") << "2023.backup" << true << "2023" << "2023" << "backup" << "backup";
}

void TestOperParam::fileInfoNameParts()
{
    QFETCH(QString, name);
    QFETCH(bool, isDir);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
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
    QTEST(info.baseName, "baseName");
    QTEST(info.completeBaseName, "completeBaseName");
    QTEST(info.suffix, "suffix");
    QTEST(info.completeSuffix, "completeSuffix");
    QVERIFY(info.lastModified.isValid());
    QCOMPARE(info.saveAsType, EmSaveAsType::InPlace);
    QCOMPARE(info.nameNumber, 0);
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

    registerFileInfoMetaTypes();
    QVERIFY(QMetaType::type("FileInfo") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("QList<FileInfo>") != QMetaType::UnknownType);
}

void TestOperParam::storeRecords()
{
    OperParamStore &store = operParamStore();
    QCOMPARE(&store, &operParamStore());
    QCOMPARE(store.businessType, 0);
    QVERIFY(currentOperParam() == nullptr);
    for (int type = 1; type <= 7; ++type) {
        store.businessType = type;
        QVERIFY(currentOperParam() != nullptr);
        QCOMPARE(currentOperParam(), store.param(type));
    }
    QCOMPARE(store.param(1), &renameFileParam());
    QCOMPARE(store.param(3), static_cast<OperParam *>(&fileTimeAttrParam()));
    QCOMPARE(store.param(7), static_cast<OperParam *>(&createFileParam()));
    QVERIFY(dynamic_cast<TimeAttrOperParam *>(store.param(4)));
    QVERIFY(dynamic_cast<ExtractOperParam *>(store.param(6)));
    QVERIFY(!dynamic_cast<TimeAttrOperParam *>(store.param(1)));
    store.businessType = 8;
    QVERIFY(currentOperParam() == nullptr);
    store.businessType = 0;
}

QTEST_GUILESS_MAIN(TestOperParam)
#include "tst_operparam.moc"
