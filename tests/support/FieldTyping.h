#pragma once

#include <QString>

class QLineEdit;

namespace XInput {

// Types szText into lpEdit as a user does, through the X server: a click, the
// field's focus awaited, the keys, then the field awaited until it shows what
// it held with szText after it. False, with a warning naming the step, when a
// step fails or what it waits for never comes.
bool typeInto(QLineEdit *lpEdit, const QString &szText);

} // namespace XInput
