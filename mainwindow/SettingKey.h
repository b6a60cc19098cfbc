#pragma once

#include <QSettings>
#include <QString>
#include <QVariantMap>
#include <functional>

// One entry of the settings file: how its value is written from the window and
// the records (into the keys the file will hold), and how it is restored (each
// restore checks what it reads).
struct CSettingKey
{
    QString key;
    std::function<void(QVariantMap &)> store;
    std::function<void(const QSettings &)> restore;
};
