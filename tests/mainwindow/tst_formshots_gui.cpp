// Pictures of the main window's form for a look by eye: the whole window with
// and without the Chinese texts, the file list's drop and empty pages, the
// settings panel with all its sections and pages, and the window on the
// creation business type.
// Written to build/screenshots/form/, or to VELMO_SHOTS_DIR when it is set.

#include "CFramelessWindow.h"
#include "support/FormTestSupport.h"
#include "ui_CFramelessWindow.h"

#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QtTest>

class TestFormShots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void window_data();
    void window();
    void realWindow();
    void buttonStates();
    void settingsPanel();
    void creationBusinessType();

private:
    bool save(const QImage &stImage, const QString &szFile) const
    {
        return !stImage.isNull() && stImage.save(QDir(m_szDir).filePath(szFile));
    }
    QString m_szDir;
};

void TestFormShots::initTestCase()
{
    FormTest::watchForProblems();
    m_szDir = qEnvironmentVariableIsEmpty("VELMO_SHOTS_DIR") ? QStringLiteral(VELMO_BIN_DIR "/../screenshots/form")
                                                              : qEnvironmentVariable("VELMO_SHOTS_DIR");
    QVERIFY(QDir().mkpath(m_szDir));
}

void TestFormShots::cleanup()
{
    QVERIFY2(FormTest::problems().isEmpty(), qPrintable(FormTest::problems().join('\n')));
    FormTest::problems().clear();
}

void TestFormShots::window_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<int>("listPage");
    QTest::addColumn<QString>("file");
    QTest::newRow("keys") << false << -1 << "window_keys.png";
    QTest::newRow("chinese") << true << -1 << "window_zh.png";
    QTest::newRow("drop files") << true << 0 << "list_drop_files_zh.png";
    QTest::newRow("drop folders") << true << 1 << "list_drop_folders_zh.png";
    QTest::newRow("empty list") << true << 2 << "list_empty_zh.png";
}

void TestFormShots::window()
{
    QFETCH(bool, chinese);
    QFETCH(int, listPage);
    QFETCH(QString, file);
    QTranslator translator;
    if (chinese) {
        QVERIFY(translator.load(QStringLiteral("app_zh_CN"), QStringLiteral(VELMO_BIN_DIR "/translations")));
        QCoreApplication::installTranslator(&translator);
    }
    CFormHost host;
    QCoreApplication::removeTranslator(&translator);
    host.resize(1304, 820);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    if (listPage >= 0)
        host.ui()->divFileList->setCurrentIndex(listPage);
    QCoreApplication::processEvents();
    QVERIFY(host.grab().save(QDir(m_szDir).filePath(file)));
}

void TestFormShots::realWindow()
{
    // The program's own window around the form, as the user first sees it.
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("app_zh_CN"), QStringLiteral(VELMO_BIN_DIR "/translations")));
    QCoreApplication::installTranslator(&translator);
    CFramelessWindow window;
    QCoreApplication::removeTranslator(&translator);
    window.resize(1304, 820);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    QVERIFY(window.grab().save(QDir(m_szDir).filePath(QStringLiteral("real_window_zh.png"))));
}

void TestFormShots::settingsPanel()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("app_zh_CN"), QStringLiteral(VELMO_BIN_DIR "/translations")));
    QCoreApplication::installTranslator(&translator);
    CFormHost host;
    QCoreApplication::removeTranslator(&translator);
    host.resize(1304, 820);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    Ui_CFramelessWindow *ui = host.ui();
    // All eleven sections where the form places them, at the width the viewport
    // gives the content (what lies beyond its right edge stays out of view), the
    // stacks on the pages the form starts on.
    QWidget *lpContents = ui->scrollAreaWidgetContents;
    QVERIFY(save(lpContents->grab(QRect(0, 0, lpContents->width(), 3340)).toImage(),
                 QStringLiteral("settings_panel_zh.png")));
    // The other pages of the stacks, side by side, each in its section.
    struct Page
    {
        QStackedWidget *stack;
        QWidget *page;
        QWidget *section;
    };
    const QList<Page> stPages = {
        {ui->divEditBaseName, ui->pageEditBaseNameCustom, ui->divEditBaseName},
        {ui->divEditBaseName, ui->pageEditBaseNameReplace, ui->divEditBaseName},
        {ui->divEditBaseName, ui->pageEditBaseNameDelete, ui->divEditBaseName},
        {ui->divBaseNameDeleteParam, ui->pageBaseNameDeleteParamSearch, ui->divEditBaseName},
        {ui->divSeqNumParam, ui->pageSeqNumParamNumber, ui->divSeqNumSetting},
        {ui->divSeqNumParam, ui->pageSeqNumParamAlphabet, ui->divSeqNumSetting},
        {ui->divSeqNumParam, ui->pageSeqNumParamRandomStr, ui->divSeqNumSetting},
        {ui->divExtNameParam, ui->pageExtNameParamCustom, ui->divExtNameSetting},
        {ui->divSelectRuleFile, ui->pageSelectRuleFile, ui->divImportRuleFile},
    };
    QImage stSheet(380 * 3, 410 * 3, QImage::Format_ARGB32);
    stSheet.fill(Qt::white);
    QPainter painter(&stSheet);
    for (int i = 0; i < stPages.size(); ++i) {
        const Page &page = stPages.at(i);
        page.stack->setCurrentWidget(page.page);
        const QRect stArea(page.section->geometry().topLeft(), QSize(380, qMin(page.section->height(), 410)));
        painter.drawImage((i % 3) * 380, (i / 3) * 410, lpContents->grab(stArea).toImage());
    }
    painter.end();
    QVERIFY(save(stSheet, QStringLiteral("settings_panel_other_pages_zh.png")));
}

void TestFormShots::creationBusinessType()
{
    // What the window shows for creating files: its table, the creation setting
    // types, and the panel scrolled to the create-file section.
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("app_zh_CN"), QStringLiteral(VELMO_BIN_DIR "/translations")));
    QCoreApplication::installTranslator(&translator);
    CFormHost host;
    QCoreApplication::removeTranslator(&translator);
    Ui_CFramelessWindow *ui = host.ui();
    ui->btnPageCreateFile->setChecked(true);
    ui->divFileList->setCurrentWidget(ui->pageCreateFileView);
    ui->divSettingTypeSwitch->setCurrentWidget(ui->pageCreateFileSettingType);
    ui->divSeqNumDateTimeType->setCurrentWidget(ui->pageCreateFileSeqNumDateTimeType);
    host.resize(1304, 820);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    ui->scrollAreaSetting->verticalScrollBar()->setValue(ui->divCreateFileParam->y() - 20);
    QCoreApplication::processEvents();
    QVERIFY(save(host.grab().toImage(), QStringLiteral("window_create_file_zh.png")));
    // The list of file types, open under its box.
    ui->comboCreateFileType->showPopup();
    QWidget *lpPopup = ui->comboCreateFileType->view()->window();
    QVERIFY(QTest::qWaitForWindowExposed(lpPopup));
    const QRect stArea = lpPopup->geometry().united(
        QRect(ui->comboCreateFileType->mapToGlobal(QPoint(0, 0)), ui->comboCreateFileType->size()));
    QVERIFY(save(host.screen()->grabWindow(0).toImage().copy(stArea.adjusted(-20, -20, 20, 20)),
                 QStringLiteral("combo_popup_create_file_type_zh.png")));
    ui->comboCreateFileType->hidePopup();
}

void TestFormShots::buttonStates()
{
    // Checked, disabled and restore looks side by side with the normal ones.
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("app_zh_CN"), QStringLiteral(VELMO_BIN_DIR "/translations")));
    QCoreApplication::installTranslator(&translator);
    CFormHost host;
    QCoreApplication::removeTranslator(&translator);
    Ui_CFramelessWindow *ui = host.ui();
    ui->btnPageFileRename->setChecked(true);
    ui->btnPageDirRename->setEnabled(false);
    ui->btnStartOperation->setEnabled(false);
    ui->btnUndo->setEnabled(false);
    ui->btnAddDir->setEnabled(false);
    ui->btnUpDate->setEnabled(false);
    ui->comboSaveAsTypeSwitch->setEnabled(false);
    ui->btnMax->setProperty("qstyle", QStringLiteral("restore"));
    ui->btnMax->style()->unpolish(ui->btnMax);
    ui->btnMax->style()->polish(ui->btnMax);
    host.resize(1304, 820);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCoreApplication::processEvents();
    QVERIFY(save(host.grab().toImage(), QStringLiteral("states_zh.png")));
}

VELMO_FORM_TEST_MAIN(TestFormShots)
#include "tst_formshots_gui.moc"
