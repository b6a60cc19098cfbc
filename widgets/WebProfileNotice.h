#pragma once

class QWidget;

// Tells the user, over lpWindow, under what name the web pages' folder was set aside
// because other users could reach it (QUIWebEngineView::takeSetAsideProfile),
// once; nothing when it was not.
void tellIfWebProfileSetAside(QWidget *lpWindow);
