#pragma once

#include <QPushButton>

// Push button painted with antialiasing, so the rounded borders of the style
// sheets come out smooth.
class CQUIPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CQUIPushButton(QWidget *parent = nullptr);
    ~CQUIPushButton() override;

    // Shows szText elided to the button's width minus nMargin.
    void setElidedText(const QString &szText, int nMargin, Qt::TextElideMode emMode);

protected:
    void paintEvent(QPaintEvent *event) override;
};
