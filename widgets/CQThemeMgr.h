#pragma once

#include "SingletonCls.h"

#include <QObject>
#include <QString>

class QWidget;

// Resolves theme-relative file names (such as "qss/AppMenu.qss") to the file to
// open: a copy beside the program, the theme's resources, or the default
// theme's resources. One instance, owned by the service root.
class CQThemeMgr : public QObject, public ShareCode::SingletonCls<CQThemeMgr>
{
    Q_OBJECT

public:
    explicit CQThemeMgr(QObject *parent = nullptr);
    ~CQThemeMgr() override;

    bool applyStyleSheet(QWidget *lpWidget);
    bool applyStyleSheet(QWidget *lpWidget, const QString &szTheme);

    QString resourcePath(const QString &szFile);
    QString resourcePath(const QString &szTheme, const QString &szFile);
    QString defaultResourcePath(const QString &szFile) const;

    QString diskPath(const QString &szFile);
    QString diskPath(const QString &szTheme, const QString &szFile);
    QString defaultDiskPath(const QString &szFile) const;

    QString themeFilePath(const QString &szFile);
    QString themeFilePath(const QString &szTheme, const QString &szFile);

    void setTheme(const QString &szTheme);
    QString currentTheme() const;
    QString defaultTheme() const;

    void clearStyleSheets(QWidget *lpWidget);

private:
    static QString programDir();
    static bool canOpen(const QString &szPath);

    QString m_szTheme;
    bool m_blFound = false;
    const QString m_szDefaultTheme = QStringLiteral("theme_default");
};
