/*
 * Sets up a process for building the window's form and collects what goes wrong or is looked up
 * while it is built. The message handler adds matching Qt messages to one process-wide list, which
 * tests read through problems().
 */
#include "FormTestSupport.h"

#include "AppLocale.h"
#include "ui_CFramelessWindow.h"

#include <QMetaMethod>
#include <QStandardPaths>
#include <QStyleFactory>

namespace FormTest {

namespace {

QtMessageHandler g_previousHandler = nullptr;

// A message is added once for each fragment it contains, then passed on whether it matched or not,
// so the usual test log stays complete.
void problemHandler(QtMsgType emType, const QMessageLogContext &stContext, const QString &szMessage)
{
    static const char *const kProblems[] = {"Could not parse stylesheet", "does not have a property named",
                                            "cannot design property", "No matching signal"};
    for (const char *szProblem : kProblems) {
        if (szMessage.contains(QLatin1String(szProblem)))
            problems().append(szMessage);
    }
    if (g_previousHandler)
        g_previousHandler(emType, stContext, szMessage);
}

} // namespace

void prepareProcess()
{
    // Fixes the pixel size of point-sized fonts on every screen: at 96 DPI, 12 pt is 16 pixels.
    qputenv("QT_FONT_DPI", "96");
    // The web engine will not start as root with its sandbox (CI runs as root).
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // Qt needs this set before the application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The web view keeps its profile in the per-user data folder: a test one.
    QStandardPaths::setTestModeEnabled(true);
}

void prepareApplication()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    installFontSubstitutions();
}

void watchForProblems()
{
    // Call it once: a second call would store problemHandler as its own predecessor, and the next
    // message would recurse without end.
    g_previousHandler = qInstallMessageHandler(problemHandler);
}

QStringList &problems()
{
    static QStringList s_problems;
    return s_problems;
}

} // namespace FormTest

QString CRecordingTranslator::translate(const char *context, const char *sourceText, const char *disambiguation,
                                        int n) const
{
    lookups.append({QByteArray(context), QByteArray(sourceText), QByteArray(disambiguation), n});
    // Without an inner translator the null string makes Qt fall back to the source text.
    return m_lpInner ? m_lpInner->translate(context, sourceText, disambiguation, n) : QString();
}

CFormHost::CFormHost(const QString &szName)
    : m_lpUi(std::make_unique<Ui_CFramelessWindow>())
{
    // Generated form code names the widget only while its name is empty, so this has to come
    // before setupUi().
    if (!szName.isEmpty())
        setObjectName(szName);
    m_lpUi->setupUi(this);
}

// Defined here because unique_ptr needs the complete form type to delete it, and the header only
// declares it.
CFormHost::~CFormHost() = default;

QStringList autoConnectedSlots(const QMetaObject &stMeta)
{
    QStringList stSlots;
    // Counting from 0 rather than methodOffset() includes inherited slots.
    for (int i = 0; i < stMeta.methodCount(); ++i) {
        const QMetaMethod stMethod = stMeta.method(i);
        if (stMethod.methodType() == QMetaMethod::Slot && stMethod.name().startsWith("on_"))
            stSlots.append(QString::fromLatin1(stMethod.methodSignature()));
    }
    return stSlots;
}
