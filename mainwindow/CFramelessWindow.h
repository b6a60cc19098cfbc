#pragma once

#include "CQWidgetEx.h"
#include "CQFileTableItemModel.h"
#include "CQFileTableSortFilterProxyModel.h"
#include "CQWindowAdaptor.h"
#include "IMainWindowFrame.h"
#include "SingletonCls.h"

#include <QDateTime>
#include <QRect>

class QButtonGroup;
class QStandardItemModel;

class Ui_CFramelessWindow;

// The program's main window.
class CFramelessWindow : public CQWidgetEx,
                         public CQWindowAdaptor,
                         public ShareCode::SingletonCls<CFramelessWindow>,
                         public IMainWindowFrame
{
    Q_OBJECT

public:
    explicit CFramelessWindow(QWidget *parent = nullptr);
    ~CFramelessWindow() override;

    using ShareCode::SingletonCls<CFramelessWindow>::instance;

    Ui_CFramelessWindow *ui() const { return m_ui; }

    // Frame of the frameless window (toolkit services).
    QWidget *frameWindow() override { return this; }
    int frameMargin() const override;
    QRect savedNormalGeometry() const override { return m_stNormalGeometry; }

    // The file tables live in the store (CFileTable); the window makes their
    // models and lists. These read the table of the current business type.
    CQFileTableItemModel *currentFileModel() const;
    CQFileTableSortFilterProxyModel *currentProxyModel() const;
    QStandardItemModel *currentRuleCheckModel() const;
    // Checked id of the setting-type group of a business type, -1 for none.
    int checkedSettingTypeId(int nBusinessType) const;

    // The table model and sort proxy of a business type 1..7, null otherwise.
    CQFileTableItemModel *fileModel(int nBusinessType) const;
    CQFileTableSortFilterProxyModel *proxyModel(int nBusinessType) const;
    // The rule-file error list of a business type and rule type, or null.
    QStandardItemModel *ruleCheckModel(int nBusinessType, int nRuleType) const;
    QButtonGroup *renameSettingGroup() const { return m_renameSettingGroup; }
    QButtonGroup *createSettingGroup() const { return m_createSettingGroup; }

public slots:
    // Connected by name at the end of the form's set-up, in this order.
    void on_btnMini_clicked();
    void on_btnMax_clicked();
    void on_btnClose_clicked();
    void on_uiTitleBar_doubleClicked();
    void on_editExtNameNew_textChanged(QString szText);
    void on_editExtNameSearch_textChanged(QString szText);
    void on_editExtNameReplace_textChanged(QString szText);
    void on_editCreateFileOutputFileName_textChanged(QString szText);
    void on_editExtractOutputFileName_textChanged(QString szText);
    void on_editBaseNameSeparator_textChanged(QString szText);
    void on_editFileAttrCreateTime_dateTimeChanged(QDateTime stDateTime);
    void on_editFileAttrModificationTime_dateTimeChanged(QDateTime stDateTime);
    void on_editBaseNameSearch_textChanged(QString szText);
    void on_editBaseNameReplace_textChanged(QString szText);
    void sltAdjustDpiHandle();
    // Keeps the rating invitation panel, when one is shown, in the bottom-right corner.
    void moveTarvLyInviteComment();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Ui_CFramelessWindow *m_ui = nullptr;

    // Frame: border width, maximise toggle, frame style per window state.
    void toggleMaximized();
    void setFrameStyle(bool blMaximized);

    static constexpr int kBorderWidth = 10;
    QRect m_stNormalGeometry;

    // File tables, rule-check lists and setting-type groups.
    void initFileModels();
    void initRuleCheckModels();
    void initSettingTypeGroups();
    // A group whose checked id the tables of stBusinessTypes keep.
    QButtonGroup *makeSettingGroup(const QList<QPair<QString, int>> &stButtons, const QList<int> &stBusinessTypes);

    QButtonGroup *m_renameSettingGroup = nullptr;
    QButtonGroup *m_createSettingGroup = nullptr;
};
