/*
 * Scales a window by the ratio of the screen's available area to a design area, then centres it
 * there. The setters only store sizes, so they must be called before adaptToScreen, which leaves
 * the arithmetic to the static adaptedGeometry.
 */
#include "CQWindowAdaptor.h"

#include "OsVersion.h"

#include <QScreen>
#include <QWidget>

CQWindowAdaptor::CQWindowAdaptor(QWidget *lpWindow)
    : m_lpWindow(lpWindow)
{
}

void CQWindowAdaptor::setMinimumSize(int nWidth, int nHeight)
{
    m_nMinWidth = nWidth;
    m_nMinHeight = nHeight;
}

void CQWindowAdaptor::setDesignSize(int nWidth, int nHeight)
{
    m_nDesignWidth = nWidth;
    m_nDesignHeight = nHeight;
}

void CQWindowAdaptor::adaptToScreen()
{
    if (!m_lpWindow)
        return;
    QScreen *lpScreen = m_lpWindow->screen();
    if (!lpScreen)
        return;
    // The window's current size is what gets scaled, so a second call scales the result of the
    // first.
    const QRect stGeometry = adaptedGeometry(m_lpWindow->size(), lpScreen->availableGeometry(),
                                             QSize(m_nDesignWidth, m_nDesignHeight), QSize(m_nMinWidth, m_nMinHeight),
                                             isWindows11());
    m_lpWindow->move(stGeometry.topLeft());
    m_lpWindow->resize(stGeometry.size());
}

QRect CQWindowAdaptor::adaptedGeometry(const QSize &stCurrent, const QRect &stArea, const QSize &stDesign,
                                       const QSize &stMinimum, bool blTallTaskbar)
{
    const int nAreaWidth = stArea.width();
    const int nAreaHeight = stArea.height();
    // The design height less the taskbar of a 1080-pixel screen.
    const int nDesignHeight = stDesign.height() - (blTallTaskbar ? 50 : 40);
    // Avoids dividing by zero or less: the window keeps its size and goes to the area's top left
    // corner.
    if (stDesign.width() <= 0 || nDesignHeight <= 0)
        return QRect(stArea.topLeft(), stCurrent);
    // With a 1920x1080 design and the 40-pixel taskbar, a 1200x780 window on a 2560x1400 area
    // becomes 1600x1050. The product is taken in 64 bits so it cannot overflow.
    int nWidth = int(qint64(nAreaWidth) * stCurrent.width() / stDesign.width());
    int nHeight = int(qint64(nAreaHeight) * stCurrent.height() / nDesignHeight);
    // One side falling short replaces both: 800x700 becomes 920x600 under that minimum. If the
    // area is smaller than the minimum on either side, the window fills it.
    if (nWidth < stMinimum.width() || nHeight < stMinimum.height()) {
        nWidth = stMinimum.width();
        nHeight = stMinimum.height();
        if (nAreaWidth < stMinimum.width() || nAreaHeight < stMinimum.height()) {
            nWidth = nAreaWidth;
            nHeight = nAreaHeight;
        }
    }
    return QRect(stArea.left() + nAreaWidth / 2 - nWidth / 2, stArea.top() + nAreaHeight / 2 - nHeight / 2, nWidth,
                 nHeight);
}
