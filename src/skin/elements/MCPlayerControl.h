#pragma once
// The player control: no picture and no mouse of its own. It binds up to nine
// button elements of a scene into one transport group (record, to the start,
// rewind, play, stop, wind, to the end, loop, pause) and keeps their states
// consistent: when a member reports a push, the group pushes the members that
// have to follow it. Every command of a group leaves through its members. The
// members are named by the group's specials and must stand before the group
// in the skin.
#include <array>
#include <cstdint>
#include <string>

#include "skin/elements/GroupElementBase.h"

class MCPlayerControl : public GroupElementBase {
 public:
  // The member slots, in the order of their specials.
  enum Slot : int32_t {
    Record = 1,
    FirstPosition = 2,
    Rewind = 3,
    Play = 4,
    Stop = 5,
    Forward = 6,
    LastPosition = 7,
    Loop = 8,
    Pause = 9,
  };
  static constexpr int32_t kSlots = 9;
  // How deep member pushes may nest. A legitimate cascade is at most a few
  // pushes deep; members whose modes make the rules push in a circle stop
  // here instead of overflowing the stack.
  static constexpr int32_t kMaxCascadeDepth = 16;

  // The special that names the member of a slot ("" outside 1 to 9).
  static const char* slotSpecial(int32_t slot);

  void CreateElement(const ElementCreateArgs& args) override;
  void Memberpushed(int32_t mindex, bool loud = true) override;
  int32_t StartMe(int32_t time) override;
  int32_t StopMe() override;
  void PlayMe() override;
  void ResetMe() override;
  void UnloadAll() override;

  // The member bound to a slot, or nullptr when the slot is empty.
  ElementControl* member(int32_t slot) const;
  bool isBound(int32_t slot) const;
  int32_t startTime() const { return startTime_; }

 private:
  bool isActive(int32_t slot) const;
  bool isPassive(int32_t slot) const;
  void push(int32_t slot);
  void startPlay();

  std::array<ElementControl*, kSlots + 1> members_{};  // slot 0 stays empty
  std::array<bool, kSlots + 1> bound_{};
  int32_t startTime_ = 0;
  int32_t depth_ = 0;
  bool stopping_ = false;
};
