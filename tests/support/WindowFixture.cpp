#include "WindowFixture.h"

#include "CQServiceMgr.h"
#include "CQSrvProduct.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

QString testHomeTemplate()
{
    // Made on first use, after the application object, so it goes after it at exit.
    static const QTemporaryDir s_root;
    return s_root.path() + QStringLiteral("/home-XXXXXX");
}

CWindowFixture::CWindowFixture()
    : m_home(testHomeTemplate())
{
    for (const char *szFolder : {"config", "data", "cache", "runtime"})
        QDir(m_home.path()).mkpath(QString::fromLatin1(szFolder));
    qputenv("HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (m_home.path() + "/data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (m_home.path() + "/cache").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (m_home.path() + "/runtime").toLocal8Bit());
    QFile::setPermissions(m_home.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner);
    setFilePickerAnswerer([this](const CFilePickerRequest &stRequest) {
        pickerRequests.append(stRequest);
        return pickerAnswers.isEmpty() ? QStringList() : pickerAnswers.dequeue();
    });
    m_product = std::make_unique<CQSrvProduct>();
    m_window = std::make_unique<CFramelessWindow>();
}

CWindowFixture::~CWindowFixture()
{
    m_window.reset();
    m_product.reset();
    setFilePickerAnswerer(nullptr);
}

void CWindowFixture::closeWindow()
{
    m_window.reset();
}

void CWindowFixture::openWindow()
{
    m_window = std::make_unique<CFramelessWindow>();
}

QString CWindowFixture::settingsFile() const
{
    return CQServiceMgr::instance()->pathProvider()->path(CQServiceMgr::kProductId, QStringLiteral("custom.ini"));
}

bool CWindowFixture::showAt(const QRect &stGeometry)
{
    m_window->setGeometry(stGeometry);
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get());
}

struct CModalWatch::State
{
    Inspector inspect;
    QString button;
    const char *file;
    int line;
    bool answered = false;
};

namespace {
// The dialog awaited, once it is the active modal widget; a worker's progress
// widget is modal too, and the dialog awaited comes after it.
QDialog *awaitedDialog()
{
    auto *lpDialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (lpDialog && (lpDialog->inherits("CircleProgressDialog") || lpDialog->inherits("ProgressDialog")))
        return nullptr;
    return lpDialog;
}

void answer(QDialog *lpDialog, const CModalWatch::State &stState)
{
    if (stState.inspect)
        stState.inspect(lpDialog);
    if (stState.button == QLatin1String("Esc")) {
        lpDialog->reject();
        return;
    }
    auto *lpButton = lpDialog->findChild<QPushButton *>(stState.button);
    QVERIFY2(lpButton, qPrintable(stState.button));
    lpButton->click();
}
}

CModalWatch::CModalWatch(Inspector fnInspect, const QString &szButton, const char *szFile, int nLine)
    : m_state(std::make_shared<State>(State{std::move(fnInspect), szButton, szFile, nLine}))
    , m_owner(std::make_unique<QObject>())
{
    // Polled from the event loop the dialog's exec() runs; the timer goes with
    // the owner, so nothing fires once the handle has ended.
    auto *lpPoll = new QTimer(m_owner.get());
    lpPoll->setInterval(10);
    QObject::connect(lpPoll, &QTimer::timeout, m_owner.get(), [lpPoll, pState = m_state] {
        QDialog *lpDialog = awaitedDialog();
        if (!lpDialog)
            return;
        lpPoll->stop();
        pState->answered = true;
        answer(lpDialog, *pState);
    });
    lpPoll->start();
}

CModalWatch::CModalWatch(CModalWatch &&) noexcept = default;

CModalWatch::~CModalWatch()
{
    if (!m_owner)
        return;
    m_owner.reset();
    if (!m_state->answered && !QTest::currentTestFailed())
        QTest::qFail("no modal dialog came while its answer was awaited", m_state->file, m_state->line);
}

bool CModalWatch::answered() const
{
    return m_state->answered;
}

CModalWatch answerNextModal(const QString &szButton, const char *szFile, int nLine)
{
    return CModalWatch(nullptr, szButton, szFile, nLine);
}

CModalWatch inspectNextModal(CModalWatch::Inspector fnInspect, const QString &szButton, const char *szFile, int nLine)
{
    return CModalWatch(std::move(fnInspect), szButton, szFile, nLine);
}
