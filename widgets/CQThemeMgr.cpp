/*
 * Finds a theme's files beside the program or in the built-in resources, and styles widgets from
 * sheets named after their object names. Overloads without a theme argument use the one given to
 * setTheme(). The lookups note in m_blFound whether the requested theme itself had the file, and
 * themeFilePath() uses that to choose between disk and resources.
 */
#include "CQThemeMgr.h"

#include "CQWidgetEx.h"
#include "PlaceholderColour.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

CQThemeMgr::CQThemeMgr(QObject *parent)
    : QObject(parent)
{
    // The theme's style sheets colour the edits' text; their hints stay grey.
    PlaceholderColour::install();
}

CQThemeMgr::~CQThemeMgr() = default;

bool CQThemeMgr::applyStyleSheet(QWidget *lpWidget)
{
    return applyStyleSheet(lpWidget, m_szTheme);
}

bool CQThemeMgr::applyStyleSheet(QWidget *lpWidget, const QString &szTheme)
{
    if (szTheme.isEmpty() || !lpWidget)
        return false;
    const QString szName = lpWidget->objectName();
    if (szName.isEmpty())
        return false;
    // For theme dark and a widget named AppMenu this is dark/qss/AppMenu.qss, tried beside the
    // program first and then under :/ in the resources. The default theme is not tried here.
    const QString szRelative = QStringLiteral("%1/qss/%2.qss").arg(szTheme, szName);
    QFile file(QStringLiteral("%1/%2").arg(programDir(), szRelative));
    if (!file.open(QIODevice::ReadOnly)) {
        file.setFileName(QStringLiteral(":/%1").arg(szRelative));
        if (!file.open(QIODevice::ReadOnly))
            return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // The old sheets are cleared only once new text is in hand, so a missing or empty file leaves
    // the widget's look as it was.
    if (bytes.isEmpty())
        return false;
    clearStyleSheets(lpWidget);
    lpWidget->setStyleSheet(QString::fromUtf8(bytes));
    return true;
}

QString CQThemeMgr::resourcePath(const QString &szFile)
{
    return resourcePath(m_szTheme, szFile);
}

QString CQThemeMgr::resourcePath(const QString &szTheme, const QString &szFile)
{
    // Reset first, so that each return of the fallback reads as not found. The fallback path
    // itself is not tested and may name a file that does not exist.
    m_blFound = false;
    const QString szFallback = defaultResourcePath(szFile);
    if (szTheme.isEmpty() || szFile.isEmpty())
        return szFallback;
    const QString szPath = QStringLiteral(":/%1/%2").arg(szTheme, szFile);
    if (canOpen(szPath)) {
        m_blFound = true;
        return szPath;
    }
    return szFallback;
}

QString CQThemeMgr::defaultResourcePath(const QString &szFile) const
{
    return QStringLiteral(":/%1/%2").arg(m_szDefaultTheme, szFile);
}

QString CQThemeMgr::diskPath(const QString &szFile)
{
    return diskPath(m_szTheme, szFile);
}

QString CQThemeMgr::diskPath(const QString &szTheme, const QString &szFile)
{
    // Same steps and same flag as resourcePath(), but for files in the program's folder.
    m_blFound = false;
    const QString szFallback = defaultDiskPath(szFile);
    if (szTheme.isEmpty() || szFile.isEmpty())
        return szFallback;
    const QString szPath = QStringLiteral("%1/%2/%3").arg(programDir(), szTheme, szFile);
    if (canOpen(szPath)) {
        m_blFound = true;
        return szPath;
    }
    return szFallback;
}

QString CQThemeMgr::defaultDiskPath(const QString &szFile) const
{
    return QStringLiteral("%1/%2/%3").arg(programDir(), m_szDefaultTheme, szFile);
}

QString CQThemeMgr::themeFilePath(const QString &szFile)
{
    return themeFilePath(m_szTheme, szFile);
}

QString CQThemeMgr::themeFilePath(const QString &szTheme, const QString &szFile)
{
    const QString szDisk = diskPath(szTheme, szFile);
    // diskPath() returns a path even on a miss, so the flag must be read here, before
    // resourcePath() resets it. The order is the theme on disk, the theme in resources, then the
    // default theme in resources; the default theme's disk copy counts only when that theme is the
    // one asked for.
    if (m_blFound)
        return szDisk;
    return resourcePath(szTheme, szFile);
}

void CQThemeMgr::setTheme(const QString &szTheme)
{
    // Records the name and nothing more: widgets already styled keep their sheets until
    // applyStyleSheet() is called for them again.
    m_szTheme = szTheme;
}

QString CQThemeMgr::currentTheme() const
{
    return m_szTheme;
}

QString CQThemeMgr::defaultTheme() const
{
    return m_szDefaultTheme;
}

void CQThemeMgr::clearStyleSheets(QWidget *lpWidget)
{
    CQWidgetEx::clearStyleSheet(lpWidget, true);
}

QString CQThemeMgr::programDir()
{
    return QDir::fromNativeSeparators(QCoreApplication::applicationDirPath());
}

bool CQThemeMgr::canOpen(const QString &szPath)
{
    // Opening the file tests that it can be read, not just that it exists, and works alike for
    // disk and resource paths.
    QFile file(szPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    return true;
}
