#pragma once

#include <QDialog>

class Ui_myToolTips;

// Frameless hint bubble with one line of white text on the tooltip picture;
// its owner places it.
class myToolTips : public QDialog
{
    Q_OBJECT

public:
    explicit myToolTips(QWidget *parent = nullptr);
    ~myToolTips() override;

    void setText(const QString &szText);
    void setWordWrap(bool blWrap);

private:
    Ui_myToolTips *m_ui = nullptr;
};
