/*
 * Runs small handmade XML texts through CXmlBoundsFilter and checks the bytes that come out or the
 * error that stops it. An error is turned into the text "error N", so one expected column serves
 * both outcomes. Each row is fed to a fresh filter in five slicings, read through
 * CXmlBoundsDevice, and last filtered over its own buffer; all must agree.
 */
#include "platform/documents/CXmlBoundsFilter.h"

#include <QBuffer>
#include <QtTest>

// The filter in front of the spreadsheet parts' parser: what it keeps, drops
// and refuses, fed whole, in slices of any size, and through its device.
class TestXmlBoundsFilter : public QObject
{
    Q_OBJECT

private slots:
    void filtered_data();
    void filtered();
};

namespace {

constexpr int kBound = int(CXmlBoundsFilter::kMaxTokenBytes);

// The filter's output for the whole input fed in slices of nSlice bytes
// (0: all at once), or the error it stopped with as "error N".
QByteArray filterInSlices(const QByteArray &input, int nSlice)
{
    // One filter takes all slices, as its state has to carry over a cut in the middle of a tag, a
    // comment or a text.
    CXmlBoundsFilter filter;
    QByteArray output;
    const int nStep = nSlice > 0 ? nSlice : qMax(1, input.size());
    for (int i = 0; i < input.size(); i += nStep) {
        const QByteArray slice = input.mid(i, nStep);
        // A feed may give out up to 16 bytes more than it was fed: a one-byte slice gets room for
        // 17.
        QByteArray out(slice.size() + 16, '\0');
        const qint64 n = filter.feed(slice.constData(), slice.size(), out.data());
        // What earlier slices gave is discarded, so a refusal reads the same however late it
        // comes.
        if (n < 0)
            return "error " + QByteArray::number(int(filter.error()));
        output += out.left(int(n));
    }
    return output;
}

QByteArray filterThroughDevice(const QByteArray &input)
{
    QByteArray source = input;
    QBuffer buffer(&source);
    buffer.open(QIODevice::ReadOnly);
    CXmlBoundsDevice device(buffer);
    const QByteArray output = device.readAll();
    // readAll() returns only bytes and cannot report a failure, so the device is asked for its
    // error afterwards.
    return device.error() != BookOk ? "error " + QByteArray::number(int(device.error())) : output;
}

QByteArray error(EmBookError emError)
{
    return "error " + QByteArray::number(int(emError));
}

} // namespace

void TestXmlBoundsFilter::filtered_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected"); // or "error N"

    // The quoted ">" and the lone double quote must not end a tag or a value, and the CDATA
    // section ends at the last "]]>", leaving "<c> ]]" as its content.
    const QByteArray plain = "<?xml version=\"1.0\"?><a x=\"1 > 2\" y='\"'><b/>text &amp; more<![CDATA[<c> ]]]]>"
                             "</a>";
    QTest::newRow("plain text passes") << plain << plain;
    QTest::newRow("short blanks between tags stay") << QByteArray("<a>\n  <t> x </t>\n</a>")
                                                    << QByteArray("<a>\n  <t> x </t>\n</a>");
    QTest::newRow("blanks inside tags shrink to one")
        << QByteArray("<a\n\t x=\"1\"   y=\" kept  as is \"\r\n/><b\n>t</b\n>")
        << QByteArray("<a x=\"1\" y=\" kept  as is \" /><b >t</b >");
    QTest::newRow("comments are dropped, the text around stays one")
        << QByteArray("<a>x<!-- <b> - -- y --->y</a><!---->") << QByteArray("<a>xy</a>");
    QTest::newRow("an overlong blank run is cut at the bound")
        << "<a>" + QByteArray(kBound + 5000, ' ') + "<b/></a>" << "<a>" + QByteArray(kBound, ' ') + "<b/></a>";
    QTest::newRow("a text as long as the bound passes")
        << "<t>" + QByteArray(kBound, 'x') + "</t>" << "<t>" + QByteArray(kBound, 'x') + "</t>";
    QTest::newRow("a text past the bound") << "<t>" + QByteArray(kBound + 1, 'x') + "</t>" << error(BookTooLarge);
    // Unlike the blank run above, this one belongs to a text, so it is refused rather than cut.
    QTest::newRow("blanks, then a text past the bound")
        << "<t>" + QByteArray(kBound + 1, ' ') + "x</t>" << error(BookTooLarge);
    // Each half fits alone; with an even kBound the two add up to kBound + 1.
    QTest::newRow("a text cut by a comment is still one text")
        << "<t>" + QByteArray(kBound / 2, 'x') + "<!-- -->" + QByteArray(kBound / 2 + 1, 'x') + "</t>"
        << error(BookTooLarge);
    QTest::newRow("a text cut by CDATA is still one text")
        << "<t>" + QByteArray(kBound / 2, 'x') + "<![CDATA[" + QByteArray(kBound / 2 + 1, 'x') + "]]></t>"
        << error(BookTooLarge);
    QTest::newRow("texts of many elements each count alone")
        << QByteArray("<t>" + QByteArray(kBound, 'x') + "</t>").repeated(3)
        << QByteArray("<t>" + QByteArray(kBound, 'x') + "</t>").repeated(3);
    // The value alone fills the bound, so the name and quotes around it take the tag past it.
    QTest::newRow("a tag past the bound") << "<a x=\"" + QByteArray(kBound, 'y') + "\"/>" << error(BookTooLarge);
    QTest::newRow("blanks in a tag do not count")
        << "<a" + QByteArray(kBound * 2, ' ') + "x=\"1\"/>" << QByteArray("<a x=\"1\"/>");
    // The empty elements sit one level below the deepest open one, yet are not refused.
    QTest::newRow("nesting at the bound")
        << QByteArray("<a>").repeated(CXmlBoundsFilter::kMaxDepth) + QByteArray("<b/>").repeated(1000)
        << QByteArray("<a>").repeated(CXmlBoundsFilter::kMaxDepth) + QByteArray("<b/>").repeated(1000);
    QTest::newRow("nesting past the bound")
        << QByteArray("<a>").repeated(CXmlBoundsFilter::kMaxDepth + 1) << error(BookTooLarge);
    QTest::newRow("closed elements give their depth back")
        << QByteArray("<a></a>").repeated(CXmlBoundsFilter::kMaxDepth * 2)
        << QByteArray("<a></a>").repeated(CXmlBoundsFilter::kMaxDepth * 2);
    QTest::newRow("a document type")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>") << error(BookCorrupt);
}

void TestXmlBoundsFilter::filtered()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    for (int nSlice : {0, 1, 2, 7, 4096})
        QVERIFY2(filterInSlices(input, nSlice) == expected, qPrintable(QStringLiteral("slices of %1").arg(nSlice)));
    QCOMPARE(filterThroughDevice(input), expected);
    // In place, the way the parts read on several threads are filtered.
    QByteArray inPlace = input;
    // data() detaches the copy, so input stays unchanged while the output overwrites what was
    // read.
    char *lpText = inPlace.data();
    CXmlBoundsFilter filter;
    const qint64 n = filter.feed(lpText, inPlace.size(), lpText);
    // Bytes after the first n are remains of the input, hence the cut.
    QCOMPARE(n < 0 ? error(filter.error()) : inPlace.left(int(n)), expected);
}

QTEST_GUILESS_MAIN(TestXmlBoundsFilter)
#include "tst_xmlboundsfilter.moc"
