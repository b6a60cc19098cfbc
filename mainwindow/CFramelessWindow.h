#pragma once

#include "CQWidgetEx.h"
#include "CQWindowAdaptor.h"
#include "IMainWindowFrame.h"
#include "SingletonCls.h"

#include <QRect>

class Ui_CFramelessWindow;

// The program's main window.
class CFramelessWindow : public CQWidgetEx,
                         public CQWindowAdaptor,
                         public ShareCode::SingletonCls<CFramelessWindow>,
                         public IMainWindowFrame
{
    Q_OBJECT

public:
    explicit CFramelessWindow(QWidget *parent = nullptr);
    ~CFramelessWindow() override;

    Ui_CFramelessWindow *ui() const { return m_ui; }

    // Frame of the frameless window (toolkit services).
    QWidget *frameWindow() override { return this; }
    int frameMargin() const override;
    QRect savedNormalGeometry() const override { return m_stNormalGeometry; }

public slots:
    void on_uiTitleBar_doubleClicked();
    void sltAdjustDpiHandle();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui_CFramelessWindow *m_ui = nullptr;

    // Frame: border width, maximise toggle, frame style per window state.
    void toggleMaximized();
    void setFrameStyle(bool blMaximized);

    static constexpr int kBorderWidth = 10;
    QRect m_stNormalGeometry;
};
