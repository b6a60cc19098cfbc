#pragma once

class QDateTimeEdit;

// Lets digits typed into a date-time editor take effect: a click into a section
// selects the whole section, as any date-time picker does, so that the digits
// typed next replace it. Left alone, the click puts a bare cursor inside a full
// section (the year's four digits), where every typed digit is refused.
void selectSectionOnClick(QDateTimeEdit *lpEdit);
