#pragma once

#include "SingletonCls.h"

#include <QObject>
#include <QPointer>

class CQWidgetShadow;

// Lays a shade over the main window while any CQDialogEx dialog is shown,
// following the shown-dialog registry.
class CBLLUIShadowMgr : public QObject, public ShareCode::SingletonCls<CBLLUIShadowMgr>
{
    Q_OBJECT

public:
    explicit CBLLUIShadowMgr(QObject *parent = nullptr);
    ~CBLLUIShadowMgr() override;

    // The shade now shown, or null.
    CQWidgetShadow *shade() const;

public slots:
    void sltDlgPush();
    void sltDlgPop();

private:
    // Guarded: the shade is a child of the main window and dies with it.
    QPointer<CQWidgetShadow> m_lpShade;
};
