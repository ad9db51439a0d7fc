/*
 * Checks the guess whether a machine may have a sound device, made from files and environment
 * variables alone. Each case is turned into a Machine whose folders lie below a fresh temporary
 * one and whose environment is a map, so the real machine has no say in the answer. A single sign,
 * be it a playback device, a server socket, a configuration file or a variable, is enough for a
 * yes.
 */
#include "platform/sounddevice/SoundDevice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

using plat::sounddevice::Machine;
using plat::sounddevice::mayHaveDevice;

struct Case {
  const char* name;
  // Written empty before the question is asked, so a case rests on which files exist and not on
  // what they hold.
  std::vector<std::string> files;  // below the fake machine's root
  std::map<std::string, std::string> env;
  // When false, Machine::runtime stays unset even if the case writes files below "user"; such a
  // socket must then not count.
  bool userRuntime;  // the user has a runtime folder
  bool expected;
};

// A machine of folders below a temporary one: dev, run, user (the user's
// runtime folder), home and etc.
Machine fakeMachine(const testsupport::TempDir& root, const Case& c) {
  Machine m;
  m.dev = root.path() / "dev";
  m.run = root.path() / "run";
  if (c.userRuntime) m.runtime = root.path() / "user";
  m.home = root.path() / "home";
  m.etc = root.path() / "etc";
  const std::map<std::string, std::string>& env = c.env;
  // The lambda refers to the map inside the Case, so the Machine must not outlive it. An unset
  // variable gives a null pointer and one set empty gives "", and the cases expect no device for
  // either.
  m.env = [&env](const char* name) -> const char* {
    const auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  return m;
}

TEST(SoundDevice, MayHaveDeviceOnlyWhereOneCanCome) {
  const Case cases[] = {
      {"nothing at all", {}, {}, true, false},
      {"a machine's usual devices, no sound card", {"dev/null", "dev/tty0", "dev/shm/x"}, {}, true, false},
      {"a sound card's controls without playback",
       {"dev/snd/controlC0", "dev/snd/timer", "dev/snd/seq"},
       {},
       true,
       false},
      {"a sound card's playback device", {"dev/snd/controlC0", "dev/snd/pcmC0D0p"}, {}, true, true},
      {"the old sound system's device", {"dev/dsp"}, {}, true, true},
      {"a user's sound server", {"user/pulse/native"}, {}, true, true},
      {"a user's media server", {"user/pipewire-0"}, {}, true, true},
      {"a server socket without the user's runtime folder", {"user/pulse/native"}, {}, false, false},
      {"the system's sound server", {"run/pulse/native"}, {}, false, true},
      {"an empty server folder", {"user/pulse/cookie"}, {}, true, false},
      {"the user's sound configuration", {"home/.asoundrc"}, {}, true, true},
      {"the user's sound configuration, newer place", {"home/.config/alsa/asoundrc"}, {}, true, true},
      {"the system's sound configuration", {"etc/asound.conf"}, {}, true, true},
      {"a driver named", {}, {{"SDL_AUDIODRIVER", "disk"}}, true, true},
      {"a device named", {}, {{"AUDIODEV", "hw:1"}}, true, true},
      {"a server named", {}, {{"PULSE_SERVER", "tcp:host"}}, true, true},
      {"a media server named", {}, {{"PIPEWIRE_REMOTE", "pipewire-1"}}, true, true},
      {"a variable set empty names nothing", {}, {{"SDL_AUDIODRIVER", ""}}, true, false},
      {"unrelated variables", {}, {{"DISPLAY", ":0"}, {"HOME", "/root"}}, true, false},
  };
  for (const Case& c : cases) {
    // A new folder per case keeps the files of one case out of the next.
    testsupport::TempDir root;
    for (const std::string& file : c.files) root.write(file, "");
    EXPECT_EQ(mayHaveDevice(fakeMachine(root, c)), c.expected) << c.name;
  }
}

TEST(SoundDevice, MissingFoldersMeanNoDevice) {
  // Here env holds no function at all, so it has to be tested before it is called; further down it
  // is set but knows no variable.
  Machine m;  // no folder known, no environment
  EXPECT_FALSE(mayHaveDevice(m));
  m.dev = "/nonexistent/dev";
  m.runtime = "/nonexistent/user";
  m.env = [](const char*) -> const char* { return nullptr; };
  EXPECT_FALSE(mayHaveDevice(m));
}

}  // namespace
