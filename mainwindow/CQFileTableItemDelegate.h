#pragma once

#include "NameLimits.h"
#include "RuleCodes.h"

#include <QPixmap>
#include <QStyledItemDelegate>

#include <functional>

class CQFileTableView;

// Paints the cells of a file table (icons, status texts, match pills, the
// effective times, the operation controls) and turns presses on the operation
// controls into requests. The selection is only shown in the drag image.
class CQFileTableItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The parent is the table view.
    explicit CQFileTableItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // Whether the import setting is chosen (rename rows then show whether their
    // name is in the rule file); none set means never.
    void setImportSettingCheck(std::function<bool()> fnCheck) { m_fnImportSetting = std::move(fnCheck); }

signals:
    void deleteRequest(int iRow);
    void openDirRequest(int iRow);

private:
    struct Icons
    {
        QPixmap deleteNormal, deleteHover, dragHandle, openDirNormal, openDirHover;
    };

    CQFileTableView *view() const;
    EmBusinessType businessType() const;
    void reloadIcons(qreal dRatio) const;
    // Fills the option for one cell; false when the cell was painted whole (match pill).
    bool prepareCell(QPainter *painter, QStyleOptionViewItem &opt, const QModelIndex &index) const;
    void paintMatchPill(QPainter *painter, const QStyleOptionViewItem &opt, bool blMatched) const;
    void paintHoverFrame(QPainter *painter, const QRect &cell) const;
    void paintControls(QPainter *painter, const QStyleOptionViewItem &opt, const QModelIndex &index) const;

    QPixmap m_pmNotice;
    QPixmap m_pmFinish;
    QPixmap m_pmFolder;
    mutable Icons m_stIcons;
    mutable qreal m_dRatio = 1.0;
    mutable int m_nPaintCount = 0; // cells painted during the current drag
    std::function<bool()> m_fnImportSetting;
    // The name limits of the folders whose rows were painted.
    mutable CNameLimits m_limits;
};
