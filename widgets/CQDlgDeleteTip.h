#pragma once

#include <QDialog>

class Ui_CQDlgDeleteTip;

// "Clear list?" bubble under the clear-list button. A plain dialog (no shade):
// the answer comes only through okClicked and cancelClicked.
class CQDlgDeleteTip : public QDialog
{
    Q_OBJECT

public:
    explicit CQDlgDeleteTip(QWidget *parent = nullptr);
    ~CQDlgDeleteTip() override;

    void setText(const QString &szText);

signals:
    void okClicked();
    void cancelClicked();
    void closed();

public slots:
    void onCancel();
    void onOK();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    Ui_CQDlgDeleteTip *m_ui = nullptr;
};
