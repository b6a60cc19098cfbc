#include "PaintedCells.h"

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionViewItem>

namespace {
// Keeps the text of the last item cell drawn.
class CItemTextStyle : public QProxyStyle
{
public:
    CItemTextStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    void drawControl(ControlElement emElement, const QStyleOption *lpOption, QPainter *lpPainter,
                     const QWidget *lpWidget) const override
    {
        if (const auto *lpItem = qstyleoption_cast<const QStyleOptionViewItem *>(lpOption))
            if (emElement == CE_ItemViewItem)
                text = lpItem->text;
        QProxyStyle::drawControl(emElement, lpOption, lpPainter, lpWidget);
    }
    mutable QString text;
};

// The options the view itself gives its delegate (its icon size, font,
// alignment), reached through the protected member as any view subclass does.
struct CViewOptions : QAbstractItemView
{
    static QStyleOptionViewItem of(const QAbstractItemView &stView)
    {
        return (stView.*(&CViewOptions::viewOptions))();
    }
};
} // namespace

QStringList paintedLines(const QAbstractItemView &stView, int nRow, int nColumn)
{
    const QModelIndex index = stView.model()->index(nRow, nColumn);
    CItemTextStyle stStyle;
    QWidget stDrawnFor;
    stDrawnFor.setStyle(&stStyle);
    QStyleOptionViewItem option = CViewOptions::of(stView);
    option.rect = QRect(QPoint(0, 0), stView.visualRect(index).size());
    option.widget = &stDrawnFor;
    QImage img(option.rect.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    QPainter painter(&img);
    stView.itemDelegate(index)->paint(&painter, option, index);
    // Long texts are broken into lines to fit the cell.
    return stStyle.text.split(QChar::LineSeparator);
}

QString paintedText(const QAbstractItemView &stView, int nRow, int nColumn)
{
    return paintedLines(stView, nRow, nColumn).join(QString());
}
