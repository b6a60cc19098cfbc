#pragma once

#include "CFramelessWindow.h"
#include "FilePickers.h"
#include "RecordingFileRevealer.h"

#include <QList>
#include <QMap>
#include <QQueue>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <memory>

class CQSrvProduct;
class QDialog;
class QObject;
class QWidget;

// The real main window in a private home: HOME and the XDG folders in a
// temporary folder, the real service root with its managers, canned answers
// for both file pickers and a recording file revealer. Every main-window test
// builds its window through this. Its home is made from testHomeTemplate().
class CWindowFixture
{
public:
    // fnBeforeWindow, when given, runs once the home and its XDG folders are
    // made and before the window is built: what a start finds there.
    explicit CWindowFixture(const std::function<void(const QString &szHome)> &fnBeforeWindow = nullptr);
    ~CWindowFixture();
    CWindowFixture(const CWindowFixture &) = delete;
    CWindowFixture &operator=(const CWindowFixture &) = delete;

    CFramelessWindow *window() const { return m_window.get(); }
    QString home() const { return m_home.path(); }
    // Ends the window (which writes its settings) and builds a new one in the
    // same home, as a restart would; between the two, the settings file may be
    // changed by hand.
    void closeWindow();
    void openWindow();
    // The settings file of the private home.
    QString settingsFile() const;
    // Puts the window's widgets back as they were built (checked buttons,
    // values, texts, current pages, sheets, hidden and disabled flags) and
    // forgets the picker answers and revealed files, so one window serves the
    // functions and rows of a test case; the records are the test's to reset.
    void reset();
    // Closes what a failed test left open over the window (a result dialog, a
    // tip, a menu), so that the next test's clicks reach the window instead
    // of waiting out their time limit; a worker's progress stays, as its run
    // ends it. Waits until they have gone.
    void closeLeftOpen();
    // Places the window, shows it and waits until it is on the screen.
    bool showAt(const QRect &stGeometry = QRect(100, 80, 1304, 820));
    // Shows the window where and as large as it places itself and waits until
    // it is on the screen and the window manager has given it the focus.
    bool showPlaced();
    // A form widget of the window by object name, null when missing.
    template <typename T>
    T *widget(const QString &szName) const;
    // The same for a widget the test cannot go on without: a missing one ends
    // the test process, naming it.
    template <typename T>
    T *requiredWidget(const char *szName) const;

    // Each picker call takes the next answer (an empty one cancels); none left cancels too.
    QQueue<QStringList> pickerAnswers;
    QList<CFilePickerRequest> pickerRequests;
    RecordingFileRevealer revealer;

private:
    void takeSnapshot();

    QTemporaryDir m_home;
    // Each puts one property of one widget back as the window was built.
    QList<std::function<void()>> m_restoreValues;
    QList<std::function<void()>> m_restoreFlags;
    std::unique_ptr<CQSrvProduct> m_product;
    std::unique_ptr<CFramelessWindow> m_window;
};

// The settings file as written, then changed by hand between two starts.
void writeSettingsKeys(const QString &szFile, const QMap<QString, QVariant> &stKeys);

// The template of a QTemporaryDir for a private home, inside one folder per test
// process that is removed at exit (after the application object): the web
// engine's profile, global to the process, writes into the first home it saw
// after that home's folder has gone.
QString testHomeTemplate();

// Watches for the next modal dialog and answers it: clicks the push button
// named szButton as soon as its loop runs ("Esc" rejects it instead, "Accept"
// accepts it), handing
// the dialog to fnInspect first (a message box's texts, a dialog's place).
// The watch lives as long as its handle: keep the handle in a local, declared
// after the locals fnInspect writes, over the code that runs exec(). When the
// handle ends, the watch stops, so fnInspect never runs after its caller has
// returned; if no dialog came by then, the test fails.
class CModalWatch
{
public:
    using Inspector = std::function<void(QDialog *)>;
    CModalWatch(Inspector fnInspect, const QString &szButton, const char *szFile, int nLine);
    CModalWatch(CModalWatch &&) noexcept;
    CModalWatch &operator=(CModalWatch &&) = delete;
    ~CModalWatch();

    // Whether the awaited dialog has come and been answered.
    bool answered() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
    std::unique_ptr<QObject> m_owner;
};

[[nodiscard]] CModalWatch answerNextModal(const QString &szButton, const char *szFile = __builtin_FILE(),
                                          int nLine = __builtin_LINE());
[[nodiscard]] CModalWatch inspectNextModal(CModalWatch::Inspector fnInspect,
                                           const QString &szButton = QStringLiteral("Esc"),
                                           const char *szFile = __builtin_FILE(), int nLine = __builtin_LINE());

template <typename T>
T *CWindowFixture::widget(const QString &szName) const
{
    return m_window->findChild<T *>(szName);
}

template <typename T>
T *CWindowFixture::requiredWidget(const char *szName) const
{
    T *lpWidget = widget<T>(QString::fromLatin1(szName));
    if (!lpWidget)
        qFatal("no widget %s", szName);
    return lpWidget;
}
