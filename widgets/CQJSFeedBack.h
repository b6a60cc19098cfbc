#pragma once

#include "CQJSBase.h"

// Bridge of the feedback page; its address carries the page-parameter bag.
class CQJSFeedBack : public CQJSBase
{
    Q_OBJECT

public:
    explicit CQJSFeedBack(QObject *parent = nullptr);

    // Fills the bag (user id, theme, client kind, session id) and asks the
    // service for the signed page address built from it; empty when none.
    QString url() override;
    QString title() override;
    QString channelObjectName() override;
    bool showTitleBar() override;

public slots:
    // Opens a web address (http or https only) in the desktop's browser.
    void sltOpenUrl(QString szUrl);
};
