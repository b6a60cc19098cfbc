#pragma once

#include <QString>

class QStandardItemModel;
class QSortFilterProxyModel;

// What the workers use of the main window. The engine knows no widget, so the
// window implements this and publishes itself here while it lives.
class IMainWindowServices
{
public:
    virtual ~IMainWindowServices() = default;

    // File-table model and sort proxy of the current business type, null outside 1..7.
    virtual QStandardItemModel *currentFileModel() const = 0;
    virtual QSortFilterProxyModel *currentProxyModel() const = 0;
    // Rule-file error list of the current business type and rule type, or null.
    virtual QStandardItemModel *currentRuleCheckModel() const = 0;
    // Checked id of the setting-type group of a business type (rename 1..5,
    // creation 1 or 5), -1 when the type has no group or nothing is checked.
    virtual int checkedSettingTypeId(int nBusinessType) const = 0;
    // Translation of a key in the main window's context ("Tolvane").
    virtual QString trWindow(const char *szKey) const = 0;

    // The published window, or null before it is built and after it is gone.
    static IMainWindowServices *instance() { return s_instance; }

protected:
    static void publish(IMainWindowServices *lpServices) { s_instance = lpServices; }

private:
    static inline IMainWindowServices *s_instance = nullptr;
};
