#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// The style sheets name a Windows font; these map it to a CJK font that the
// system ships, so Chinese texts render. Call once after the application object.
QStringList windowsFontFamilies();
QString cjkFallbackFamily();
void installFontSubstitutions();

// Loads "app_zh_CN.qm", "qt_zh_CN.qm" and "widgets.qm" from szDir (default: the
// "translations" folder beside the program) into translators owned by lpApp.
// Returns how many were loaded; a missing file is skipped.
int installTranslators(QCoreApplication *lpApp, const QString &szDir = QString());
