#pragma once

#include <QDialog>

// Small busy card with a ring that fills clockwise from six o'clock.
class CircleProgressDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CircleProgressDialog(QWidget *parent = nullptr);
    ~CircleProgressDialog() override;

    void setValue(int nValue);
    void setMaximum(int nMaximum);
    void setMinimum(int nMinimum);
    int value() const;
    int maximum() const;
    int minimum() const;

    // Span of the blue sector in sixteenths of a degree (negative: clockwise);
    // 0 when nothing is drawn.
    int sectorSpan() const;

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_nMinimum = 0;
    int m_nMaximum = 0;
    int m_nValue = 0;
    double m_dRingWidth = 6.0;
};
