/*
 * Runs the program's main window in a private temporary home and lets tests reuse it. The
 * constructor sets the environment, then the file picker's answers, then the product and last the
 * window, whose widget states it records as a list of closures. reset() replays those closures
 * between tests, while closeWindow() and openWindow() build the window anew over the same home.
 * CModalWatch answers dialogs from a timer, because a modal exec() blocks the test's own code
 * until the dialog ends.
 */
#include "WindowFixture.h"

#include "CQServiceMgr.h"
#include "CQSrvProduct.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <type_traits>

QString testHomeTemplate()
{
    // Made on first use, after the application object, so it goes after it at exit.
    static const QTemporaryDir s_root;
    // QTemporaryDir replaces the X's, so each fixture gets its own folder below the shared root.
    return s_root.path() + QStringLiteral("/home-XXXXXX");
}

CWindowFixture::CWindowFixture(const std::function<void(const QString &)> &fnBeforeWindow)
    : m_home(testHomeTemplate())
{
    for (const char *szFolder : {"config", "data", "cache", "runtime"})
        QDir(m_home.path()).mkpath(QString::fromLatin1(szFolder));
    // The variables have to be set before the product and the window are built, so that folders
    // looked up during their construction lie in this home.
    qputenv("HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (m_home.path() + "/data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (m_home.path() + "/cache").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (m_home.path() + "/runtime").toLocal8Bit());
    // The XDG rules ask for a runtime folder that only its owner can enter, and Qt warns about
    // other modes.
    QFile::setPermissions(m_home.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner);
    // Each request is recorded and takes the next queued answer, or an empty list once the queue
    // has run out. The lambda holds this, so the destructor has to clear it.
    setFilePickerAnswerer([this](const CFilePickerRequest &stRequest) {
        pickerRequests.append(stRequest);
        return pickerAnswers.isEmpty() ? QStringList() : pickerAnswers.dequeue();
    });
    m_product = std::make_unique<CQSrvProduct>();
    // The hook runs with the environment and product in place but no window yet, so it can prepare
    // files the window is to find.
    if (fnBeforeWindow)
        fnBeforeWindow(m_home.path());
    m_window = std::make_unique<CFramelessWindow>();
    takeSnapshot();
}

CWindowFixture::~CWindowFixture()
{
    // Torn down in the reverse order of construction: the window goes while the product still
    // exists.
    m_window.reset();
    m_product.reset();
    setFilePickerAnswerer(nullptr);
}

void CWindowFixture::closeWindow()
{
    // m_window is null from here until openWindow(); reset(), showAt() and showPlaced() need a
    // window.
    m_window.reset();
}

void CWindowFixture::openWindow()
{
    m_window = std::make_unique<CFramelessWindow>();
    // The closures of the former window guard widgets that are gone and would do nothing, so the
    // new widgets are recorded.
    takeSnapshot();
}

// Walks the window's child widgets and stores, for each, closures that put back its present state.
// What a user can enter goes into m_restoreValues; texts, style sheets, visibility and enabling go
// into m_restoreFlags, which reset() replays second.
void CWindowFixture::takeSnapshot()
{
    m_restoreValues.clear();
    m_restoreFlags.clear();
    for (QWidget *lpWidget : m_window->findChildren<QWidget *>()) {
        // Popups and dialogs come and go with their own state.
        if (lpWidget->isWindow())
            continue;
        QPointer<QWidget> lpGuard(lpWidget);
        // Wraps a setter so that it is skipped once the widget has been deleted. The static_casts
        // in the closures rely on the type found here, at the time of the snapshot.
        auto restore = [lpGuard](auto fnApply) {
            return [lpGuard, fnApply] {
                if (lpGuard)
                    fnApply(lpGuard.data());
            };
        };
        // A text put back only where it changed: setting it fires the
        // widget's own handlers.
        auto restoreText = [&restore](auto *lpTyped, auto fnGet, auto fnSet) {
            using Widget = std::remove_pointer_t<decltype(lpTyped)>;
            const QString szText = (lpTyped->*fnGet)();
            return restore([szText, fnGet, fnSet](QWidget *w) {
                auto *lpShown = static_cast<Widget *>(w);
                if ((lpShown->*fnGet)() != szText)
                    (lpShown->*fnSet)(szText);
            });
        };
        if (auto *lpButton = qobject_cast<QAbstractButton *>(lpWidget); lpButton && lpButton->isCheckable()) {
            const bool blChecked = lpButton->isChecked();
            // A checked button of an exclusive group unchecks the others, so those come first.
            auto fnApply = restore([blChecked](QWidget *w) { static_cast<QAbstractButton *>(w)->setChecked(blChecked); });
            // With A checked and B not, the list runs B off, then A on, whichever of them was
            // found first.
            blChecked ? m_restoreValues.append(fnApply) : m_restoreValues.prepend(fnApply);
        } else if (auto *lpSpin = qobject_cast<QSpinBox *>(lpWidget)) {
            const int nMin = lpSpin->minimum(), nMax = lpSpin->maximum(), nValue = lpSpin->value();
            m_restoreValues.append(restore([nMin, nMax, nValue](QWidget *w) {
                auto *lpBox = static_cast<QSpinBox *>(w);
                // The range goes first because setValue() clamps to the range in force: 80 from a
                // range of 0 to 100 would become 10 if a test had left the maximum at 10.
                lpBox->setRange(nMin, nMax);
                lpBox->setValue(nValue);
            }));
        } else if (auto *lpDouble = qobject_cast<QDoubleSpinBox *>(lpWidget)) {
            const double dValue = lpDouble->value();
            m_restoreValues.append(restore([dValue](QWidget *w) { static_cast<QDoubleSpinBox *>(w)->setValue(dValue); }));
        } else if (auto *lpTime = qobject_cast<QDateTimeEdit *>(lpWidget)) {
            const QDateTime stValue = lpTime->dateTime();
            m_restoreValues.append(restore([stValue](QWidget *w) { static_cast<QDateTimeEdit *>(w)->setDateTime(stValue); }));
        } else if (auto *lpLine = qobject_cast<QLineEdit *>(lpWidget)) {
            m_restoreValues.append(restoreText(lpLine, &QLineEdit::text, &QLineEdit::setText));
        } else if (auto *lpText = qobject_cast<QTextEdit *>(lpWidget)) {
            m_restoreValues.append(restoreText(lpText, &QTextEdit::toPlainText, &QTextEdit::setPlainText));
        } else if (auto *lpCombo = qobject_cast<QComboBox *>(lpWidget)) {
            const int nIndex = lpCombo->currentIndex();
            m_restoreValues.append(restore([nIndex](QWidget *w) {
                auto *lpBox = static_cast<QComboBox *>(w);
                // The list may be shorter now than at the snapshot; the selection is then left
                // alone. An index of -1 passes and clears the selection.
                if (nIndex < lpBox->count())
                    lpBox->setCurrentIndex(nIndex);
            }));
        } else if (auto *lpStack = qobject_cast<QStackedWidget *>(lpWidget)) {
            const int nIndex = lpStack->currentIndex();
            m_restoreValues.append(restore([nIndex](QWidget *w) { static_cast<QStackedWidget *>(w)->setCurrentIndex(nIndex); }));
        }
        // Texts and sheets the window sets as the business type changes.
        if (auto *lpLabel = qobject_cast<QLabel *>(lpWidget))
            m_restoreFlags.append(restoreText(lpLabel, &QLabel::text, &QLabel::setText));
        else if (auto *lpButton = qobject_cast<QAbstractButton *>(lpWidget))
            m_restoreFlags.append(restoreText(lpButton, &QAbstractButton::text, &QAbstractButton::setText));
        const QString szSheet = lpWidget->styleSheet();
        // isHidden() and WA_ForceDisabled hold what was set on the widget itself. isVisible() and
        // isEnabled() also depend on the parents, and putting those back would hide or disable
        // children in their own right.
        const bool blHidden = lpWidget->isHidden();
        const bool blDisabled = lpWidget->testAttribute(Qt::WA_ForceDisabled);
        m_restoreFlags.append(restore([szSheet, blHidden, blDisabled](QWidget *w) {
            // Setting a sheet makes Qt style the widget and its children again, so an unchanged
            // one is skipped.
            if (w->styleSheet() != szSheet)
                w->setStyleSheet(szSheet);
            w->setHidden(blHidden);
            w->setDisabled(blDisabled);
        }));
    }
}

// Returns the existing window to its snapshot without building a new one. The closures act on
// widgets only; files in the home are not put back here.
void CWindowFixture::reset()
{
    m_window->hide();
    // Values first: the window's slots answer them by showing and hiding sections.
    for (const auto &fnRestore : qAsConst(m_restoreValues))
        fnRestore();
    for (const auto &fnRestore : qAsConst(m_restoreFlags))
        fnRestore();
    // Answers left in the queue would otherwise go to the next test's first picker request.
    pickerAnswers.clear();
    pickerRequests.clear();
    revealer.calls.clear();
}

namespace {
// The windows a test may have left open over the main window lpMain.
QList<QWidget *> leftOpen(const QWidget *lpMain)
{
    QList<QWidget *> stOpen;
    for (QWidget *lpWidget : QApplication::topLevelWidgets()) {
        // Progress windows are left out, so closeLeftOpen() neither closes them nor waits for
        // them. inherits() compares class names as text and needs no header.
        if (lpWidget == lpMain || !lpWidget->isVisible() || lpWidget->inherits("ProgressDialog")
            || lpWidget->inherits("CircleProgressDialog"))
            continue;
        if (qobject_cast<QDialog *>(lpWidget) || lpWidget->inherits("QMenu"))
            stOpen << lpWidget;
    }
    return stOpen;
}
} // namespace

void CWindowFixture::closeLeftOpen()
{
    for (QWidget *lpWidget : leftOpen(m_window.get())) {
        // reject() ends a dialog with the result of a cancel; a menu has no result and is just
        // closed.
        if (auto *lpDialog = qobject_cast<QDialog *>(lpWidget))
            lpDialog->reject();
        else
            lpWidget->close();
    }
    const QWidget *lpMain = m_window.get();
    // The open windows are listed anew at each poll; one that stays open gives a warning, not a
    // failure.
    if (!QTest::qWaitFor([lpMain] { return leftOpen(lpMain).isEmpty(); }))
        qWarning("a window left open by a failed test did not close");
}

QString CWindowFixture::settingsFile() const
{
    return CQServiceMgr::instance()->pathProvider()->path(CQServiceMgr::kProductId, QStringLiteral("custom.ini"));
}

void writeSettingsKeys(const QString &szFile, const QMap<QString, QVariant> &stKeys)
{
    // QSettings writes its changes out when it is destroyed, at the latest on return from here.
    // Keys absent from stKeys keep their values in the file.
    QSettings stSettings(szFile, QSettings::IniFormat);
    for (auto it = stKeys.cbegin(); it != stKeys.cend(); ++it)
        stSettings.setValue(it.key(), it.value());
}

bool CWindowFixture::showAt(const QRect &stGeometry)
{
    m_window->setGeometry(stGeometry);
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get());
}

bool CWindowFixture::showPlaced()
{
    m_window->show();
    // A window manager starting beside a busy machine (a small CI machine, a
    // suite pinned to two cores) may take seconds to map and focus the window:
    // the wait ends as soon as it has, and gives up only on one that never does.
    constexpr int kWindowManagerMs = 60000;
    // Being exposed does not yet make the window active, and keyboard input goes to the active
    // one.
    return QTest::qWaitForWindowExposed(m_window.get(), kWindowManagerMs)
        && QTest::qWaitFor([this] { return m_window->isActiveWindow(); }, kWindowManagerMs);
}

// Shared by the handle and its timer's closure, so moving the handle leaves the closure's view of
// it intact. The file name is kept as a bare pointer and must outlive the watch, as __FILE__ does.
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
    // Null here just lets the polling go on until the progress widget has made way for the next
    // dialog.
    if (lpDialog && (lpDialog->inherits("CircleProgressDialog") || lpDialog->inherits("ProgressDialog")))
        return nullptr;
    return lpDialog;
}

// The inspector runs first, while the dialog is still open. "Esc" and "Accept" then end the dialog
// directly; other values are the object name of a push button to click.
void answer(QDialog *lpDialog, const CModalWatch::State &stState)
{
    if (stState.inspect)
        stState.inspect(lpDialog);
    if (stState.button == QLatin1String("Esc")) {
        lpDialog->reject();
        return;
    }
    if (stState.button == QLatin1String("Accept")) {
        lpDialog->accept();
        return;
    }
    auto *lpButton = lpDialog->findChild<QPushButton *>(stState.button);
    // A name that matches no button fails the running test with that name as the message.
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
        // Stopped before answering, because an inspector that runs the event loop would otherwise
        // let the timer fire again on the same dialog.
        lpPoll->stop();
        pState->answered = true;
        answer(lpDialog, *pState);
    });
    lpPoll->start();
}

CModalWatch::CModalWatch(CModalWatch &&) noexcept = default;

CModalWatch::~CModalWatch()
{
    // A moved-from handle has no owner, so only the handle that received the watch reports a
    // missing dialog.
    if (!m_owner)
        return;
    // The timer ends before the verdict, so no answer can come after it. A test that has already
    // failed gets no second message.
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
    // The returned handle has to be kept while the dialog is expected; dropping it ends the watch
    // at once.
    return CModalWatch(nullptr, szButton, szFile, nLine);
}

CModalWatch inspectNextModal(CModalWatch::Inspector fnInspect, const QString &szButton, const char *szFile, int nLine)
{
    return CModalWatch(std::move(fnInspect), szButton, szFile, nLine);
}
