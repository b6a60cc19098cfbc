#pragma once

#include <QObject>

class QUIWebEngineView;

// Drives the advert strip of the main window's bottom area. Reports the end of
// each load with sigAdvFinished; with adverts off or no address it reports
// false at once.
class CQAdvMgr : public QObject
{
    Q_OBJECT

public:
    explicit CQAdvMgr(QObject *parent = nullptr);

    // Starts loading the advert page into lpView; false when there is none to load.
    bool initAdvView(QUIWebEngineView *lpView);

signals:
    void sigAdvFinished(bool isOK);
};
