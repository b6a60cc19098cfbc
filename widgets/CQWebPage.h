#pragma once

#include <QUrl>
#include <QWebEnginePage>

// The page of every web view of the program: it stays within the origin of
// its home (the address it was asked to load), hands other web links the user
// follows to the desktop's browser and refuses everything else.
class CQWebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit CQWebPage(QObject *parent = nullptr);
    // A page of the profile lpProfile, which must outlive it.
    CQWebPage(QWebEngineProfile *lpProfile, QObject *parent);

    // The address to load next; set before loading it.
    void setHomeUrl(const QUrl &stUrl) { m_stHome = stUrl; }
    // Whether the page shown now is one the program's bridges may serve.
    bool showsAllowedPage() const;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    QUrl m_stHome;
};
