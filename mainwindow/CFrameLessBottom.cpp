#include "CFrameLessBottom.h"

#include "CBuiltinService.h"
#include "CQAdvMgr.h"
#include "ui_CFramelessWindow.h"

CFrameLessBottom::CFrameLessBottom(QObject *parent)
    : QObject(parent)
    , m_lpAdvMgr(new CQAdvMgr(this))
{
}

void CFrameLessBottom::setup(Ui_CFramelessWindow *lpUi)
{
    m_lpUi = lpUi;
    lpUi->labVersion->setText(QStringLiteral("版本：v%1").arg(QLatin1String(CBuiltinService::kLocalVersion)));
    connect(lpUi->btnOfficeWeb, &QPushButton::clicked, this, &CFrameLessBottom::sltOfficeWeb);
    connect(lpUi->btnOnlineKeFu, &QPushButton::clicked, this, &CFrameLessBottom::sltOnlineKeFu);
    connect(lpUi->btnUpDate, &QPushButton::clicked, this, &CFrameLessBottom::sltAppUpdate);
}

bool CFrameLessBottom::showAdvert()
{
    if (!m_lpUi)
        return false;
    m_lpUi->ad_mask->show();
    return m_lpAdvMgr->initAdvView(m_lpUi->webAdv);
}

void CFrameLessBottom::sltOfficeWeb() {}

void CFrameLessBottom::sltOnlineKeFu() {}

void CFrameLessBottom::sltAppUpdate() {}
