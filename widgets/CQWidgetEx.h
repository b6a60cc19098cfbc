#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>

// Widget base of the main window, with the helpers the dialogs share.
class CQWidgetEx : public QWidget
{
public:
    explicit CQWidgetEx(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~CQWidgetEx() override;

    void applyThemeStyleSheet();
    bool applyThemeStyleSheetFor(const QString &szTheme);

    static bool centerWidget(QWidget *lpWidget, QWidget *lpReference);
    static bool centerWidget(QWidget *lpWidget);
    static bool centerOnScreen(QWidget *lpWidget, int nWidth, int nHeight);
    static bool centerOnScreen(QWidget *lpWidget);
    // Without a compositing manager no shadow is laid: see showWithoutShadow.
    static void addDropShadow(QWidget *lpWidget, const QPointF &stOffset, const QColor &stColor, int nBlurRadius);
    // lpCard's window turns opaque, and drops the margin its layout keeps around
    // lpCard for the shadow (the window shrinks by it).
    static void showWithoutShadow(QWidget *lpCard);
    // Translucent when a compositing manager blends the window with the desktop;
    // opaque otherwise, where its clear pixels would show black.
    static void setTranslucentWhenBlended(QWidget *lpWindow);
    static bool setDynamicProperty(QWidget *lpWidget, const QString &szName, const QString &szValue);
    static void showAndActivate(QWidget *lpWidget);
    static void clearStyleSheet(QWidget *lpWidget, bool blRecursive);
};
