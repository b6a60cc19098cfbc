#pragma once

#include <QWebEngineView>

class CQWebPage;

// The program's web view: its profile keeps cache, storage and cookies in the
// per-user data folder, and Ctrl with the wheel never zooms the page.
class QUIWebEngineView : public QWebEngineView
{
    Q_OBJECT

public:
    explicit QUIWebEngineView(QWidget *parent = nullptr);
    ~QUIWebEngineView() override;

    // The data folder named by the path of "config.ini" in it: the path with
    // every "config.ini" taken out (case-sensitive), ending in its separator.
    static QString profileFolderFromConfigPath(const QString &szConfigPath);
    // Where a profile folder that was not the user's own alone was set aside
    // in this process, to be told once: empty when none was, or once taken.
    static QString takeSetAsideProfile();
    // A profile folder that was not the user's own alone and could not be set
    // aside in this process (the pages keep nothing on disk), to be told once:
    // empty when there was none, or once taken.
    static QString takeStuckProfile();

    // The view's page when it is one of the program's (it is unless replaced by another kind).
    CQWebPage *webPage() const;
    // Makes stUrl the page's home, then loads it.
    void loadHome(const QUrl &stUrl);
    // Whether the page shown now is one the program's bridges may serve.
    bool showsAllowedPage() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QObject *m_lpRenderChild = nullptr; // not owned
};
