/*
 * Runs one window through a row per task: a click on the task's button, a wait for the stored
 * business type, then checks of the count label's text and width. Rows that expect extraction
 * texts go on to the three check boxes, their placing and a saved picture. The rows share the
 * window made in initTestCase, so each starts from the state the row before left, and their order
 * is part of the test.
 */
#include "OperParamStore.h"
#include "support/FormTestSupport.h"
#include "support/Shots.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/XInput.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

// The tasks on folders speak of folders: the count over the list and the
// extraction's choices, after a click on each task's button, in Chinese.
class TestFolderTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tasksNameWhatTheyList_data();
    void tasksNameWhatTheyList();

private:
    template <typename T> T *widget(const char *szName) const { return m_fixture->requiredWidget<T>(szName); }

    std::unique_ptr<CWindowFixture> m_fixture;
};

void TestFolderTexts::initTestCase()
{
    // A skip here makes QtTest skip the data rows too, so none of them meets a null m_fixture.
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    m_fixture = std::make_unique<CWindowFixture>();
    QVERIFY(m_fixture->showAt());
}

void TestFolderTexts::tasksNameWhatTheyList_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("extract"); // 提取…路径, 创建时间, 修改时间; none where hidden
    const QString szFile = QStringLiteral("文件");
    const QString szFolder = QStringLiteral("文件夹");
    QTest::newRow("文件重命名") << QByteArray("btnPageFileRename") << 1 << szFile << QStringList();
    QTest::newRow("文件夹重命名") << QByteArray("btnPageDirRename") << 2 << szFolder << QStringList();
    QTest::newRow("文件时间") << QByteArray("btnPageChangeFileAttr") << 3 << szFile << QStringList();
    QTest::newRow("文件夹时间") << QByteArray("btnPageChangeDirAttr") << 4 << szFolder << QStringList();
    QTest::newRow("提取文件名") << QByteArray("btnPageExtractFileName") << 5 << szFile
                            << QStringList{"提取文件路径", "提取文件创建时间", "提取文件修改时间"};
    QTest::newRow("提取文件夹名") << QByteArray("btnPageExtractDirName") << 6 << szFolder
                              << QStringList{"提取文件夹路径", "提取文件夹创建时间", "提取文件夹修改时间"};
    // Back to files after folders.
    QTest::newRow("提取文件名 again") << QByteArray("btnPageExtractFileName") << 5 << szFile
                                  << QStringList{"提取文件路径", "提取文件创建时间", "提取文件修改时间"};
}

void TestFolderTexts::tasksNameWhatTheyList()
{
    QFETCH(QByteArray, button);
    QFETCH(int, type);
    QFETCH(QString, count);
    QFETCH(QStringList, extract);
    QVERIFY(XInput::clickWidget(widget<QPushButton>(button.constData())));
    // Types 1, 3 and 5 share the same count word, so the label alone could not show that the click
    // took effect.
    QTRY_COMPARE(codeOf(operParamStore().businessType), type);
    auto *lpCount = widget<QLabel>("label_8");
    QTRY_COMPARE(lpCount->text(), count);
    // Laid out again for the longer word: shown whole.
    QTRY_VERIFY(lpCount->width() >= lpCount->sizeHint().width());
    // Types 1 to 4 end here, with no look at the boxes and no picture.
    if (extract.isEmpty())
        return;
    // Same order as the texts in the extract column, which are compared by position.
    const char *const szBoxes[] = {"checkExtractFilePath", "checkExtractFileCreateTime",
                                   "checkExtractFileModificationTime"};
    QStringList stShown;
    for (const char *szBox : szBoxes) {
        auto *lpBox = widget<QCheckBox>(szBox);
        QTRY_VERIFY(lpBox->isVisible());
        QTRY_VERIFY(lpBox->width() >= lpBox->sizeHint().width());
        stShown << lpBox->text();
    }
    // Laid out in their rows, one under the other.
    const auto boxTop = [this](const char *szBox) {
        // Mapped to the window because y() is relative to the parent, which the boxes need not
        // share.
        QWidget *lpBox = widget<QWidget>(szBox);
        return lpBox->mapTo(m_fixture->window(), QPoint(0, 0)).y();
    };
    // Tops must differ by at least the upper box's height: with a top at 100 and a height of 20,
    // the next starts at 120 or lower.
    QTRY_VERIFY(boxTop(szBoxes[1]) - boxTop(szBoxes[0]) >= widget<QWidget>(szBoxes[0])->height()
                && boxTop(szBoxes[2]) - boxTop(szBoxes[1]) >= widget<QWidget>(szBoxes[1])->height());
    QCOMPARE(stShown, extract);
    const QImage stShot = shownScreen(m_fixture->window()->frameGeometry());
    QVERIFY(!stShot.isNull());
    // Type 5 has two rows, so type5.png ends as the picture taken after the return from folders.
    QVERIFY(stShot.save(QDir(shotsDir(QStringLiteral("foldertexts"))).filePath(QStringLiteral("type%1.png").arg(type))));
}

VELMO_FORM_TEST_MAIN(TestFolderTexts)
#include "tst_foldertexts_gui.moc"
