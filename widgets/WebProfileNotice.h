#pragma once

class QWidget;

// Tells the user, over lpWindow, what became of the web pages' folder when
// other users could reach it (QUIWebEngineView::takeSetAsideProfile and
// takeStuckProfile): under what name it was set aside, or that it could not
// be and the pages keep nothing on disk; once, and nothing when neither.
void tellIfWebProfileNotOwn(QWidget *lpWindow);
