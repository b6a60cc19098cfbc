#pragma once

#include <QObject>

// The application menu of the main window's title bar.
class CBLLAppMenu : public QObject
{
    Q_OBJECT

public:
    explicit CBLLAppMenu(QObject *parent = nullptr);

public slots:
    void sltAppMenu();

signals:
    void sigCommonSetting();
};
