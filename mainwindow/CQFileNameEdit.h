#pragma once

#include <QString>
#include <QWidget>

class Ui_CQFileNameEdit;

// In-cell editor of a rename table's new name: the base name in a line edit,
// the extension beside it. It never touches the model; it reports the end of
// the edit (Escape, Return, Enter or the loss of focus) once, with the row it
// was given and whether the text differs from the one it started with.
class CQFileNameEdit : public QWidget
{
    Q_OBJECT

public:
    // Longest text the line edit takes.
    static constexpr int kMaxLength = 32767;

    explicit CQFileNameEdit(QWidget *parent = nullptr);
    ~CQFileNameEdit() override;

    // Starts the edit: a file shows its base name with "." and the suffix
    // beside it, a folder its whole name in the line edit.
    void setData(const QString &baseName, const QString &suffix, int row, bool isDir);
    QString text() const;
    QString extensionText() const;
    int editRow() const { return row; }

signals:
    void editFinished(QString szText, int iRow, bool bChanged);
    void enterIllegalName(QPoint stEditPos);
    void cursorPositionChanged(int iOldPos, int iNewPos);

public slots:
    void onCursorPositionChanged(int iOldPos, int iNewPos);
    void onTextChanged(QString szText);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finishEdit();

    Ui_CQFileNameEdit *m_ui = nullptr;
    QString startText;
    int row = -1;
    // Each editor filters against its own text: a name on disk may hold
    // characters the filter refuses, and another row's name must never come back.
    QString m_lastAcceptedText;
    bool m_seeding = false;
    bool m_finished = false;
};
