#pragma once

#include "SingletonCls.h"

#include <QWidget>

class Ui_CFramelessWindow;

// The program's main window.
class CFramelessWindow : public QWidget, public ShareCode::SingletonCls<CFramelessWindow>
{
    Q_OBJECT

public:
    explicit CFramelessWindow(QWidget *parent = nullptr);
    ~CFramelessWindow() override;

    Ui_CFramelessWindow *ui() const { return m_ui; }

private:
    Ui_CFramelessWindow *m_ui = nullptr;
};
