#include "CBLLAppMenu.h"
#include "CQToast.h"
#include "support/FormTestSupport.h"
#include "support/Shots.h"
#include "support/WebTestSupport.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/XInput.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The entries that open a web page (the bottom bar's product page and online
// support buttons, the menu's tutorial) on the real window when no address is
// configured, as after a fresh installation: each tells the user so in a toast
// over the file list and opens nothing. (With an address they open it; see
// the application menu's tests.) Pictures of the toast go to
// build/screenshots/webentries/.

class TestWebEntries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tipWithoutAddress_data();
    void tipWithoutAddress();

private:
    std::unique_ptr<CWindowFixture> m_fixture;
    CUrlRecorder m_recorder{{"http", "https", "file"}};
};

namespace {
QStringList toastTexts(const CQToast *lpToast)
{
    QStringList stTexts;
    for (const QLabel *lpLabel : lpToast->findChildren<QLabel *>()) {
        if (!lpLabel->text().isEmpty())
            stTexts << lpLabel->text();
    }
    return stTexts;
}
} // namespace

void TestWebEntries::initTestCase()
{
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    m_fixture = std::make_unique<CWindowFixture>();
    QVERIFY(m_fixture->showAt());
}

void TestWebEntries::cleanupTestCase()
{
    m_fixture.reset();
}

void TestWebEntries::tipWithoutAddress_data()
{
    QTest::addColumn<QString>("button"); // empty: the menu's tutorial entry
    QTest::newRow("product page") << "btnOfficeWeb";
    QTest::newRow("online support") << "btnOnlineKeFu";
    QTest::newRow("tutorial") << QString();
}

void TestWebEntries::tipWithoutAddress()
{
    QFETCH(QString, button);
    CFramelessWindow *lpWindow = m_fixture->window();
    // The toast of an earlier row goes first.
    qDeleteAll(lpWindow->findChildren<CQToast *>());
    m_recorder.opened.clear();
    auto *lpAdvert = m_fixture->requiredWidget<QWidget>("webAdv");
    QVERIFY(!lpAdvert->isVisible());
    if (button.isEmpty()) {
        CBLLAppMenu::instance()->sltSoftHelp();
    } else {
        // Pressed as a user presses it: through the X server.
        auto *lpButton = m_fixture->requiredWidget<QPushButton>(button.toLatin1().constData());
        QVERIFY(XInput::click(lpButton->mapToGlobal(lpButton->rect().center())));
    }

    CQToast *lpToast = nullptr;
    QTRY_VERIFY((lpToast = lpWindow->findChild<CQToast *>()) && lpToast->isVisible());
    QCOMPARE(toastTexts(lpToast), QStringList{QCoreApplication::translate("CFramelessWindow",
                                                                          "No web address is set for this page")});
    QVERIFY(m_recorder.opened.isEmpty());
    // No empty advert view in the bottom bar, and so no Tab stop on one.
    QVERIFY(!lpAdvert->isVisible());

    // The window with the toast drawn where it stands on the screen.
    QPixmap stShot = lpWindow->grab();
    QPainter stPainter(&stShot);
    stPainter.drawPixmap(lpToast->geometry().topLeft() - lpWindow->geometry().topLeft(), lpToast->grab());
    stPainter.end();
    QVERIFY(stShot.save(shotsDir(QStringLiteral("webentries")) + QLatin1Char('/')
                        + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))
                        + QStringLiteral(".png")));
}

VELMO_FORM_TEST_MAIN(TestWebEntries)
#include "tst_webentries_gui.moc"
