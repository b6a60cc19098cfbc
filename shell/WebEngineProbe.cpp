/*
 * Settles the web engine's environment: the sandbox is switched off through an environment
 * variable where needed, then a probe program decides whether OpenGL ES is asked for.
 */
#include "WebEngineProbe.h"

#include "ChildProcess.h"
#include "Processes.h"

#include <QCoreApplication>

namespace {
const int kProbeMs = 1000;
}

bool shouldProbeWebEngine(const QString &strProductVersion)
{
    return strProductVersion.startsWith(QLatin1String("7")) || strProductVersion.startsWith(QLatin1String("10"));
}

bool probeWebEngine(const QString &strProbeProgram)
{
    ChildProcess probe;
    if (probe.launch(strProbeProgram, QStringList(), true) != 0)
        return false;
    int nExitCode = -1;
    if (probe.waitFor(kProbeMs, &nExitCode) && nExitCode == 0)
        return true;
    // Reached after a time-out and also when the probe ended in time with an exit code other than
    // 0.
    probe.terminate();
    probe.wait(true);
    return false;
}

bool webEngineSandboxMustBeOff(uint nEffectiveUid)
{
    return nEffectiveUid == 0;
}

bool prepareWebEngine(const QString &strProductVersion, const QString &strProbeProgram)
{
    // Every other user keeps the sandbox between web pages and their files.
    if (webEngineSandboxMustBeOff(effectiveUserId()))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The probe runs only for a matching version; any other system returns here without its delay.
    if (!shouldProbeWebEngine(strProductVersion) || probeWebEngine(strProbeProgram))
        return false;
#ifdef Q_OS_WIN
    QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
#endif
    return true;
}
