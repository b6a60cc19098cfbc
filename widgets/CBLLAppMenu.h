#pragma once

#include "SingletonCls.h"

#include <QObject>
#include <QPointer>
#include <functional>

class CQDlgWebViewTARV;
class QMenu;
class QWidget;

// The application menu of the main window's title bar: built anew on each
// press, it opens the online tutorial, runs the manual update check, shows the
// feedback and about pages and asks for the common settings. One instance, a
// member of the main window.
class CBLLAppMenu : public QObject, public ShareCode::SingletonCls<CBLLAppMenu>
{
    Q_OBJECT

public:
    explicit CBLLAppMenu(QObject *parent = nullptr);
    ~CBLLAppMenu() override;

    // The main window's slot for its about dialog: set while one is open.
    void setWebPageDialogHolder(QPointer<CQDlgWebViewTARV> *lpHolder) { m_lpWebPageDialog = lpHolder; }
    // What the update entry runs (the bottom bar's update check).
    void setUpdateCheck(std::function<void()> fnUpdate) { m_fnUpdate = std::move(fnUpdate); }

    // The feedback dialog, kept between uses; null before the first.
    CQDlgWebViewTARV *feedbackDialog() const;

    // Where the menu opens: under a push button (lpButton), else centred on the
    // cursor; both allow for the menu's transparent shadow margin.
    static QPoint menuPoint(const QWidget *lpButton, const QMenu *lpMenu);

signals:
    void sigCommonSetting();
    // The tutorial has no address configured.
    void sigNoAddress();

public slots:
    void sltAppMenu();
    void sltSoftHelp();
    void sltAboutUs();
    void sltFeedBack();

private:
    QMenu *buildMenu();
    static QWidget *mainWindow();

    QPointer<CQDlgWebViewTARV> m_lpFeedbackDialog;
    QPointer<CQDlgWebViewTARV> *m_lpWebPageDialog = nullptr;
    std::function<void()> m_fnUpdate;
};
