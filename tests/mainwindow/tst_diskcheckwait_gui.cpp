#include "CQDlgSuccess.h"
#include "CWorkerProgress.h"
#include "OperParamStore.h"
#include "support/CStuckVolumes.h"
#include "support/FormTestSupport.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/WorkerTestSupport.h"
#include "support/XInput.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// Notes the clicks and keys that reach the application while fnPending says
// the check is still waiting; installed last, it sees them before the window
// does.
class CInputSeen : public QObject
{
public:
    explicit CInputSeen(std::function<bool()> fnPending) : m_pending(std::move(fnPending)) {}
    bool clicked = false;
    bool typed = false;

protected:
    bool eventFilter(QObject *, QEvent *lpEvent) override
    {
        if (lpEvent->spontaneous() && m_pending()) {
            clicked = clicked || lpEvent->type() == QEvent::MouseButtonRelease;
            typed = typed || lpEvent->type() == QEvent::KeyRelease;
        }
        return false;
    }

private:
    std::function<bool()> m_pending;
};

} // namespace

// The check of the output folder before a run looks at the places the user
// keeps files, and a disk whose server went away answers no look for seconds:
// the window keeps answering meanwhile (its timers fire, it takes the X
// server's events), while the clicks and keys of the user wait for nothing:
// no second start, no rule changed under the run. The run starts once the
// look is given up and the user has answered the prompt.
class TestDiskCheckWait : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void windowAnswersWhileTheDisksAreLookedAt();

private:
    CFramelessWindow *window() const { return m_fixture->window(); }
    template <typename T> T *widget(const char *szName) const { return m_fixture->requiredWidget<T>(szName); }
    // The result dialog of a run that went through, when it shows.
    static CQDlgSuccess *shownSuccess();

    std::unique_ptr<CWindowFixture> m_fixture;
};

void TestDiskCheckWait::initTestCase()
{
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    m_fixture = std::make_unique<CWindowFixture>();
    QVERIFY(m_fixture->showAt());
}

CQDlgSuccess *TestDiskCheckWait::shownSuccess()
{
    for (QWidget *lpWidget : QApplication::topLevelWidgets()) {
        if (auto *lpDone = qobject_cast<CQDlgSuccess *>(lpWidget); lpDone && lpDone->isVisible())
            return lpDone;
    }
    return nullptr;
}

void TestDiskCheckWait::cleanup()
{
    if (CQDlgSuccess *lpDone = shownSuccess())
        lpDone->close();
    window()->clearAllFiles();
    QVERIFY(FormTest::problems().isEmpty());
}

void TestDiskCheckWait::windowAnswersWhileTheDisksAreLookedAt()
{
    QTemporaryDir stFiles, stOut;
    QVERIFY(stFiles.isValid() && stOut.isValid());
    const QString szFile = stFiles.filePath(QStringLiteral("notes.txt"));
    QVERIFY(TestFiles::write(szFile, "x"));
    widget<QPushButton>("btnPageExtractFileName")->click();
    QCOMPARE(operParamStore().businessType, BusinessExtractFile);
    WorkerTestSupport::resetTable(*operParamStore().currentTable());
    {
        ExtractOperParam &stRec = extractFileNameParam();
        const CRecordLock locker(stRec);
        stRec.exportDir = stOut.path();
    }
    auto *lpName = widget<QLineEdit>("editExtractOutputFileName");
    lpName->setText(QStringLiteral("names"));
    window()->addPaths({szFile}, false, false);
    QTRY_VERIFY_WITH_TIMEOUT(!window()->parseProgress()->isRunning(), 30000);
    QTRY_COMPARE(window()->currentFileModel()->rowCount(), 1);

    // The output folder has no room: the check looks for a place with more,
    // and the home folder's look never answers.
    CStuckVolumes stVolumes(4000);
    const auto pending = [&stVolumes] { return stVolumes.looksBegun() > 0 && stVolumes.checksAnswered() == 0; };
    bool blTicked = false;
    QTimer stTick;
    stTick.setInterval(10);
    connect(&stTick, &QTimer::timeout, this, [&] { blTicked = blTicked || pending(); });
    stTick.start();
    const QString szKeep = QStringLiteral("继续处理");
    QString szPrompt;
    const CModalWatch stPrompt = inspectNextModal(
        [&](QDialog *lpDialog) {
            QVERIFY(!pending());
            szPrompt = lpDialog->findChild<QPushButton *>(QStringLiteral("btnLeft"))->text();
        },
        QStringLiteral("btnLeft"));

    auto *lpStart = widget<QPushButton>("btnStartOperation");
    QVERIFY(XInput::clickWidget(lpStart));
    QTRY_VERIFY(stVolumes.looksBegun() > 0);
    QVERIFY(pending());
    QTRY_VERIFY(blTicked);
    // A second start and a changed name are clicked and typed meanwhile, and come to nothing.
    CInputSeen stSeen(pending);
    qApp->installEventFilter(&stSeen);
    QVERIFY(XInput::click(lpStart->mapToGlobal(lpStart->rect().center())));
    QVERIFY(XInput::click(lpName->mapToGlobal(lpName->rect().center())));
    QVERIFY(XInput::typeText(QStringLiteral("zz")));
    QTRY_VERIFY(stSeen.clicked && stSeen.typed);
    qApp->removeEventFilter(&stSeen);

    // Given up, the look leaves nothing to recommend: the prompt asks, and the run goes on.
    QTRY_VERIFY_WITH_TIMEOUT(stPrompt.answered(), 30000);
    QCOMPARE(szPrompt, szKeep);
    QTRY_VERIFY_WITH_TIMEOUT(shownSuccess(), 30000);
    QTRY_VERIFY(!window()->operationProgress()->isRunning());
    // One run, of the name as it was.
    QStringList stMade;
    for (QDirIterator it(stOut.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        stMade << it.next();
    QCOMPARE(stMade.size(), 1);
    QVERIFY2(stMade.first().endsWith(QLatin1String("/names.xlsx")), qPrintable(stMade.first()));
    QCOMPARE(lpName->text(), QStringLiteral("names"));
    QCOMPARE(stVolumes.checks(), 1);
}

VELMO_FORM_TEST_MAIN(TestDiskCheckWait)
#include "tst_diskcheckwait_gui.moc"
