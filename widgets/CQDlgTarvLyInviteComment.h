#pragma once

#include "SingletonCls.h"

#include <QWidget>

#include <functional>

class Ui_CQDlgTarvLyInviteCommentClass;

// Panel in the main window's bottom-right corner inviting a five-star rating.
// Clicking the stars reports them through starClicked; the panel deletes itself
// when closed, so at most one exists at a time.
class CQDlgTarvLyInviteComment : public QWidget, public ShareCode::SingletonCls<CQDlgTarvLyInviteComment>
{
    Q_OBJECT

public:
    explicit CQDlgTarvLyInviteComment(QWidget *parent = nullptr);
    ~CQDlgTarvLyInviteComment() override;

    void setName(const QString &szName);
    QString name() const { return m_szName; }

    // Opens the invitation over lpMainWindow unless one is open already: the lit
    // stars go to the rating component and close the panel. fnPlace puts the
    // panel in its corner. Returns the panel shown, or null when one existed.
    static CQDlgTarvLyInviteComment *offer(QWidget *lpMainWindow, const std::function<void()> &fnPlace);

signals:
    void starClicked(int iStarNum, int iCheckedNum);

private:
    QString m_szName;
    Ui_CQDlgTarvLyInviteCommentClass *m_ui = nullptr;
};
