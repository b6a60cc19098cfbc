#pragma once

// Makes local-time conversions read the system's time-zone file once. Without
// TZ, the C library looks at that file again on each conversion, and every file
// time shown as local time pays a file-system call for it (a few seconds per
// 100,000 listed files). Call once at start-up, before any thread starts; a TZ
// the user set is kept. No effect outside Linux.
void cacheLocalTimeZone();
