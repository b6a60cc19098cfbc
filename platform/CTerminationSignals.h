#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGHUP (a logout, a shutdown, a kill) into a Qt signal on
// the thread of this object, so that the program ends through its normal quit
// path. The handler only writes the signal's number into a pipe, whose other
// end the event loop watches. A hang-up that was ignored at start (nohup)
// stays ignored. One object at a time; it puts back the earlier actions when
// it goes.
class CTerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit CTerminationSignals(QObject *parent = nullptr);
    ~CTerminationSignals() override;

    bool isInstalled() const { return m_lpNotifier != nullptr; }

signals:
    void sigTerminationRequested(int nSignal);

private slots:
    void sltPipeReadable();

private:
    QSocketNotifier *m_lpNotifier = nullptr;
};
