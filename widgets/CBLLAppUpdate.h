#pragma once

#include <QString>

// Compares the installed version with the newest one the service offers.
class CBLLAppUpdate
{
public:
    // False only when the server offers a greater version than the installed one.
    bool isLatestVersion() const;

};
