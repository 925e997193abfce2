// Calendar arithmetic of the proleptic Gregorian calendar (H. Hinnant's
// algorithms), shared by every layer that turns dates into day counts.
#pragma once

namespace base {

// Days since 1 January 1970 of a date, and the date of such a day count.
long long DaysFromCivil(long long year, unsigned month, unsigned day);
void CivilFromDays(long long days, int& year, int& month, int& day);
bool IsLeapYear(int year);
// Month 1-12.
int DaysInMonth(int year, int month);

}  // namespace base
