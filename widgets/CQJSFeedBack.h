#pragma once

#include "CQJSBase.h"

#include <QPointer>

class QThread;

// Bridge of the feedback page; its address carries the page-parameter bag.
class CQJSFeedBack : public CQJSBase
{
    Q_OBJECT

public:
    explicit CQJSFeedBack(QObject *parent = nullptr);
    // Waits for a post still under way.
    ~CQJSFeedBack() override;

    // Fills the bag (user id, theme, client kind, session id) and asks the
    // service for the signed page address built from it; empty when none.
    QString url() override;
    QString title() override;
    QString channelObjectName() override;
    bool showTitleBar() override;

public slots:
    // Opens a web address (http or https only) in the desktop's browser.
    void sltOpenUrl(QString szUrl);
    // Sends or keeps the page's feedback text (FeedbackDelivery.h) and then
    // calls the page's feedbackAnswered() with what became of it. One at a
    // time; an empty text is ignored.
    void sltSubmitFeedback(QString szText);

private:
    void answerPage(const QString &szAnswerJson);

    QPointer<QThread> m_lpPost;
};
