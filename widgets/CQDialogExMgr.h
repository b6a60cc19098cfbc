#pragma once

#include "SingletonCls.h"

#include <QList>
#include <QObject>
#include <QPointer>

class CQDialogEx;
class QWidget;

// Registry of the CQDialogEx dialogs currently shown, latest first. The shade
// over the main window follows its signals and its count.
class CQDialogExMgr : public QObject, public ShareCode::SingletonCls<CQDialogExMgr>
{
    Q_OBJECT

public:
    explicit CQDialogExMgr(QObject *parent = nullptr);
    ~CQDialogExMgr() override;

    void onDialogShown(CQDialogEx *lpDialog);
    void onDialogHidden(CQDialogEx *lpDialog, bool blEnable);
    void popDialog(bool blEnable);
    void closeAll(int nCode);
    bool closeDialogsFrom(CQDialogEx *lpDialog, bool blInclusive, int nCode);
    int count() const;
    CQDialogEx *topDialog() const;

    bool addDisabledWidget(QWidget *lpWidget);
    bool removeDisabledWidget(QWidget *lpWidget);
    void setWidgetsEnabled(bool blEnable);

signals:
    void sigDlgPush();
    void sigDlgPop();

private:
    // A listed dialog with a guard on it as a plain object: a dialog destroyed
    // while listed reads as gone and is dropped before the list is used again.
    // Its identity is compared as an address, never cast: while it is torn down
    // the object is no longer a dialog.
    struct Listed
    {
        CQDialogEx *dialog = nullptr;
        QPointer<QObject> guard;
        bool alive() const { return !guard.isNull(); }
    };

    void prune() const;
    int indexOfDialog(const CQDialogEx *lpDialog) const;
    void unlist(CQDialogEx *lpDialog);
    void onDialogDestroyed(QObject *lpGone);

    mutable QList<Listed> m_stDialogs;
    mutable QList<QPointer<QWidget>> m_stWidgets;
};
