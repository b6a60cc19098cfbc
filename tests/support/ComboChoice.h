#pragma once

class QComboBox;

namespace XInput {

// Chooses item nIndex of lpCombo as a user does, through the X server: a click
// opens its list; once the list is on screen, the pointer rests on the item
// until the list marks it (so the list follows the pointer), and a click there
// chooses it. Each step waits for what the last one brings about; false, with
// a warning naming the step, when that never comes.
bool chooseItem(QComboBox *lpCombo, int nIndex);

} // namespace XInput
