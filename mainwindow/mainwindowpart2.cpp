#include "mainwindowpart2.h"

mainwindowpart2::mainwindowpart2(QObject *parent)
    : QObject(parent)
{
}
