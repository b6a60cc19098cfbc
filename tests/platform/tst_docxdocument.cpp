/*
 * Checks the word/document.xml part that CDocxDocument produces, first for the exact bytes of
 * single texts, then for the order and number of many paragraphs. Each test adds paragraphs, has
 * written() pack them into a file, and reads the part back out of that file. The byte test looks
 * for a literal stretch of XML, while the bulk test parses the part and then packs the same
 * document again.
 */
#include "CDocxDocument.h"
#include "support/SheetFixtures.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

// Documents as written, read back from real files by another zip reader.
class TestDocxDocument : public QObject
{
    Q_OBJECT

private slots:
    void paragraphXml_data();
    void paragraphXml();
    void manyParagraphs_data();
    void manyParagraphs();

private:
    // The package of stDocument written to a file of the temporary folder.
    QString written(CDocxDocument &stDocument, const QString &szName);

    // Shared by all rows of both tests, so a file name has to differ wherever an earlier file must
    // not be mistaken for the new one.
    QTemporaryDir m_dir;
};

// Gives an empty path when either the packing or the writing fails, which callers check before
// they read.
QString TestDocxDocument::written(CDocxDocument &stDocument, const QString &szName)
{
    QByteArray szPackage;
    if (!stDocument.pack(szPackage))
        return QString();
    const QString szPath = m_dir.filePath(szName);
    return TestFiles::write(szPath, szPackage) ? szPath : QString();
}

void TestDocxDocument::paragraphXml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("chinese") << QStringLiteral("照片_1.jpg") << QByteArray("\xe7\x85\xa7\xe7\x89\x87_1.jpg");
    QTest::newRow("xml escapes") << QStringLiteral("a\"<&>'") << QByteArray("a&quot;&lt;&amp;&gt;'");
    QTest::newRow("tab") << QStringLiteral("a\tb") << QByteArray("a\tb");
    QTest::newRow("two bytes") << QString::fromUtf8("\xc3\xa9") << QByteArray("\xc3\xa9");
    QTest::newRow("outside the first plane") << QString::fromUtf8("\xf0\x9f\x98\x80") << QByteArray("\xf0\x9f\x98\x80");
    // U+0001 may not stand in XML 1.0, so U+FFFD (ef bf bd) takes its place, and the "<" after it
    // must still be escaped.
    QTest::newRow("control") << QString::fromUtf8("a\x01<") << QByteArray("a\xef\xbf\xbd&lt;");
    // The literal is split because "b" is a hex digit and would otherwise be read as part of \xbd.
    QTest::newRow("line feed") << QStringLiteral("a\nb") << QByteArray("a\xef\xbf\xbd" "b");
    QTest::newRow("not a character") << QString::fromUtf8("\xef\xbf\xbf") << QByteArray("\xef\xbf\xbd");
}

void TestDocxDocument::paragraphXml()
{
    // The paragraph as written, byte for byte, between two plain ones.
    QFETCH(QString, text);
    QFETCH(QByteArray, xml);
    CDocxDocument document;
    document.addParagraph(QStringLiteral("before"));
    document.addParagraph(text);
    document.addParagraph(QStringLiteral("after"));
    const QString szPath = written(document, QStringLiteral("text-%1.docx").arg(QTest::currentDataTag()).remove(' '));
    QVERIFY(!szPath.isEmpty());
    const QByteArray szPart = SheetFixtures::readZipEntry(szPath, "word/document.xml");
    // The neighbours' tags are part of the match, so a stray or lost byte at either end of the
    // text fails too.
    QVERIFY2(szPart.contains("before</w:t></w:r></w:p><w:p><w:r><w:t xml:space=\"preserve\">" + xml
                             + "</w:t></w:r></w:p><w:p>"),
             szPart.constData());
}

void TestDocxDocument::manyParagraphs_data()
{
    QTest::addColumn<int>("paragraphs");
    QTest::newRow("none") << 0;
    QTest::newRow("one piece") << 10;
    // Several megabytes of paragraphs: the part is compressed in pieces apart.
    QTest::newRow("many pieces") << 120000;
}

void TestDocxDocument::manyParagraphs()
{
    // Every paragraph comes back in its place, the package packed twice alike
    // and still open to more paragraphs after a pack.
    QFETCH(int, paragraphs);
    // The number in the text ties each paragraph to its place, and the double spaces show that
    // runs of blanks survive.
    const auto fnText = [](int i) { return QStringLiteral("照片_%1.jpg  /home/用户/相册/  2024/01/01 08:00:00").arg(i); };
    CDocxDocument document;
    for (int i = 0; i < paragraphs; ++i)
        document.addParagraph(fnText(i));
    const QString szPath = written(document, QStringLiteral("many-%1.docx").arg(paragraphs));
    QVERIFY(!szPath.isEmpty());
    QCOMPARE(SheetFixtures::zipEntries(szPath),
             (QStringList{"[Content_Types].xml", "_rels/.rels", "word/document.xml"}));
    const QByteArray szPart = SheetFixtures::readZipEntry(szPath, "word/document.xml");
    QXmlStreamReader xml(szPart);
    int nRead = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("t"))
            continue;
        if (xml.readElementText() != fnText(nRead))
            QFAIL(qPrintable(QStringLiteral("paragraph %1 read wrong").arg(nRead)));
        ++nRead;
    }
    // atEnd() is also true after a parse error, so a broken part would otherwise just look short.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(nRead, paragraphs);

    QCOMPARE(SheetFixtures::readZipEntry(written(document, QStringLiteral("again.docx")), "word/document.xml"), szPart);
    document.addParagraph(QStringLiteral("more"));
    const QByteArray szMore =
        SheetFixtures::readZipEntry(written(document, QStringLiteral("more.docx")), "word/document.xml");
    QVERIFY(szMore.endsWith("more</w:t></w:r></w:p><w:sectPr/></w:body></w:document>"));
    // Exactly one paragraph's 58 bytes are added, also to an empty document.
    QCOMPARE(szMore.size(), szPart.size() + int(qstrlen("<w:p><w:r><w:t xml:space=\"preserve\">more</w:t></w:r></w:p>")));
}

QTEST_GUILESS_MAIN(TestDocxDocument)
#include "tst_docxdocument.moc"
