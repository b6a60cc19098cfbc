#pragma once

#include "RuleCodes.h"

#include <QTest>

// The business type of the current test row, whose int column szColumn holds
// it the way the settings file does: None for a number outside 1..7.
inline EmBusinessType fetchBusinessType(const char *szColumn = "type")
{
    return businessTypeOf(*static_cast<const int *>(QTest::qData(szColumn, qMetaTypeId<int>())));
}
