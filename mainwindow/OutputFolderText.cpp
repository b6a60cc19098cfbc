#include "OutputFolderText.h"

#include "CFileTable.h"
#include "OperParamStore.h"
#include "ProductFolder.h"

#include <QDir>
#include <QEvent>
#include <QLabel>

namespace OutputFolderText {

namespace {

// Cuts its label's text again after each change of the label's size.
class CWidthFollower : public QObject
{
public:
    explicit CWidthFollower(QLabel *lpLabel) : QObject(lpLabel), m_label(lpLabel) { lpLabel->installEventFilter(this); }

protected:
    bool eventFilter(QObject *lpWatched, QEvent *lpEvent) override
    {
        if (lpWatched == m_label && lpEvent->type() == QEvent::Resize)
            showIn(m_label, m_label->toolTip());
        return false;
    }

private:
    QLabel *m_label;
};

} // namespace

QString runFolder(const QString &szFolder)
{
    if (szFolder.isEmpty() || !operParamStore().autoCreateDir)
        return szFolder;
    // The sub-folder a run would really use now: where the name is someone
    // else's folder or a link, the numbered one of the user's own.
    CJobSettings stSettings;
    stSettings.autoCreateDir = true;
    stSettings.productFolder = productFolderName();
    return stSettings.foreseenOutputFolder(szFolder);
}

QString shownText(const QString &szRunFolder)
{
    return QDir::toNativeSeparators(QDir(szRunFolder).absolutePath());
}

void showIn(QLabel *lpLabel, const QString &szText)
{
    lpLabel->setToolTip(szText);
    // Within the padding of the label's style sheet too, once it is applied.
    const int nRoom = qMin(lpLabel->width() - 8, lpLabel->contentsRect().width());
    // Cut in the middle: folders told apart by their last part (a numbered
    // product sub-folder) stay apart.
    lpLabel->setText(lpLabel->fontMetrics().elidedText(szText, Qt::ElideMiddle, nRoom));
}

void followWidth(QLabel *lpLabel)
{
    new CWidthFollower(lpLabel);
}

} // namespace OutputFolderText
