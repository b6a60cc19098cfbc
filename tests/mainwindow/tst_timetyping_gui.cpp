/*
 * Checks that digits typed after a mouse click replace just the clicked section of a date-time
 * editor and leave the rest of the value alone. One window and one cell editor are built up front
 * and shared by the data rows, so a row first puts its editor back to the same start value. It
 * then clicks at a character position, types, and compares the whole date and time with the
 * expected one.
 */
#include "CQFileTimeEdit.h"
#include "support/FormTestSupport.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Digits typed into the date-time editors of the real window (the time panel's
// two) and of a time cell, after a click into a section, as a user sets a year.
class TestTimeTyping : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void typedDigits_data();
    void typedDigits();

private:
    QDateTimeEdit *editor(const QString &szName) const;

    std::unique_ptr<CWindowFixture> m_fixture;
    // Declared after m_fixture, so it is also destroyed before the window that is its parent.
    std::unique_ptr<CQFileTimeEdit> m_cell; // a time cell's editor, as the table makes it
};

namespace {
const QDateTime kStart(QDate(2022, 9, 26), QTime(17, 11, 38));

// Clicks the text of lpEdit at character nPosition, where a user would.
bool clickAt(QDateTimeEdit *lpEdit, int nPosition)
{
    auto *lpText = lpEdit->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    if (!lpText)
        return false;
    // Tries the pixels from left to right at mid-height until one maps to nPosition, so no font
    // widths are assumed; false if none within the width does.
    for (int x = 0; x < lpText->width(); ++x) {
        const QPoint stAt(x, lpText->height() / 2);
        if (lpText->cursorPositionAt(stAt) == nPosition) {
            QTest::mouseClick(lpText, Qt::LeftButton, Qt::NoModifier, stAt);
            return true;
        }
    }
    return false;
}
} // namespace

void TestTimeTyping::initTestCase()
{
    FormTest::watchForProblems();
    m_fixture = std::make_unique<CWindowFixture>();
    QVERIFY(m_fixture->showAt());
    QApplication::setActiveWindow(m_fixture->window());
    QTRY_VERIFY(m_fixture->window()->isActiveWindow());
    m_fixture->widget<QPushButton>("btnPageChangeFileAttr")->click();
    // Typing needs enabled editors, which typedDigits() checks before it clicks.
    m_fixture->widget<QCheckBox>("checkFileAttrCreateTime")->setChecked(true);
    m_fixture->widget<QCheckBox>("checkFileAttrModificationTime")->setChecked(true);
    QTRY_VERIFY(editor("editFileAttrCreateTime")->isVisible());

    m_cell = std::make_unique<CQFileTimeEdit>(m_fixture->window());
    m_cell->setGeometry(20, 20, 199, 52);
    m_cell->show();
}

void TestTimeTyping::cleanupTestCase()
{
    // The cell goes first: the window is its parent and would delete it too, leaving m_cell to
    // delete it a second time.
    m_cell.reset();
    m_fixture.reset();
}

QDateTimeEdit *TestTimeTyping::editor(const QString &szName) const
{
    return szName == QLatin1String("cell") ? m_cell->dateTimeEdit() : m_fixture->widget<QDateTimeEdit>(szName);
}

void TestTimeTyping::typedDigits_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("position"); // of the click, inside the section
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDateTime>("result");

    // "2022.09.26 17:11:38" and "2022/09/26 17:11:38": the sections lie alike.
    for (const char *szEditor : {"editFileAttrCreateTime", "editFileAttrModificationTime", "cell"}) {
        // Position 2 lies between "20" and "22" of the year, 9 between the digits of "26", 15
        // between those of the minute "11".
        QTest::addRow("%s, year", szEditor) << szEditor << 2 << "2019"
                                            << QDateTime(QDate(2019, 9, 26), QTime(17, 11, 38));
        QTest::addRow("%s, day", szEditor) << szEditor << 9 << "03" << QDateTime(QDate(2022, 9, 3), QTime(17, 11, 38));
        QTest::addRow("%s, minute", szEditor) << szEditor << 15 << "45"
                                              << QDateTime(QDate(2022, 9, 26), QTime(17, 45, 38));
    }
}

void TestTimeTyping::typedDigits()
{
    QFETCH(QString, editor);
    QFETCH(int, position);
    QFETCH(QString, typed);
    // The fetched string hides the method of the same name, hence this->.
    QDateTimeEdit *lpEdit = this->editor(editor);
    QVERIFY(lpEdit && lpEdit->isEnabled());
    if (editor == QLatin1String("cell"))
        m_cell->setDateTime(kStart, 0, 1);
    else
        lpEdit->setDateTime(kStart);
    QVERIFY(clickAt(lpEdit, position));
    QTRY_VERIFY(lpEdit->hasFocus());
    QTest::keyClicks(lpEdit, typed);
    QTEST(lpEdit->dateTime(), "result");
}

VELMO_FORM_TEST_MAIN(TestTimeTyping)
#include "tst_timetyping_gui.moc"
