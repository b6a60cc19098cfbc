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

namespace {
using ModalInspector = std::function<void(QDialog *)>;

void answerWhenShown(const QString &szButton, int nTriesLeft, const ModalInspector &fnInspect)
{
    auto *lpDialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    // A worker's progress widget is modal too; the dialog awaited comes after it.
    if (lpDialog && (lpDialog->inherits("CircleProgressDialog") || lpDialog->inherits("ProgressDialog")))
        lpDialog = nullptr;
    if (!lpDialog) {
        if (nTriesLeft > 0)
            QTimer::singleShot(10, [szButton, nTriesLeft, fnInspect] {
                answerWhenShown(szButton, nTriesLeft - 1, fnInspect);
            });
        return;
    }
    if (fnInspect)
        fnInspect(lpDialog);
    if (szButton == QLatin1String("Esc")) {
        lpDialog->reject();
        return;
    }
    auto *lpButton = lpDialog->findChild<QPushButton *>(szButton);
    QVERIFY2(lpButton, qPrintable(szButton));
    lpButton->click();
}
}

void answerNextModal(const QString &szButton)
{
    inspectNextModal(nullptr, szButton);
}

void inspectNextModal(std::function<void(QDialog *)> fnInspect, const QString &szButton)
{
    QTimer::singleShot(0, [szButton, fnInspect] { answerWhenShown(szButton, 500, fnInspect); });
}
