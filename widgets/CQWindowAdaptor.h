#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Sizes and centres a window on its screen in proportion to a design size,
// never below a minimum size unless the screen itself is smaller.
class CQWindowAdaptor
{
public:
    explicit CQWindowAdaptor(QWidget *lpWindow);

    void setMinimumSize(int nWidth, int nHeight);
    void setDesignSize(int nWidth, int nHeight);
    void adaptToScreen();

    // The geometry adaptToScreen gives a window of size stCurrent on an
    // available area stArea.
    static QRect adaptedGeometry(const QSize &stCurrent, const QRect &stArea, const QSize &stDesign,
                                 const QSize &stMinimum, bool blTallTaskbar);

private:
    QWidget *m_lpWindow;
    int m_nMinWidth = 920;
    int m_nMinHeight = 600;
    int m_nDesignWidth = 1920;
    int m_nDesignHeight = 1080;
};
