#pragma once

#include <QMap>
#include <QString>

// Posts the feedback page's fields as a form to the upload address through the
// program's HTTP client; true when the service answered 2xx. Blocks for at
// most a few seconds.
bool postFeedback(const QString &strAddress, const QMap<QString, QString> &stFields);
