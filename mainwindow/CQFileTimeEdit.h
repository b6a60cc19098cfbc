#pragma once

#include <QDateTime>
#include <QWidget>

class QDateTimeEdit;
class Ui_CQFileTimeEdit;

// In-cell editor of a creation or modification time of a time table. It never
// touches the model; it reports the end of the edit (Escape, Return, Enter or
// the loss of focus) once, with its row and column and whether the value
// differs from the one it started with.
class CQFileTimeEdit : public QWidget
{
    Q_OBJECT

public:
    explicit CQFileTimeEdit(QWidget *parent = nullptr);
    ~CQFileTimeEdit() override;

    void setDateTime(const QDateTime &value, int row, int column);
    QDateTimeEdit *dateTimeEdit() const;
    int editRow() const { return row; }

signals:
    void editFinished(QDateTime stDateTime, int iRow, int iColumn, bool bChanged);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finishEdit();

    Ui_CQFileTimeEdit *m_ui = nullptr;
    QDateTime startDateTime;
    QDateTime m_shownDateTime; // what the edit showed when the edit began
    int row = -1;
    int column = 0;
    bool m_finished = false;
};
