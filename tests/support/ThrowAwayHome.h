#pragma once

#include <QTemporaryDir>

#include <memory>

// A home of the process's own: HOME and the XDG folders of the user's files
// point into a temporary folder, removed with this object, so that whatever
// builds the window or writes the data folder never touches the user's
// settings, web profile or desktop. A child started with the environment
// shares its parent's home, which the parent removes (a child killed on
// purpose could not).
class CThrowAwayHome
{
public:
    CThrowAwayHome();

private:
    std::unique_ptr<QTemporaryDir> m_home;
};
