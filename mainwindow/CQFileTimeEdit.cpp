#include "CQFileTimeEdit.h"

#include "DateTimeTyping.h"
#include "ui_CQFileTimeEdit.h"

#include <QKeyEvent>

CQFileTimeEdit::CQFileTimeEdit(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui_CQFileTimeEdit)
{
    m_ui->setupUi(this);
    setFocusPolicy(Qt::NoFocus);
    m_ui->editFileAttrCreateTime->installEventFilter(this);
    selectSectionOnClick(m_ui->editFileAttrCreateTime);
}

CQFileTimeEdit::~CQFileTimeEdit()
{
    delete m_ui;
}

QDateTimeEdit *CQFileTimeEdit::dateTimeEdit() const
{
    return m_ui->editFileAttrCreateTime;
}

void CQFileTimeEdit::setDateTime(const QDateTime &value, int nRow, int nColumn)
{
    activateWindow();
    m_ui->editFileAttrCreateTime->setFocus();
    startDateTime = value;
    m_ui->editFileAttrCreateTime->setDateTime(value);
    m_shownDateTime = m_ui->editFileAttrCreateTime->dateTime();
    row = nRow;
    column = nColumn;
}

void CQFileTimeEdit::finishEdit()
{
    // A key and the loss of focus that follows it end the same edit.
    if (m_finished)
        return;
    m_finished = true;
    const QDateTime stValue = m_ui->editFileAttrCreateTime->dateTime();
    // Compared as shown, to the second: an entry without a time shows the
    // edit's minimum, and the milliseconds are never on screen.
    const bool blChanged = stValue.toSecsSinceEpoch() != m_shownDateTime.toSecsSinceEpoch();
    emit editFinished(stValue, row, column, blChanged);
}

void CQFileTimeEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        finishEdit();
    // Passed on, so the window sees the key that ended the edit.
    QWidget::keyPressEvent(event);
}

bool CQFileTimeEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->editFileAttrCreateTime && event->type() == QEvent::FocusOut) {
        finishEdit();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
