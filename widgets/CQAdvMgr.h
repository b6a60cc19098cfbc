#pragma once

#include "CBLLAdvertiseMgrLoader.h"

#include <QObject>
#include <QPointer>
#include <QString>

class CQJSAdv;
class QUIWebEngineView;
class QWebChannel;

// Drives the advert strip of the main window's bottom area: loads the advert
// component (a missing one ends the process), asks the service component
// whether adverts are on and where the advert page is, publishes the page's
// bridge "tarvAdv" and reports the end of every load of the view with
// sigAdvFinished; with adverts off or no address it reports false at once.
class CQAdvMgr : public QObject
{
    Q_OBJECT

public:
    explicit CQAdvMgr(QObject *parent = nullptr);
    ~CQAdvMgr() override;

    // Starts loading the advert page into lpView (not owned); always true.
    bool initAdvView(QUIWebEngineView *lpView);

    CBLLAdvertiseMgrLoader &loader() { return m_loader; }
    QUIWebEngineView *view() const { return m_lpView; }
    CQJSAdv *bridge() const { return m_lpBridge; }

signals:
    void sigAdvFinished(bool isOK);

public slots:
    // Hands a status text of the advert component to the page's adStatus.
    void sltInstallCallBack(QString szStatus);
    void sltLoadFinished(bool blOK);

private:
    // The advert page's address, empty when adverts are off or none is known.
    static QString advertPageUrl();
    void publishBridge();

    CBLLAdvertiseMgrLoader m_loader;
    QPointer<QUIWebEngineView> m_lpView;
    QWebChannel *m_lpChannel = nullptr;
    CQJSAdv *m_lpBridge = nullptr;
};
