/*
 * Builds archives in memory with the writer, saves them to a temporary file, and checks with
 * libzip and the fixture readers that names and contents come back unchanged. Each data row gives
 * the bytes already in the buffer and the number of entries, so the writer must append to the
 * buffer and not replace it. A separate case checks that an entry with a failed piece makes the
 * whole write fail.
 */
#include "ZipWriter.h"
#include "support/SheetFixtures.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

// The packages the writer makes, read back by another zip reader from real files.
class TestZipWriter : public QObject
{
    Q_OBJECT

private slots:
    void readBack_data();
    void readBack();
    void failedPieceRefused();
};

void TestZipWriter::readBack_data()
{
    QTest::addColumn<QByteArray>("prefix"); // what the buffer held before the archive
    QTest::addColumn<int>("entries");
    QTest::newRow("empty buffer, one entry") << QByteArray() << 1;
    QTest::newRow("empty buffer, three entries") << QByteArray() << 3;
    QTest::newRow("after a prefix, one entry") << QByteArray("#!/bin/sh\nexit 0\n") << 1;
    // The byte 0x50 also begins the zip record signatures, so this prefix is full of false starts
    // for a reader.
    QTest::newRow("after a prefix, three entries") << QByteArray(5000, '\x50') << 3;
    // With no entries the write must still succeed and leave an archive that opens and counts 0.
    QTest::newRow("after a prefix, no entries") << QByteArray("prefix") << 0;
}

void TestZipWriter::readBack()
{
    QFETCH(QByteArray, prefix);
    QFETCH(int, entries);
    QMap<QString, QByteArray> stParts;
    QVector<ZipWriter::Entry> stEntries;
    for (int i = 0; i < entries; ++i) {
        const QByteArray szName = "part" + QByteArray::number(i) + ".xml";
        const QByteArray szData = QByteArray("<p>") + QByteArray(100 * (i + 1), char('a' + i)) + "</p>";
        stParts.insert(QString::fromLatin1(szName), szData);
        if (i == 1) {
            // A part made of pieces compressed apart, as the sheet's rows are.
            ZipWriter::Entry stEntry;
            stEntry.name = szName;
            stEntry.add(ZipWriter::deflatePiece(szData.left(40), false));
            // For i = 1 the data is 3 + 200 + 4 = 207 bytes, cut into 40 and 167. Only the last
            // piece passes true, and the two must read back as one part.
            stEntry.add(ZipWriter::deflatePiece(szData.mid(40), true));
            stEntries.append(stEntry);
        } else {
            stEntries.append(ZipWriter::wholeEntry(szName.constData(), szData));
        }
    }
    QByteArray szOut = prefix;
    QVERIFY(ZipWriter::writeZip(szOut, stEntries));
    QVERIFY(szOut.startsWith(prefix));

    QTemporaryDir tmp;
    const QString szPath = tmp.filePath("out.zip");
    QVERIFY(TestFiles::write(szPath, szOut));
    int nError = 0;
    // ZIP_CHECKCONS makes libzip apply stricter consistency checks, so an archive that opens only
    // by leniency fails here.
    zip_t *lpZip = zip_open(QFile::encodeName(szPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &nError);
    QVERIFY2(lpZip, qPrintable(QStringLiteral("libzip error %1").arg(nError)));
    QCOMPARE(zip_get_num_entries(lpZip, 0), zip_int64_t(entries));
    zip_discard(lpZip);
    QCOMPARE(SheetFixtures::zipEntries(szPath), stParts.keys());
    for (auto it = stParts.cbegin(); it != stParts.cend(); ++it)
        QCOMPARE(SheetFixtures::readZipEntry(szPath, it.key()), it.value());
}

void TestZipWriter::failedPieceRefused()
{
    // An entry whose pieces failed is not written as if whole.
    ZipWriter::Entry stEntry;
    stEntry.name = "bad";
    // A default-constructed piece, never filled by deflatePiece, plays the failed one.
    ZipWriter::Piece stPiece;
    stEntry.add(stPiece);
    QVector<ZipWriter::Entry> stEntries{stEntry};
    QByteArray szOut;
    QVERIFY(!ZipWriter::writeZip(szOut, stEntries));
}

QTEST_GUILESS_MAIN(TestZipWriter)
#include "tst_zipwriter.moc"
