#pragma once

#include <QtGlobal>

// Limits of the spreadsheet formats and of what we agree to inflate.
namespace XlsxLimits {
constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;
constexpr int kMaxCellChars = 32767;
constexpr int kMaxXlsRows = 65536;
constexpr int kMaxXlsCols = 256;
// The .xls reader holds the whole file in memory.
constexpr qint64 kMaxXlsBytes = 512ll << 20;
// An entry may inflate to this much whatever its ratio...
constexpr qint64 kFreeInflateBytes = 64ll << 20;
// ...and beyond that only up to this ratio to its compressed size...
constexpr qint64 kMaxInflateRatio = 200;
// ...and never past this, so the reader can always hold what an entry gives:
// no string past 2^29 characters, and at most one cell per 11 bytes
// ("<c><v/></c>"), far below what one cell list can hold. A sheet of the
// format's million rows with a few columns of shared names stays well within.
constexpr qint64 kMaxInflateBytes = 512ll << 20;
// What one read book may keep in memory: its shared texts and the cells and
// texts of the sheets read. A book of the format's million rows with a few
// columns of names fits; a crafted one stops here whatever it packs.
constexpr qint64 kMaxStoredBytes = 160ll << 20;
} // namespace XlsxLimits
