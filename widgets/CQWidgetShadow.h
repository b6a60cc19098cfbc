#pragma once

#include <QWidget>

namespace Ui {
class CQWidgetShadow;
}

// Translucent grey layer that dims the main window while a dialog is shown.
class CQWidgetShadow : public QWidget
{
    Q_OBJECT

public:
    explicit CQWidgetShadow(QWidget *parent = nullptr);
    ~CQWidgetShadow() override;

private:
    Ui::CQWidgetShadow *m_ui;
};
