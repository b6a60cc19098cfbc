#include "CStartupLoading.h"

#include "AppPaths.h"
#include "RuntimeFolder.h"

#include <QCoreApplication>
#include <QThread>
#include <QtDebug>

namespace {
const char kGreeting[] = "hello";
const int kGreetingSize = 5;
const int kPollMs = 100;
}

CStartupLoading *CStartupLoading::instance()
{
    static CStartupLoading s_loading(defaultPipeName(), appDirPath() + QStringLiteral("/TarvSetupLoading"));
    return &s_loading;
}

QString CStartupLoading::defaultPipeName()
{
    // Without a runtime folder there is no pipe name, so no helper is started.
    return runtimeEntryPath(QStringLiteral("TolvaneOneStartupLoading"));
}

CStartupLoading::CStartupLoading(const QString &strPipeName, const QString &strHelperProgram, int nGreetingBudgetMs)
    : m_strPipeName(strPipeName)
    , m_strHelperProgram(strHelperProgram)
    , m_nGreetingBudgetMs(nGreetingBudgetMs)
{
    // Fails while another instance of the program holds the name; launch then
    // starts no helper and writes fail quietly.
    m_pipe.create(m_strPipeName);
}

CStartupLoading::~CStartupLoading()
{
    closeProcess();
    m_pipe.close();
    m_process.close(kHelperEndWaitMs);
}

int CStartupLoading::launch(const QString &strResourceDir)
{
    char buffer[1024];
    int nBudgetMs = m_nGreetingBudgetMs;
    const QStringList arguments{QStringLiteral("--pipename"), m_strPipeName,
                                QStringLiteral("--pid"), QString::number(QCoreApplication::applicationPid()),
                                QStringLiteral("--resoure_dir"), strResourceDir};
    // Without a pipe of our own (another instance holds the name) nothing could
    // pass between us and a helper: starting one would only hold up this start.
    if (m_pipe.handle() < 0)
        return -22;
    const int nResult = m_process.launch(m_strHelperProgram, arguments, false);
    if (nResult != 0 || !m_process.hasProcess())
        return nResult;
    while (!m_process.wait(false)) {
        if (nBudgetMs < 1) {
            m_process.terminate();
            break;
        }
        if (m_pipe.peek(buffer, sizeof(buffer)) == kGreetingSize && QByteArray(buffer, kGreetingSize) == kGreeting) {
            m_pipe.read(buffer, sizeof(buffer));
            break;
        }
        QThread::msleep(kPollMs);
        nBudgetMs -= kPollMs;
    }
    // The helper was tied to this process when it started.
    m_bJob = true;
    return nResult;
}

void CStartupLoading::sendProgress(int nPercent)
{
    const int nClamped = qBound(0, nPercent, 100);
    m_pipe.write(QByteArrayLiteral("progress:") + QByteArray::number(nClamped) + '\n');
}

void CStartupLoading::sendExit()
{
    m_pipe.write(QByteArrayLiteral("exit:\n"));
    qDebug().noquote() << QStringLiteral("等待启动动画退出");
    if (!m_process.waitFor(kHelperEndWaitMs))
        m_process.terminate();
    qDebug().noquote() << QStringLiteral("动画退出成功");
    closeProcess();
}

void CStartupLoading::closeProcess()
{
    // Letting go of the tie ends the helper, as does ending it outright.
    m_bJob = false;
    m_process.terminate();
}
