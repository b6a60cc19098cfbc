#pragma once

#include <QDialog>

// Base of the program's own dialogs: reports every show and hide to the
// shown-dialog registry, which drives the shade over the main window.
class CQDialogEx : public QDialog
{
public:
    explicit CQDialogEx(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~CQDialogEx() override;

    int exec() override;

    void applyThemeStyleSheet();
    bool applyThemeStyleSheetFor(const QString &szTheme);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
