#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class CQDlgWebViewTARV;

// Base of the bridges a page shown in a CQDlgWebViewTARV talks to: it names
// the address, the title and the channel name, and offers the page its slots.
// The slots act only while the dialog shows a page it may show (its home's
// origin), so a page reached any other way cannot use them.
class CQJSBase : public QObject
{
    Q_OBJECT

public:
    explicit CQJSBase(QObject *parent = nullptr);
    ~CQJSBase() override;

    virtual QString url() = 0;
    virtual QString title() = 0;
    virtual QString channelObjectName();
    virtual bool showTitleBar();
    // The hosting dialog; the bridge may outlive it.
    virtual void attach(CQDlgWebViewTARV *lpDialog);

    CQDlgWebViewTARV *dialog() const;

signals:
    void sigClientCallInstallJS(QString szStatus);

public slots:
    void sltWebClose(int nResult);
    void sltWebClick(QString szWebJson);
    QString sltGetSystemInfo();
    void sltClientCallInstallJS(QString szJSCode);

protected:
    // Whether the dialog is there and shows a page of its home's origin.
    bool pageAllowed() const;

private:
    QPointer<CQDlgWebViewTARV> m_lpDialog;
};
