#pragma once

#include <QObject>

class CQAdvMgr;
class Ui_CFramelessWindow;

// The main window's bottom bar: version text, the three buttons and the advert strip.
class CFrameLessBottom : public QObject
{
    Q_OBJECT

public:
    explicit CFrameLessBottom(QObject *parent = nullptr);

    // Keeps the form; until then the slots do nothing.
    void setup(Ui_CFramelessWindow *lpUi);
    // Covers the advert area, then starts loading the advert page.
    bool showAdvert();
    CQAdvMgr *advMgr() const { return m_lpAdvMgr; }

signals:
    // A button's page has no address configured.
    void sigNoAddress();

public slots:
    void sltOfficeWeb();
    void sltOnlineKeFu();
    void sltAppUpdate();

private:
    Ui_CFramelessWindow *m_lpUi = nullptr;
    CQAdvMgr *m_lpAdvMgr;
};
