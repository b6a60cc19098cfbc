/*
 * Edits one name inside a table cell and lets through only text that passes the file name check.
 * setData() seeds the line edit and notes the row and starting text. Each later change is then
 * either remembered as the last accepted text or rolled back to it. A closing key or the loss of
 * focus leads to finishEdit(), which compares the text with the starting one and reports the
 * result.
 */
#include "CQFileNameEdit.h"

#include "FileNames.h"
#include "ui_CQFileNameEdit.h"

#include <QKeyEvent>

CQFileNameEdit::CQFileNameEdit(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui_CQFileNameEdit)
{
    m_ui->setupUi(this);
    setFocusPolicy(Qt::NoFocus);
    m_ui->labelExtName->setFocusPolicy(Qt::NoFocus);
    // The focus sits in the line edit, not in this widget, so its loss can be seen only by
    // filtering the line edit's events.
    m_ui->editBaseName->installEventFilter(this);
    installEventFilter(this);
    m_ui->editBaseName->setMaxLength(kMaxLength);
    connect(m_ui->editBaseName, SIGNAL(textChanged(QString)), this, SLOT(onTextChanged(QString)));
    connect(m_ui->editBaseName, SIGNAL(cursorPositionChanged(int, int)), this,
            SLOT(onCursorPositionChanged(int, int)));
}

CQFileNameEdit::~CQFileNameEdit()
{
    delete m_ui;
}

void CQFileNameEdit::setData(const QString &baseName, const QString &suffix, int nRow, bool isDir)
{
    activateWindow();
    QString szText = baseName;
    if (isDir) {
        // A folder's whole name is edited in one piece.
        if (!suffix.isEmpty())
            szText = QStringLiteral("%1.%2").arg(baseName, suffix);
        m_ui->labelExtName->clear();
    } else {
        m_ui->labelExtName->setText(suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix);
    }
    // The entry's own name stands as it is, whatever the filter would say of it.
    m_lastAcceptedText = szText;
    // setText() emits textChanged() before it returns; with the flag up, onTextChanged() leaves
    // the seeded name alone even if the filter would refuse it.
    m_seeding = true;
    m_ui->editBaseName->setText(szText);
    m_seeding = false;
    m_ui->editBaseName->setFocus();
    m_ui->editBaseName->selectAll();
    // Read back from the line edit, which cuts text beyond its maximum length, so that an
    // untouched edit compares as unchanged in finishEdit().
    startText = m_ui->editBaseName->text();
    row = nRow;
}

QString CQFileNameEdit::text() const
{
    return m_ui->editBaseName->text();
}

QString CQFileNameEdit::extensionText() const
{
    return m_ui->labelExtName->text();
}

void CQFileNameEdit::onCursorPositionChanged(int iOldPos, int iNewPos)
{
    emit cursorPositionChanged(iOldPos, iNewPos);
}

void CQFileNameEdit::onTextChanged(QString szText)
{
    if (m_seeding)
        return;
    const int nDelta = szText.size() - m_lastAcceptedText.size();
    const int nCursor = m_ui->editBaseName->cursorPosition();
    // Empty text passes, so the field can be cleared before a new name is typed.
    const bool blValid = szText.isEmpty() || isValidFileName(szText, false, false, false);
    if (blValid && szText.size() <= kMaxLength) {
        m_lastAcceptedText = szText;
        return;
    }
    m_ui->editBaseName->setText(m_lastAcceptedText);
    // setText() moves the cursor to the end, hence the position taken beforehand. A refused
    // character typed between "a" and "b" leaves the cursor at 2 with nDelta 1, so it returns to
    // 1.
    m_ui->editBaseName->setCursorPosition(nCursor - nDelta);
    if (!blValid)
        emit enterIllegalName(parentWidget() ? parentWidget()->mapToGlobal(pos()) : mapToGlobal(QPoint()));
}

void CQFileNameEdit::finishEdit()
{
    // A key and the loss of focus that follows it end the same edit.
    if (m_finished)
        return;
    m_finished = true;
    const QString szText = m_ui->editBaseName->text();
    emit editFinished(szText, row, szText != startText);
}

void CQFileNameEdit::keyPressEvent(QKeyEvent *event)
{
    // The line edit ignores these keys, so they reach its parent here. Escape does not bring the
    // starting text back: the typed text is reported for all three.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        finishEdit();
    // Passed on, so the window sees the key that ended the edit.
    QWidget::keyPressEvent(event);
}

bool CQFileNameEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->editBaseName && event->type() == QEvent::FocusOut) {
        finishEdit();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
