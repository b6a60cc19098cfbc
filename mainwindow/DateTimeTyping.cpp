/*
 * Makes a click in a date-time edit select the whole section under the cursor, so that typing
 * replaces it. An event filter on the inner text field does this when the left button is released.
 */
#include "DateTimeTyping.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

class CSectionSelector : public QObject
{
public:
    CSectionSelector(QDateTimeEdit *lpEdit, QLineEdit *lpText)
        : QObject(lpEdit)
        , m_edit(lpEdit)
        , m_text(lpText)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A drag that selected text keeps its selection.
        if (watched == m_text && event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !m_text->hasSelectedText())
            m_edit->setSelectedSection(m_edit->currentSection());
        // The release is never consumed, so the text field still handles it itself.
        return false;
    }

private:
    QDateTimeEdit *m_edit;
    QLineEdit *m_text;
};

} // namespace

void selectSectionOnClick(QDateTimeEdit *lpEdit)
{
    // The spin box's own text field, which takes the clicks.
    auto *lpText = lpEdit->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    // The edit is the filter's parent and deletes it.
    if (lpText)
        lpText->installEventFilter(new CSectionSelector(lpEdit, lpText));
}
