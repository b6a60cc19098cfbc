#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

// Title-bar widget: dragging it with the left button moves its grandparent
// window (restoring a maximised main window first); a double click is reported.
class CQUIWindowDragger : public QWidget
{
    Q_OBJECT

public:
    explicit CQUIWindowDragger(QWidget *parent = nullptr);
    ~CQUIWindowDragger() override;

signals:
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *targetWindow() const;
    QRect normalGeometryOf(QWidget *lpTarget) const;

    QPoint m_stPressPos;
    QPoint m_stStartPos;
    bool m_blPressed = false;
    QRect m_stStartGeometry;
};
