// Renders the settings panel and the window on the creation business type, with
// the program's translation, into build/screenshots/ for a look by eye; checks
// only that something was drawn, never pixels.

#include "AppLocale.h"
#include "support/FormTestSupport.h"
#include "ui_CFramelessWindow.h"

#include <QDir>
#include <QPainter>
#include <QScrollBar>
#include <QtTest>

class TestWorkbenchShots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void panelContent();
    void creationBusinessType();

private:
    void save(const QImage &stImage, const QString &szName);
    QString m_szDir;
};

void TestWorkbenchShots::initTestCase()
{
    installTranslators(qApp, QStringLiteral(VELMO_BIN_DIR "/translations"));
    m_szDir = QStringLiteral(VELMO_BIN_DIR "/../screenshots");
    QDir().mkpath(m_szDir);
}

void TestWorkbenchShots::save(const QImage &stImage, const QString &szName)
{
    QVERIFY(!stImage.isNull());
    QVERIFY(stImage.save(m_szDir + QLatin1Char('/') + szName + QStringLiteral(".png")));
}

void TestWorkbenchShots::panelContent()
{
    // All eleven sections as the form places them, at the width the viewport gives
    // the content (what lies beyond its right edge stays out of view), with the
    // stacks on the pages the form starts on.
    CFormHost host;
    host.resize(1304, 820);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QWidget *lpContents = host.ui()->scrollAreaWidgetContents;
    const QImage stPanel = lpContents->grab(QRect(0, 0, lpContents->width(), 3340)).toImage();
    save(stPanel, QStringLiteral("settings_panel_content"));
    // The other pages of the stacks, side by side, each in its section.
    Ui_CFramelessWindow *ui = host.ui();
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
    save(stSheet, QStringLiteral("settings_panel_other_pages"));
}

void TestWorkbenchShots::creationBusinessType()
{
    // What the window shows for creating files: its table, the creation setting
    // types, and the panel scrolled to the create-file section.
    CFormHost host;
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
    save(host.grab().toImage(), QStringLiteral("window_create_file"));
}

VELMO_FORM_TEST_MAIN(TestWorkbenchShots)
#include "tst_workbenchshots_gui.moc"
