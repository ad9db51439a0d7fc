#pragma once
// Calendar times as the system keeps them (SYSTEMTIME), their FILETIME form
// (100-ns ticks since 1601-01-01) and the present time (the system facts
// hand it on, so tests can replace it).
#include <cstdint>

struct SystemTime {
  int32_t wYear = 1601;
  int32_t wMonth = 1;
  int32_t wDayOfWeek = 1;  // 0 = Sunday; derived, never read when converting
  int32_t wDay = 1;
  int32_t wHour = 0;
  int32_t wMinute = 0;
  int32_t wSecond = 0;
  int32_t wMilliseconds = 0;
};

// False for fields outside their ranges (month 13, 31 February, a year before 1601).
bool SystemTimeToFileTime(const SystemTime& time, int64_t& fileTime);
// False for a negative tick count.
bool FileTimeToSystemTime(int64_t fileTime, SystemTime& time);

// The present time in coordinated universal time (GetSystemTime), from the host's clock.
SystemTime GetSystemTime();
