/*
 * Checks two small widgets on their own: the push button that shortens its text to its width, and
 * the frameless tool tip with a text label. Neither is shown; the tests set properties and read
 * them back.
 */
#include "CQUIPushButton.h"
#include "myToolTips.h"

#include <QLabel>
#include <QtTest>

class TestSmallWidgets : public QObject
{
    Q_OBJECT

private slots:
    void elidedTextFitsWidthMinusMargin_data();
    void elidedTextFitsWidthMinusMargin();
    void toolTipIsFramelessToolWithText();
};

void TestSmallWidgets::elidedTextFitsWidthMinusMargin_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    const QString szLong = QString::fromUtf8("一个非常非常长的按钮文字，远远超过按钮的宽度 with latin too");
    QTest::newRow("right") << szLong << int(Qt::ElideRight);
    QTest::newRow("middle") << szLong << int(Qt::ElideMiddle);
    QTest::newRow("short text unchanged") << QString("OK") << int(Qt::ElideRight);
}

void TestSmallWidgets::elidedTextFitsWidthMinusMargin()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    CQUIPushButton button;
    button.resize(100, 30);
    // The second argument is taken off the button's width: 100 - 20 leaves 80 pixels for the text.
    button.setElidedText(text, 20, Qt::TextElideMode(mode));
    const QFontMetrics metrics = button.fontMetrics();
    QCOMPARE(button.text(), metrics.elidedText(text, Qt::TextElideMode(mode), 80));
    QVERIFY(metrics.horizontalAdvance(button.text()) <= 80);
    // The ellipsis is looked for anywhere in the text, because ElideMiddle puts it inside rather
    // than at the end.
    if (metrics.horizontalAdvance(text) <= 80)
        QCOMPARE(button.text(), text);
    else
        QVERIFY(button.text().contains(QChar(0x2026)));
}

void TestSmallWidgets::toolTipIsFramelessToolWithText()
{
    myToolTips tip;
    // The mask drops unrelated window flags, so only these two are compared.
    QCOMPARE(tip.windowFlags() & (Qt::FramelessWindowHint | Qt::Tool), Qt::FramelessWindowHint | Qt::Tool);
    QVERIFY(tip.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(tip.maximumWidth(), 202);
    auto *lpLabel = tip.findChild<QLabel *>("label");
    QVERIFY(lpLabel);
    tip.setText(QString::fromUtf8("提示"));
    QCOMPARE(lpLabel->text(), QString::fromUtf8("提示"));
    QVERIFY(!lpLabel->wordWrap());
    tip.setWordWrap(true);
    QVERIFY(lpLabel->wordWrap());
    // Read after wrapping was turned on: wrapped text must start at the top of the label.
    QVERIFY(lpLabel->alignment() & Qt::AlignTop);
}

QTEST_MAIN(TestSmallWidgets)
#include "tst_smallwidgets.moc"
