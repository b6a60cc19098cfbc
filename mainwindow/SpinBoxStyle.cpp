/*
 * Picks the theme style sheet that matches a spin box's value and reads style sheets through the
 * theme manager. The bounds come from dynamic properties first, so they can be narrower or wider
 * than the widget's own range.
 */
#include "SpinBoxStyle.h"

#include "CQFileRead.h"
#include "CQThemeMgr.h"

#include <QSpinBox>
#include <QVariant>

QString spinBoxStyleFile(int nValue, int nMin, int nMax)
{
    const bool blAtMin = nValue == nMin;
    const bool blAtMax = nValue == nMax;
    // Tested first because with equal bounds, such as 1 to 1, both single-bound tests below would
    // also hold.
    if (blAtMin && blAtMax)
        return QStringLiteral("qss/QSpinBox.qss");
    if (blAtMax)
        return QStringLiteral("qss/QSpinBoxMax.qss");
    if (blAtMin)
        return QStringLiteral("qss/QSpinbox_min.qss");
    return QStringLiteral("qss/QSpinBoxUnMinUnMax.qss");
}

namespace {
int propertyOr(const QSpinBox &stSpinBox, const char *szName, int nFallback)
{
    bool blOk = false;
    // An unset property is an invalid QVariant, for which toInt() clears blOk and the fallback is
    // used.
    const int nValue = stSpinBox.property(szName).toInt(&blOk);
    return blOk ? nValue : nFallback;
}
}

int spinBoxLogicalMin(const QSpinBox &stSpinBox)
{
    return propertyOr(stSpinBox, "min", stSpinBox.minimum());
}

int spinBoxLogicalMax(const QSpinBox &stSpinBox)
{
    return propertyOr(stSpinBox, "max", stSpinBox.maximum());
}

QString themeStyleSheet(const QString &szFile)
{
    CQThemeMgr *lpTheme = CQThemeMgr::instance();
    return lpTheme ? CQFileRead::readFile(lpTheme->themeFilePath(szFile)) : QString();
}
