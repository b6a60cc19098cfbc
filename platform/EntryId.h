#pragma once

#include <QtGlobal>

// Which entry a path led to at one moment: its device and inode, and its
// creation time where the file system keeps one, since a freed inode number
// is soon given to the next new entry. Two paths lead to the same entry
// exactly when all are equal; a null id stands for none.
struct CEntryId
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 birthNs = 0; // nanoseconds since 1970, 0 when not kept

    bool isNull() const { return inode == 0 && device == 0; }
    bool operator==(const CEntryId &st) const
    {
        return device == st.device && inode == st.inode && birthNs == st.birthNs;
    }
    bool operator!=(const CEntryId &st) const { return !(*this == st); }
};
