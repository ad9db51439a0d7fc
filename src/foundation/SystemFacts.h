#pragma once
// The few facts the foundation services ask of the system (version, folders,
// device capabilities, other running instances, the present time), each a
// replaceable function so that tests and the window system can answer them.
// The foundation context holds the program's; tests change their own.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/SystemTime.h"

// Indexes of the device capabilities that are asked (GetDeviceCaps).
enum DeviceCap : int32_t { HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14 };

struct SystemFacts {
  // GetVersion: major version in the lowest byte, minor in the second, a top
  // byte of 0xC0 on the Windows 95 family. Default: the platform's (QUELBO_WINVER).
  std::function<uint32_t()> version;
  // The folder of the program's executable as a Windows path: the program
  // folder that the installation puts it in.
  std::function<std::string()> executableFolder;
  // GetWindowsDirectoryA / GetSystemDirectoryA: fill the buffer from its start,
  // zero-terminated, and give the length; 0 or less on failure.
  std::function<int32_t(std::string& buffer)> windowsDirectory;
  std::function<int32_t(std::string& buffer)> systemDirectory;
  // GetDeviceCaps on a drawing context; a context the system rejects answers 0.
  std::function<int32_t(int64_t hdc, int32_t index)> deviceCaps;
  // Another process of this program is already running. The default takes the
  // window system's instance lock and holds it as long as these facts live.
  std::function<bool()> otherInstanceRunning;
  // The present time in coordinated universal time (GetSystemTime).
  std::function<SystemTime()> systemTime;
};

// The platform's answers; the executable's folder is the current folder now.
SystemFacts platformSystemFacts();
