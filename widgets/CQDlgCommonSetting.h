#pragma once

#include "CQDialogEx.h"

class Ui_CQDlgCommonSetting;

// The five common switches. The opener fills the boxes through the setters,
// shows the dialog and, on acceptance, reads them back through the getters.
// The context-menu box is shown inverted: it asks whether to hide the entry.
class CQDlgCommonSetting : public CQDialogEx
{
    Q_OBJECT

public:
    explicit CQDlgCommonSetting(QWidget *parent = nullptr);
    ~CQDlgCommonSetting() override;

    void setAutoRename(bool blOn);
    void setEnterRename(bool blOn);
    void setSaveOperParam(bool blOn);
    void setContextMenuItem(bool blOn);
    void setAutoCreateDir(bool blOn);

    bool isAutoRename() const;
    bool isEnterRename() const;
    bool isSaveOperParam() const;
    bool isContextMenuItem() const;
    bool isAutoCreateDir() const;

private:
    Ui_CQDlgCommonSetting *m_ui = nullptr;
};
