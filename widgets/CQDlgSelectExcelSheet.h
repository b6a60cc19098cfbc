#pragma once

#include "CQDialogEx.h"

#include <QStringList>

class QButtonGroup;
class Ui_CQDlgSelectExcelSheet;

// Lets the user pick one worksheet of a workbook that has several: one row per
// name with a radio button; result 1 with the choice in selectedIndex.
class CQDlgSelectExcelSheet : public CQDialogEx
{
    Q_OBJECT

public:
    // Width and font that sheet names are cut to.
    static constexpr int kNameWidth = 221;
    static QFont nameFont();
    static QString elidedName(const QString &szName);

    explicit CQDlgSelectExcelSheet(const QStringList &sheetNames, QWidget *parent = nullptr);
    ~CQDlgSelectExcelSheet() override;

    int selectedIndex() const { return m_nSelected; }

signals:
    void sigClosed();

public slots:
    void selectedItemChanged(int iCheckId, bool bChecked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void addRow(const QString &szName);

    Ui_CQDlgSelectExcelSheet *m_ui = nullptr;
    QStringList m_sheetNames;
    int m_nSelected = -1;
    QButtonGroup *m_lpGroup = nullptr;
};
