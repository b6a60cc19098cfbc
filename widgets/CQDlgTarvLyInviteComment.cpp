/*
 * Shows a row of five stars, lit from the start, and turns a click on them into starClicked. The
 * way in is offer, which creates the panel only when none exists, passes the number of lit stars
 * to the rating channel and closes the panel. Closing also deletes it, so the pointer that offer
 * returns must not be kept beyond that.
 */
#include "CQDlgTarvLyInviteComment.h"

#include "CQServiceMgr.h"
#include "CQWidgetEx.h"
#include "ITarvLYExport.h"
#include "ProductName.h"
#include "ui_CQDlgTarvLyInviteComment.h"

namespace {
const char *const kStarImage = ":/theme_default/imgs/tarvlycomment/tarvlycomment_star.png";
const char *const kLitStarImage = ":/theme_default/imgs/tarvlycomment/tarvlycomment_star-1.png";
}

CQDlgTarvLyInviteComment::CQDlgTarvLyInviteComment(QWidget *parent)
    : QWidget(parent, Qt::WindowFlags())
    , m_ui(new Ui_CQDlgTarvLyInviteCommentClass)
{
    m_ui->setupUi(this);
    CQWidgetEx::addDropShadow(m_ui->divBody, QPointF(0, 4), QColor(197, 197, 197, 191), 8);

    CQStarsRatin *lpStars = m_ui->divStarsRating;
    lpStars->setNormalImage(QString::fromLatin1(kStarImage));
    lpStars->setCheckedImage(QString::fromLatin1(kLitStarImage));
    lpStars->setStarSize(QSize(20, 20));
    lpStars->setSpacing(4);
    lpStars->setCount(5);
    // The count has to be set first, as it is read back here to light every star.
    lpStars->setValue(lpStars->count());

    setAttribute(Qt::WA_DeleteOnClose);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(lpStars, &CQStarsRatin::clicked, this,
            [this, lpStars] { emit starClicked(lpStars->count(), lpStars->value()); });
}

CQDlgTarvLyInviteComment::~CQDlgTarvLyInviteComment()
{
    delete m_ui;
}

void CQDlgTarvLyInviteComment::setName(const QString &szName)
{
    m_szName = szName;
    m_ui->labelText1->setText(QStringLiteral("为<span style=><b>%1</b></span>五星好评！").arg(szName));
    update();
}

CQDlgTarvLyInviteComment *CQDlgTarvLyInviteComment::offer(QWidget *lpMainWindow, const std::function<void()> &fnPlace)
{
    if (instance())
        return nullptr;
    auto *lpPanel = new CQDlgTarvLyInviteComment(lpMainWindow);
    connect(lpPanel, &CQDlgTarvLyInviteComment::starClicked, lpPanel, [lpPanel](int, int iCheckedNum) {
        CQServiceMgr *lpServices = CQServiceMgr::instance();
        ITarvLYExport *lpRating = lpServices ? lpServices->ratingExport() : nullptr;
        // The service manager, the rating component and its channel may each be null; the click
        // then only closes the panel.
        if (ITarvLYChannel *lpChannel = lpRating ? lpRating->channel() : nullptr)
            lpChannel->submitRating(iCheckedNum);
        lpPanel->close();
    });
    lpPanel->setName(productDisplayName());
    // Sized before fnPlace, since a corner position depends on the size, and placed before show so
    // that the panel does not appear elsewhere first.
    lpPanel->resize(lpPanel->sizeHint());
    if (fnPlace)
        fnPlace();
    lpPanel->show();
    return lpPanel;
}
