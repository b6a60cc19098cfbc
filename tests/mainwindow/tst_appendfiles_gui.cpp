#include "AppLocale.h"
#include "AppendFileNotice.h"
#include "CQDlgTipSimple.h"
#include "CServiceEvents.h"
#include "FeedbackDelivery.h"
#include "ServiceSettings.h"
#include "support/OwnXServer.h"
#include "support/Shots.h"
#include "support/WindowFixture.h"
#include "support/XInput.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

// The kept feedback and the usage events as an older version left them in a
// data folder open to everyone: readable by others, and another user holding
// the feedback open from then. Once the window has started, both are set
// aside and begun anew, and one tip, closed with a click, says under which
// names they went; what the user writes later reaches neither the other
// user's descriptor nor the old file, and the tip is not shown again. A
// picture of the tip goes to build/screenshots/appendfiles/ (or VELMO_SHOTS_DIR).
class TestAppendFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void filesOthersCouldReadAreSetAside();
};

namespace {
QByteArray contentOf(const QString &szPath)
{
    QFile stFile(szPath);
    return stFile.open(QIODevice::ReadOnly) ? stFile.readAll() : QByteArray();
}
} // namespace

void TestAppendFiles::initTestCase()
{
    QVERIFY(XInput::available());
    QVERIFY(installTranslators(qApp, QStringLiteral(VELMO_BIN_DIR "/translations")) > 0);
}

void TestAppendFiles::filesOthersCouldReadAreSetAside()
{
    QString szData;
    QFile stReader;
    const QByteArray stOld("==== 2024-05-01 ====\nold feedback\n\n");
    bool blPlanted = false;
    CWindowFixture f([&](const QString &) {
        szData = productDataFolder(QString::fromLatin1(kProductDataId));
        const QFile::Permissions stReadable(0x6644);
        QFile stFeedback(szData + '/' + kFeedbackFileName);
        QFile stEvents(szData + '/' + CServiceEvents::kFileName);
        blPlanted = QDir().mkpath(szData) && QFile::setPermissions(szData, QFile::Permissions(0x7755))
            && stFeedback.open(QIODevice::WriteOnly) && stFeedback.write(stOld) == stOld.size()
            && stFeedback.setPermissions(stReadable) && stEvents.open(QIODevice::WriteOnly)
            && stEvents.setPermissions(stReadable);
        stFeedback.close();
        stReader.setFileName(stFeedback.fileName());
        blPlanted = blPlanted && stReader.open(QIODevice::ReadOnly) && stReader.readAll() == stOld;
        for (const char *lpName : {kFeedbackFileName, CServiceEvents::kFileName})
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^%1 not used: readable by others; set aside as ")
                                                        .arg(QRegularExpression::escape(szData + '/' + lpName))));
    });
    QVERIFY(blPlanted);
    f.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window()));

    CQDlgTipSimple *lpTip = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((lpTip = f.window()->findChild<CQDlgTipSimple *>("appendFileSetAsideTip"))
                                 && lpTip->isVisible(),
                             30000);
    const QStringList stAside =
        QDir(szData).entryList({"*.set-aside-*"}, QDir::AllEntries | QDir::System | QDir::Hidden);
    QCOMPARE(stAside.size(), 2);
    const QLabel *lpText = lpTip->findChild<QLabel *>("uiTip");
    QVERIFY2(lpText->text().startsWith(QStringLiteral("程序的文件曾可被其他用户读取，已改名为 ")), qPrintable(lpText->text()));
    for (const QString &szAside : stAside)
        QVERIFY2(lpText->text().contains(szAside), qPrintable(lpText->text()));
    // Whole in the tip, none of it cut off.
    QVERIFY(lpText->heightForWidth(lpText->width()) <= lpText->height());
    const QImage stShot = shownScreen(f.window()->frameGeometry().united(lpTip->frameGeometry()));
    QVERIFY(!stShot.isNull());
    QVERIFY(stShot.save(QDir(shotsDir(QStringLiteral("appendfiles"))).filePath(QStringLiteral("set_aside_tip.png"))));
    const QPointer<CQDlgTipSimple> lpShown(lpTip);
    QVERIFY(XInput::clickWidget(lpTip->findChild<QPushButton *>("btnOK_2")));
    QTRY_VERIFY(!lpShown || !lpShown->isVisible());

    // The user's next feedback, with a phone number, goes into a new file of
    // theirs alone; the old one keeps what it held, and the other user's
    // descriptor reads nothing more.
    const QString szFeedback = szData + '/' + kFeedbackFileName;
    QCOMPARE(keepFeedback(QStringLiteral("电话 13800000000")).strSaved, szFeedback);
    QVERIFY(QString::fromUtf8(contentOf(szFeedback)).contains(QStringLiteral("电话 13800000000")));
    QCOMPARE(QFileInfo(szFeedback).permissions() & QFile::Permissions(0x0077), QFile::Permissions());
    QCOMPARE(stReader.readAll(), QByteArray());
    const QString szOldFeedback = stAside.filter(QString::fromLatin1(kFeedbackFileName)).value(0);
    QCOMPARE(contentOf(szData + '/' + szOldFeedback), stOld);

    // Told once: nothing to tell when asked again.
    tellIfAppendFilesSetAside(f.window());
    QVERIFY(!f.window()->findChild<CQDlgTipSimple *>("appendFileSetAsideTip"));
}

int main(int argc, char *argv[])
{
    return runOnOwnXServer(argc, argv, {QStringLiteral("1366x768x24"), 96, true}, [&] {
        TestAppendFiles tc;
        QTEST_SET_MAIN_SOURCE_PATH
        return QTest::qExec(&tc, argc, argv);
    });
}

#include "tst_appendfiles_gui.moc"
