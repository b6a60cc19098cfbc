#pragma once

#include "IBLLAdvertiseMgr.h"

#include <QObject>
#include <QPointer>
#include <QString>

class CQAdvMgr;

// The advert page's bridge ("tarvAdv"): hands the page's advert clicks to the
// advert component with the user id, and the component's status texts back to
// the GUI thread. Clicks count only while the view shows the advert page or
// another page it may show.
class CQJSAdv : public QObject, public IBLLAdvertiseMgrInterface
{
    Q_OBJECT

public:
    explicit CQJSAdv(QObject *parent = nullptr);

    void setManager(CQAdvMgr *lpManager) { m_lpManager = lpManager; }
    // Any thread: the text goes on as sigInstallCallBack.
    void onAdvertStatus(const char16_t *lpStatus) override;

signals:
    void sigInstallCallBack(QString szStatus);

public slots:
    void sltAdvClick(QString szType, QString szUrl, QString szDes);

private:
    QPointer<CQAdvMgr> m_lpManager;
};
