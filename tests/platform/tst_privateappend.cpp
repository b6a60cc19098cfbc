#include "PrivateFiles.h"

#include <QtTest>

// Appending to a file only this user may read (the kept feedback): made 0600,
// added to in order, never written through a link.
class TestPrivateAppend : public QObject
{
    Q_OBJECT

private slots:
    void appendsToAPrivateFile();
    void refusesALink();
};

namespace {
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                   QFile::WriteOther | QFile::ExeOther;
}

void TestPrivateAppend::appendsToAPrivateFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("feedback.txt");
    QVERIFY(appendToPrivateFile(path, "一\n"));
    QCOMPARE(QFileInfo(path).permissions() & kOthers, QFile::Permissions());
    QVERIFY(appendToPrivateFile(path, "二\n"));
    QCOMPARE(contentOf(path), QByteArray("一\n二\n"));
    // A file that was open to others is not added to: closing it would not
    // reach a descriptor they opened while they could.
    QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOther));
    QVERIFY(!appendToPrivateFile(path, "三\n"));
    QCOMPARE(contentOf(path), QByteArray("一\n二\n"));
}

void TestPrivateAppend::refusesALink()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("elsewhere.txt");
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("theirs\n");
    file.close();
    const QString path = dir.filePath("feedback.txt");
    QVERIFY(QFile::link(target, path));
    QVERIFY(!appendToPrivateFile(path, "mine\n"));
    QCOMPARE(contentOf(target), QByteArray("theirs\n"));
    // Nor a folder.
    QVERIFY(!appendToPrivateFile(dir.path(), "mine\n"));
}

QTEST_GUILESS_MAIN(TestPrivateAppend)
#include "tst_privateappend.moc"
