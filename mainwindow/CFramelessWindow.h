#pragma once

#include "CBLLAppMenu.h"
#include "CBusyGate.h"
#include "CFrameLessBottom.h"
#include "CLaterStartsReach.h"
#include "CQFileRowStore.h"
#include "CQFileTableSortFilterProxyModel.h"
#include "CQWidgetEx.h"
#include "CQWindowAdaptor.h"
#include "CRuleTextFilter.h"
#include "FileInfo.h"
#include "IFileRevealer.h"
#include "RuleCodes.h"
#include "IMainWindowFrame.h"
#include "NextRunRows.h"
#include "SingletonCls.h"

#include <QDateTime>
#include <QHash>
#include <QMargins>
#include <QModelIndex>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class CFileTable;
class CFocusBeforeClick;
class CInputHold;
class CRowSteps;
class CQDlgCommonSetting;
class CQDlgTipSimple;
class CQDlgWebViewTARV;
class CQFileTableView;
class CWorkerProgress;
class CircleProgressDialog;
class CommandLineArgParser;
struct CHandOverRefusal;
struct CSettingKey;
class FileCreator;
class FileInfoOperator;
class FileInfoParser;
class ProgressDialog;
class QAbstractButton;
class QButtonGroup;
class QDialog;
class QLabel;
class QLineEdit;
class QListView;
class QMouseEvent;
class QPushButton;
class QSpinBox;
struct CRulePanelState;
class QStandardItemModel;
class QTimer;
class RuleFileInfoParser;
class Ui_CFramelessWindow;
class mainwindowpart2;
class myToolTips;

// The program's main window: frameless and translucent, it carries the whole
// form, owns the file tables, the rule panels' state and the four workers.
// Published through instance() from the start of its construction to the end
// of its destruction. The toolkit below reaches it as an IMainWindowFrame.
class CFramelessWindow : public CQWidgetEx,
                         public ShareCode::SingletonCls<CFramelessWindow>,
                         public CQWindowAdaptor,
                         public IMainWindowFrame
{
    Q_OBJECT

public:
    explicit CFramelessWindow(QWidget *parent = nullptr);
    ~CFramelessWindow() override;

    using ShareCode::SingletonCls<CFramelessWindow>::instance;

    CFrameLessBottom *bottom() { return &bottomBar; }
    void setTitle(const QString &szTitle);
    // Closes the advert view, then the window.
    void closeWindow();
    // Marks start-up finished and runs a common-settings command that came too early.
    void setStartUpFinished();
    bool isStartUpFinished() const { return startUpFinished; }
    // Later starts cannot find this instance (its single-instance lock could
    // not be taken): the window says so once start-up has finished.
    void noteLaterStartsCannotReach() { laterStartsReach.noteInstanceLockMissing(); }

    // The table objects of the current business type; they live in the
    // store's tables (CFileTable), which the window fills with its models.
    CQFileRowStore *currentFileModel() const;
    CQFileTableSortFilterProxyModel *currentProxyModel() const;
    CQFileTableView *currentFileView() const;
    QStandardItemModel *currentRuleCheckModel() const;
    QListView *currentRuleCheckView() const;
    // Checked id of the setting-type group of a business type, -1 for none.
    int checkedSettingTypeId(EmBusinessType emBusinessType) const;

    // The table model and sort proxy of a business type 1..7, null otherwise.
    CQFileRowStore *fileModel(EmBusinessType emBusinessType) const;
    CQFileTableSortFilterProxyModel *proxyModel(EmBusinessType emBusinessType) const;
    // The rule-file error list of a business type and rule type, or null.
    QStandardItemModel *ruleCheckModel(EmBusinessType emBusinessType, int nRuleType) const;
    QButtonGroup *renameSettingGroup() const { return settingTypeGroup; }
    QButtonGroup *createSettingTypeGroup() const { return createSettingGroup; }

    // Frame of the frameless window (toolkit services).
    QWidget *frameWindow() override { return this; }
    int frameMargin() const override;
    QRect savedNormalGeometry() const override { return normalGeometry; }

    // Frame: inclusive border tests on global positions, the size limits and
    // the border resizing fed by the event filter.
    bool isOnLeftBorder(const QPoint &stGlobal) const;
    bool isOnRightBorder(const QPoint &stGlobal) const;
    bool isOnTopBorder(const QPoint &stGlobal) const;
    bool isOnBottomBorder(const QPoint &stGlobal) const;
    int clampGeometry(QRect &stRect) const;
    bool handleBorderMouseMove(QMouseEvent *lpEvent);
    void setMaxButtonStyle(bool blOfferMaximise);
    void setFrameStyle(bool blApplicationActive, bool blNormal);
    bool isBorderPressed() const { return borderPressed; }

    // The shown state after an in-cell editor opened (the next key clears it).
    void setCellEditEnded(bool blEnded) { cellEditEnded = blEnded; }
    bool isCellEditEnded() const { return cellEditEnded; }

    // Rule collection: copy the rule panels into the current record (each
    // change under the record's mutex) and keep the position spin boxes within
    // the bounds that follow from the listed names. None refreshes the preview.
    void collectBaseNameParams();
    void collectConvertParams();
    void collectExtNameParams();
    void collectSeqNumParams();
    void updateSeqNumParams();
    void collectFileAttrParams();
    void collectExtractParams();
    void collectCreateFileParams();
    void updateSpinBoxLimits();
    // True when lpSpinBox is null or nValue lies within its "min".."max";
    // otherwise sets the nearer bound and returns false.
    bool checkSpinBoxRange(QSpinBox *lpSpinBox, int nValue);
    // Rule collection: the operation bar and the settings panel recomputed
    // from the current record, the button groups and the current table.
    void refreshOperationBar();
    void refreshPanels();

    // The workers, owned by the process; their threads stop with the window.
    FileInfoParser *fileParser() const { return fileInfoParser; }
    FileInfoOperator *fileOperator() const { return fileInfoOperator; }
    RuleFileInfoParser *ruleParser() const { return ruleFileParser; }
    FileCreator *creator() const { return fileCreator; }

    // Preview of new names. updatePreview recomputes the new-name column of the
    // rename table in view order, updateCreatePreview the creation rows, both
    // with fresh numbers (blRecount) or the numbers each row has; neither resets
    // the record's running numbers. setCreateRowCount gives the creation table
    // nCount rows (all made anew with blRebuild), new rows numbered on from the
    // last. refreshTimePreview repaints the time table. Nothing runs while
    // previewSuspended is set.
    void updatePreview(bool blRecount);
    void updateCreatePreview(bool blRecount);
    void setCreateRowCount(int nCount, bool blRebuild);
    void refreshTimePreview();
    // The rename table's rows as the next run will take them (NextRunRows) after
    // emChange: the current table's, or both rename tables' after a change of the
    // way to rename or of the output folder, which they share.
    void refreshNextRun(NextRunRows::EmChange emChange = NextRunRows::EmChange::Names);
    // Whether the rows' preview and next run are shown to the last step
    // (rowSteps): the rows then show what the rules and the record say.
    bool rowsSettled() const;

    // Busy gate and worker wiring: a run, an undo, a gathering or a rule-file
    // read holds the gate from its start to its result (the progress objects
    // below enter and leave it); work that must wait goes through whenIdle().
    CBusyGate *busy() { return &busyGate; }
    // Each worker's progress widget and poll timer: start() with the job's
    // poll interval when it is requested, finish() in the slot taking its result.
    CWorkerProgress *parseProgress() const { return parseWatch; }
    CWorkerProgress *operationProgress() const { return operationWatch; }
    CWorkerProgress *ruleParseProgress() const { return ruleParseWatch; }
    CWorkerProgress *createProgress() const { return createWatch; }

    // Adding files and folders to the current table through the gathering
    // worker: the paths as given (folders expanded and walked on request), or
    // the add-folder road (the files below for the file types, the folders
    // themselves for the folder types). A request while a gathering runs waits
    // for its end.
    void addPaths(const QStringList &stPaths, bool blExpandDirs, bool blRecursive);
    void addFolders(const QStringList &stDirs);

    // What the window says of what a later start had refused: the paths where
    // nothing is, by name, and how many were not understood or too many.
    static QString handOverRefusalText(const CHandOverRefusal &stRefusal);

public slots:
    void onApplicationStateChanged(Qt::ApplicationState state);
    void on_btnMini_clicked();
    void on_btnMax_clicked();
    void on_btnClose_clicked();
    void on_uiTitleBar_doubleClicked();
    void sltAdvFinished(bool isOK);
    void sltAdjustDpiHandle();
    void on_editExtNameNew_textChanged(QString szText);
    void on_editExtNameSearch_textChanged(QString szText);
    void on_editExtNameReplace_textChanged(QString szText);
    void on_editCreateFileOutputFileName_textChanged(QString szText);
    void on_editExtractOutputFileName_textChanged(QString szText);
    void on_editBaseNameSeparator_textChanged(QString szText);
    void saveAsTypeChanged(int);
    void businessTypeChanged(int, bool);
    void settingTypeChanged(int, bool);
    void randomStrTypeChanged(int);
    void renameFileSeqNumDateTimeTypeChanged(int);
    void createFileSeqNumDateTimeTypeChanged(int);
    void seqNumDateTimeStyleChanged(int);
    void specificDeletedTypeChanged(int);
    void specificDeletePosTypeChanged(int);
    void wordCaseTypeChanged(int);
    void simTraSwitchChanged(int);
    void chinesePinyinSwitchChange(int);
    void ruleTypeSwitchChange(int);
    void createFileTypeChanged(int);
    void extractOutputTypeChange(int);
    void numberPosChanged(int);
    void extNameOperTypeChanged(int);
    void onCheckBoxStateChanged(int iState);
    void onCheckFileAttrCreateTimeStateChanged(int iState);
    void onCheckFileAttrModificationTimeStateChanged(int iState);
    void onSpinBoxValueChanged(int iVal);
    void on_editFileAttrCreateTime_dateTimeChanged(QDateTime stDateTime);
    void on_editFileAttrModificationTime_dateTimeChanged(QDateTime stDateTime);
    void onFileViewDragFinished(int iDragIndex, int iDropIndex);
    void insertNamePosChanged(int);
    void on_editBaseNameSearch_textChanged(QString szText);
    void on_editBaseNameReplace_textChanged(QString szText);
    void deleteNameWayChanged(int);
    void extractExtNameOrNot(int);
    void onFileViewClicked(QModelIndex index);
    void editBaseNameFinished(QString szText, int iRow, bool bChanged);
    void editDateTimeAttrFinished(QDateTime stDateTime, int iRow, int iColumn, bool bChanged);
    void onFileViewEntered(QModelIndex index);
    void deleteRow(int iRow);
    void openDirOfRow(int iRow);
    void prepareClearAllFiles();
    void clearAllFiles();
    void numberTypeChanged(int);
    void showIllegalNameTip(QPoint stEditPos);
    void closeIllegalNameTip();
    void focusOut();
    void slotHeaderClicked(int);
    void sltDpiChangeHandled(int);
    void sltDpiChangeHandled(QRect);
    // Keeps the rating invitation panel, when one is shown, in the bottom-right corner.
    void moveTarvLyInviteComment();
    void selectFiles();
    void resetRuleFile();
    void selectRuleFile();
    void selectSaveToDir();
    void selectExtractNameDstDir();
    void selectCreateFileDstDir();
    void selectCreateFileTemplateFile();
    void importFinished(QList<FileInfo> stFileInfos);
    void prepareOperation();
    void doOperation();
    void preParseRuleFileFinished(void *lpBook, int emExcelLibType, QStringList stSheets);
    void parseRuleFileFinished();
    void renameFinished(const QString &szFilled);
    void prepareUndoOperation();
    void undoOperation();
    void undoOperationFinished();
    void changeFileAttrFinished();
    void extractNameFinished(QString szDstFilePath);
    void createFileFinished(QString szDstDir);
    void showCommonSettingDialog();
    void resetSetting();
    void rightMenuTask(int emCmd, QStringList stPaths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;
    void changeEvent(QEvent *event) override;

private:
    void init();
    // Set-up steps of init, each of its own concern.
    void loadCommonSettings();
    void saveCommonSettings();
    void loadOperationParams();
    void saveOperationParams();
    void initButtonGroups();
    void initFileTables();
    void initHelpTips();
    void initWorkers();
    void initWidgetDefaults();
    void initConnections();
    void addUrls(const QList<QUrl> &stUrls, bool blExpandDirs, bool blRecursive);

    // Hand-over of later starts' command lines, context-menu tasks and the settings reset.
    void startArgumentReceiver();
    void stopArgumentReceiver();
    // Says, once the window is up, that later starts cannot find this window.
    void tellIfLaterStartsCannotReach();
    // Says which items of a later start the receiver refused, and why.
    void tellHandOverRefusal(const CHandOverRefusal &stRefusal);
    void runRightMenuTask(int emCmd, const QStringList &stPaths);
    // Paths given to the program as plain arguments, as "Open with" passes them.
    void runOpenPaths(const QStringList &stPaths);
    void resetNumberingDefaults();
    void resetRenameSettings();
    void resetCreateSettings();
    void showCellToolTip();

    // Settings file and common settings.
    QVector<CSettingKey> operationKeys();
    CSettingKey ruleFileKey(EmBusinessType emBusinessType, EmRuleType emRuleType, const QString &szKey);
    void saveAllSettings();
    void applyCommonSetting(int nResult, EmBusinessType emBusinessType, CQDlgCommonSetting *lpDialog);
    // Every row a run failed, in the rename and creation tables, made pending.
    void pendFailedRows();

    // Frame helpers.
    void toggleMaximized();
    void sizeAdvertArea();

    // Rule panel input: the rule texts are filtered as they are typed (the
    // multi-line ones by mainwindowpart2), and each combo or radio slot acts
    // only on a value other than the one it saw last.
    friend class mainwindowpart2;
    bool sameAsLastValue(const char *szSlot, int nValue);
    // The new names of the current table with fresh or kept numbers.
    void refreshNewNames(bool blRecount);
    // A base-name choice changed: collected, panels refreshed, then the new
    // names of the current table (blEveryTable) or of the rename table only.
    void baseNameChoiceChanged(bool blEveryTable);
    // Applies the filter's verdict on a field's new text through fnSetText;
    // true when the text was accepted and what depends on it is to follow.
    bool filterRuleText(QWidget *lpField, CRuleTextFilter &stFilter, const QString &szText, int nCursor,
                        const std::function<void(const QString &, int)> &fnSetText, const QString &szTip,
                        QTimer *lpTipTimer, int nTipMs);
    bool filterLineEdit(QLineEdit *lpEdit, int nLimit, const QString &szText);
    void showRuleTextTip(QWidget *lpField, const QString &szText, QTimer *lpTimer, int nMs);
    void hideRuleTextTip();
    // Times typed into cells before now no longer apply; the panel's times are collected.
    void raiseTimeEditStamp(bool blCreated);
    // Every row of the current time table reads as pending: the times its next run
    // writes changed. Not while previewSuspended is set.
    void pendTimeRows();
    QHash<QObject *, CRuleTextFilter> ruleTextFilters;
    QHash<QByteArray, int> lastPanelValues;

    // Event routing helpers.
    bool handleHelpTip(QObject *watched, QEvent *event);
    bool isPointerButton(QObject *watched) const;

    // File tables, button groups, help tips and spin-box styles.
    CQFileTableView *fileView(EmBusinessType emBusinessType) const;
    // An empty table model of emBusinessType with its header, owned by lpOwner.
    CQFileRowStore *makeFileModel(EmBusinessType emBusinessType, QObject *lpOwner);
    QButtonGroup *makeButtonGroup(const QList<QPair<QAbstractButton *, int>> &stButtons);
    // The tables of stBusinessTypes keep the checked id of lpGroup.
    void keepSettingTypeId(QButtonGroup *lpGroup, const QList<EmBusinessType> &stBusinessTypes);
    QDialog *makeHelpTip(QPushButton *lpButton, const QString &szImage, const QMargins &stMargins,
                         const QString &szText, const QSize &stSize);
    // The arrows of a spin box show whether its value sits at a logical bound.
    void applySpinBoxStyle(QSpinBox *lpSpinBox);

    // Rule collection helpers.
    void layoutSettingPanels();
    void setExtensionRuleEnabled(bool blEnabled);
    void setNumberingEnabled(bool blEnabled);
    void setNumberOnlyMode(bool blNumberOnly);
    void showRuleFileSample(bool blByMatch);
    void showCreateTemplate(int nCreateType, const QString &szTemplate);
    // The checked setting id of the current business type (0 for types without one).
    int currentSettingType() const;
    CRulePanelState readRulePanels() const;
    // The checked id of a group, -1 when none is checked or the group is missing.
    static int checkedGroupId(const QButtonGroup *lpGroup);

    Ui_CFramelessWindow *ui = nullptr;
    QRect normalGeometry{0, 0, 1280, 800};
    QRect pressGeometry;
    quint8 borderWidth = 10;
    bool borderPressed = false;
    bool resizeTop = false;
    bool resizeLeft = false;
    bool resizeRight = false;
    bool resizeBottom = false;
    CBLLAppMenu appMenu;
    QPointer<CQDlgWebViewTARV> webPageDialog;
    CFrameLessBottom bottomBar;
    bool firstPaintDone = false;
    QSize savedSize;
    // The size the window had before the first screen change adjusted it.
    QSize sizeBeforeAdjust;
    mainwindowpart2 *ruleTextChecker = nullptr;
    QButtonGroup *settingTypeGroup = nullptr;
    QButtonGroup *numberPosGroup = nullptr;
    QButtonGroup *extOperGroup = nullptr;
    QButtonGroup *insertPosGroup = nullptr;
    QButtonGroup *deleteWayGroup = nullptr;
    QButtonGroup *numberTypeGroup = nullptr;
    QButtonGroup *businessTypeGroup = nullptr;
    QButtonGroup *createSettingGroup = nullptr;
    QTimer *tipCloseTimer = nullptr;
    QTimer *cellToolTipTimer = nullptr;
    myToolTips *cellToolTipPopup = nullptr;
    int hoverRow = -1;
    int hoverSourceRow = -1;
    QPoint hoverCellPos;
    QString settingsFilePath;
    myToolTips *illegalNameTip = nullptr;
    QDialog *renameTip = nullptr;
    QDialog *swapTip = nullptr;
    QDialog *extractTip = nullptr;
    CQDlgTipSimple *importTipDialog = nullptr;
    bool cellEditEnded = false;
    FileInfoParser *fileInfoParser = nullptr;
    CircleProgressDialog *parseBusyDialog = nullptr;
    QTimer *parseTimer = nullptr;
    FileInfoOperator *fileInfoOperator = nullptr;
    ProgressDialog *operationProgressDialog = nullptr;
    QTimer *operationTimer = nullptr;
    RuleFileInfoParser *ruleFileParser = nullptr;
    CircleProgressDialog *ruleParseBusyDialog = nullptr;
    QTimer *ruleParseTimer = nullptr;
    FileCreator *fileCreator = nullptr;
    ProgressDialog *createProgressDialog = nullptr;
    QTimer *createTimer = nullptr;
    QHash<QString, FileInfo> undoRebuildHash;
    // The window's work on many rows, a step per turn of the event loop.
    std::unique_ptr<CRowSteps> rowSteps;
    // Set by a preview that gave way to a newer one, when it numbered afresh.
    bool previewRecountDropped = false;
    // stTable's rows as the next run will take them after emChange, in steps
    // (rowSteps); fnDone once they are shown.
    void showNextRunInSteps(const CFileTable &stTable, NextRunRows::EmChange emChange,
                            const std::function<void()> &fnDone = {});
    // Rename rows rebuilt after an undo, the next run shown and what the undo
    // left freed, in steps; then the undo ended.
    void rebuildUndoneRows();
    CommandLineArgParser *argParser = nullptr;
    // No later start can find this instance: each opens its own window.
    CLaterStartsReach laterStartsReach;
    bool previewSuspended = false;
    // A preview of the rename table was asked for while its rows were being
    // gathered (rules changed meanwhile): the gathering's names are stale.
    bool previewOwed = false;
    bool illegalInputTipEnabled = true;
    bool startUpFinished = false;
    bool commonSettingPending = false;
    // The window is shown by the first "interface ready" event only: the advert
    // view reports the end of every load.
    bool uiInitializeHandled = false;

    // Running an operation, finishing it and undoing the last run.
    struct RunCounts
    {
        int processed = 0;
        int total = 0;
        int failed = 0;
        int unchanged = 0; // rows left as they were: neither succeeded nor failed
        int taken = 0;     // failed rows whose name was taken in the folder (creation)
        int outcome = 0; // a RunResultDialog::EmOutcome
    };
    // Checks the output folder of a run of emBusinessType, and takes the one
    // the user switches to; fnGo is told whether the run goes ahead, maybe
    // later, from the event loop (CInputHold).
    void resolveOutputFolder(EmBusinessType emBusinessType, const std::function<void(bool)> &fnGo);
    // The run of emBusinessType started, its progress shown.
    void startRun(EmBusinessType emBusinessType);
    // The rows the run reads taken in steps (rowSteps), then the run asked of its worker.
    void requestRun(EmBusinessType emBusinessType);
    // The finished worker's counts; a run that did nothing is ended here.
    RunCounts takeRunCounts(bool blCreate);
    // Closes the run's progress and reports its usage event.
    void endRun(CWorkerProgress *lpProgress, const RunCounts &stCounts);
    // Rename rows brought up to date after a run and their next run shown, in
    // steps (rowSteps), then the run ended.
    void refreshRenamedRows(const RunCounts &stCounts);
    // The counts of a complete rename or time run; szWhere, when given, a line
    // saying where its entries went (also after a stop).
    void showRunToast(const RunCounts &stCounts, const QString &szSucceeded, const QString &szFailed,
                      const QString &szAllDone, const QString &szWhere = QString());
    // How many entries a stopped run did and that it left the rest; nothing after a
    // run that went through. stNotes, lines said after a run of either kind, go in
    // the same toast.
    void showStoppedToast(const RunCounts &stCounts, const QStringList &stNotes = {});
    // What the file revealer calls when it could not show a folder: a tip in this
    // window says so and where the folder is.
    // What to do instead when every row of a creation run failed for a name
    // taken in the folder, else empty.
    static QString takenNamesAdvice(const RunCounts &stCounts);
    IFileRevealer::NotShown folderNotShownTip();

    // Adding files and folders.
    void startGathering(bool blNothing, const std::function<void()> &fnRetry,
                        const std::function<void(EmBusinessType)> &fnHandOver);
    void setGatherSwitches(bool blExpandDirs, bool blSkipDirs, bool blSkipFiles, bool blRecursive);
    void showImportNotice(int nFiltered);

    // Output folders and the creation template.
    void initOutputFolderButtons();
    // The folder chosen in a picker that starts where lpLabel's folder is, or
    // its nearest existing parent; empty when cancelled.
    QString pickOutputFolder(const QLabel *lpLabel);

    // Busy gate and worker wiring.
    CBusyGate busyGate;
    // Holds the user's input while a run waits for its output folder's check.
    CInputHold *inputHold = nullptr;
    // Where the keys go back to after a question asked from a click.
    CFocusBeforeClick *focusBeforeClick = nullptr;
    CWorkerProgress *parseWatch = nullptr;
    CWorkerProgress *operationWatch = nullptr;
    CWorkerProgress *ruleParseWatch = nullptr;
    CWorkerProgress *createWatch = nullptr;

    // In-cell editing and row actions.
    void openCellEditor(QWidget *lpEditor, const QModelIndex &index);
    // The view row an editor's report is for: its entry's row now, which a sort
    // or a row move may have changed (-1 once the entry is gone); iRow otherwise.
    int editedViewRow(int iRow);
    // Takes the editor out of the cell (iRow, iColumn) and gives the source
    // index of its entry's column 0, invalid when the row is gone.
    QModelIndex closeCellEditor(int iRow, int iColumn);
    // The current table's empty page, its bars hidden and its undo stack emptied.
    void showEmptyFileList();
    void showSaveStrip(bool blShown);
    void remeasureNameLengths();
    // Explorer's "/select," through the file revealer, or the message naming a missing path.
    void revealOrReportMissing(const QString &szPath);
    QPersistentModelIndex cellEditRow; // source index (column 0) of the entry being edited
    QPointer<QWidget> cellEditor;
    QString cellEditShownName; // the text of the new-name cell under the editor

    // Rule-file import.
    void importRuleFile(const QString &szPath);
};
