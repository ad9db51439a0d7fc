/*
 * Converts between calendar fields and a 64-bit count of 100-ns ticks since 1601, and reads the
 * host's clock. Both directions go through a day number counted from 1970, shifted by kDaysTo1970,
 * with the time of day handled apart as milliseconds. The clock reading takes the second
 * direction: milliseconds since 1970 become ticks, then fields.
 */
#include "foundation/SystemTime.h"

#include <chrono>

namespace {

constexpr int64_t kTicksPerMs = 10'000;
constexpr int64_t kTicksPerDay = 86'400'000 * kTicksPerMs;
// Days from 1601-01-01 to 1970-01-01.
constexpr int64_t kDaysTo1970 = 134'774;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  // The counted year starts in March, so a leap day falls at its end and shifts no later month: 1
  // March gives doy 0, 1 January 306.
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int32_t& year, int32_t& month, int32_t& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Taking out the leap days first keeps the last day of an era in its year: doe 146096 gives
  // 145999 / 365 = 399, not 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int32_t>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

bool isLeap(int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int32_t daysInMonth(int32_t y, int32_t m) {
  static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month indexes the table, so it must already be known to lie in 1 to 12.
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

SystemTime realSystemTime() {
  using namespace std::chrono;
  const int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  SystemTime t;
  FileTimeToSystemTime((ms + kDaysTo1970 * 86'400'000) * kTicksPerMs, t);
  return t;
}

}  // namespace

bool SystemTimeToFileTime(const SystemTime& t, int64_t& fileTime) {
  if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12) return false;
  if (t.wDay < 1 || t.wDay > daysInMonth(t.wYear, t.wMonth)) return false;
  if (t.wHour < 0 || t.wHour > 23 || t.wMinute < 0 || t.wMinute > 59 || t.wSecond < 0 || t.wSecond > 59 ||
      t.wMilliseconds < 0 || t.wMilliseconds > 999) {
    return false;
  }
  const int64_t days = daysFromCivil(t.wYear, t.wMonth, t.wDay) + kDaysTo1970;
  const int64_t ms = ((int64_t{t.wHour} * 60 + t.wMinute) * 60 + t.wSecond) * 1000 + t.wMilliseconds;
  fileTime = days * kTicksPerDay + ms * kTicksPerMs;
  return true;
}

bool FileTimeToSystemTime(int64_t fileTime, SystemTime& t) {
  if (fileTime < 0) return false;
  const int64_t days = fileTime / kTicksPerDay;
  // Ticks below a whole millisecond are dropped.
  int64_t ms = (fileTime % kTicksPerDay) / kTicksPerMs;
  civilFromDays(days - kDaysTo1970, t.wYear, t.wMonth, t.wDay);
  // Day 0 gives 1 (Monday); 1970-01-01, day 134774, gives 4 (Thursday).
  t.wDayOfWeek = static_cast<int32_t>((days + 1) % 7);  // 1601-01-01 was a Monday
  t.wMilliseconds = static_cast<int32_t>(ms % 1000);
  ms /= 1000;
  t.wSecond = static_cast<int32_t>(ms % 60);
  ms /= 60;
  t.wMinute = static_cast<int32_t>(ms % 60);
  t.wHour = static_cast<int32_t>(ms / 60);
  return true;
}

SystemTime GetSystemTime() { return realSystemTime(); }
