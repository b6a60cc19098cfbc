#pragma once

#include <QProcess>

// A helper program of a test that ends with the test's process, also when that
// is killed or crashes (CTest's time limit, a check that aborts), so that no
// server or window manager is left running behind it.
class CTestChildProcess : public QProcess
{
public:
    CTestChildProcess();

protected:
    void setupChildProcess() override;

private:
    qint64 m_nParent;
};
