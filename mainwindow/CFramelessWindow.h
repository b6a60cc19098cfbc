#pragma once

#include "CQWidgetEx.h"
#include "CQFileTableItemModel.h"
#include "CQFileTableSortFilterProxyModel.h"
#include "CQWindowAdaptor.h"
#include "IMainWindowFrame.h"
#include "IMainWindowServices.h"
#include "SingletonCls.h"

#include <QRect>
#include <array>

class QButtonGroup;
class QStandardItemModel;

class Ui_CFramelessWindow;

// The program's main window.
class CFramelessWindow : public CQWidgetEx,
                         public CQWindowAdaptor,
                         public ShareCode::SingletonCls<CFramelessWindow>,
                         public IMainWindowFrame,
                         public IMainWindowServices
{
    Q_OBJECT

public:
    explicit CFramelessWindow(QWidget *parent = nullptr);
    ~CFramelessWindow() override;

    // The window itself; IMainWindowServices::instance() is the engine's view of it.
    using ShareCode::SingletonCls<CFramelessWindow>::instance;

    Ui_CFramelessWindow *ui() const { return m_ui; }

    // Frame of the frameless window (toolkit services).
    QWidget *frameWindow() override { return this; }
    int frameMargin() const override;
    QRect savedNormalGeometry() const override { return m_stNormalGeometry; }

    // Services the workers use (GUI thread).
    CQFileTableItemModel *currentFileModel() const override;
    CQFileTableSortFilterProxyModel *currentProxyModel() const override;
    QStandardItemModel *currentRuleCheckModel() const override;
    int checkedSettingTypeId(int nBusinessType) const override;
    QString trWindow(const char *szKey) const override;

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
    QButtonGroup *makeSettingGroup(const QList<QPair<QString, int>> &stButtons);

    std::array<CQFileTableItemModel *, 8> m_fileModels{};            // by business type, 0 unused
    std::array<CQFileTableSortFilterProxyModel *, 8> m_proxyModels{};
    std::array<std::array<QStandardItemModel *, 2>, 8> m_ruleCheckModels{}; // [type][rule type]
    QButtonGroup *m_renameSettingGroup = nullptr;
    QButtonGroup *m_createSettingGroup = nullptr;
};
