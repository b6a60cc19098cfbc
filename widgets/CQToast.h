#pragma once

#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QWidget>

class QPropertyAnimation;
class QTimer;

namespace Ui {
class CQToastClass;
}

// Short-lived message box that closes (and deletes) itself after a while:
// an icon on the left, one line per message on the right. Given a width
// limit, it keeps within it: a longer line is cut in the middle, so that a
// folder's path keeps its start and its last part.
class CQToast : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)

public:
    explicit CQToast(QWidget *parent = nullptr);
    ~CQToast() override;

    void addMessage(const QString &szText);
    // The widest the toast may be; the lines are cut again from their whole texts.
    void setWidthLimit(int nWidth);
    void showToast(int nMilliseconds, bool blFade);
    void showText(const QString &szText, int nMilliseconds, bool blFade);

    void setSuccessStyle();
    void setWarningStyle();
    void setBoxStyle(const QString &szDeclarations);
    void setIcon(const QString &szPath);
    void setIconHidden(bool blHidden);
    void setIconSpacing(int nSpacing);
    void setIconSize(const QSize &stSize);

    double alpha() const;
    void setAlpha(double dAlpha);


protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Each line cut to the room the width limit leaves, and the width fitted to them.
    void fitLines();
    void refreshLayouts();

    Ui::CQToastClass *m_ui;
    QStringList m_messages;
    int m_nWidthLimit = QWIDGETSIZE_MAX;
    QTimer *m_lpCloseTimer;
    double m_dAlpha = 1.0;
    QPointer<QPropertyAnimation> m_lpFade;
};
