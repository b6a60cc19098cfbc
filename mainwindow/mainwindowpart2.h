#pragma once

#include <QObject>

// Live checks of the main window's base-name rule fields.
class mainwindowpart2 : public QObject
{
    Q_OBJECT

public:
    explicit mainwindowpart2(QObject *parent = nullptr);
};
