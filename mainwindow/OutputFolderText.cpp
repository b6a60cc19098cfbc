#include "OutputFolderText.h"

#include "OperParamStore.h"
#include "ProductFolder.h"

#include <QDir>
#include <QLabel>

namespace OutputFolderText {

QString runFolder(const QString &szFolder)
{
    if (szFolder.isEmpty() || !operParamStore().autoCreateDir)
        return szFolder;
    return szFolder + QLatin1Char('/') + productFolderName();
}

QString shownText(const QString &szRunFolder)
{
    return QDir::toNativeSeparators(QDir(szRunFolder).absolutePath());
}

void showIn(QLabel *lpLabel, const QString &szText)
{
    lpLabel->setToolTip(szText);
    lpLabel->setText(lpLabel->fontMetrics().elidedText(szText, Qt::ElideRight, lpLabel->width() - 8));
}

} // namespace OutputFolderText
