#pragma once

class QWidget;

// Looks at the files of the data folder the program adds to (kept feedback,
// usage events) once the start-up is done, sets aside any that others could
// read (keepOnlyOwnAppendFile), and tells the user, over lpWindow, under what
// names they went; once, and nothing when none was.
void tellIfAppendFilesSetAside(QWidget *lpWindow);
