#pragma once
// Watching the message loop from outside its passes: told of the input
// script's commands once they are done, and of the start of every pass.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace plat::gui {

class WindowSystem;

// Told of the input script's commands (numbered from 1) once they are
// carried out and the program has passed its loop over them: before the next
// command starts, or after the last. Answers false to hear of them again
// later (the program is in the middle of something). One at a time; empty
// for none: the steps are then kept until one is set.
using StepsObserver = std::function<bool(int firstStep, int lastStep)>;
void setStepsObserver(StepsObserver observer);
bool stepsDone(int firstStep, int lastStep);
// The current script's commands carried out and not yet told, told now.
void tellScriptSteps(WindowSystem& ws);

// What a person reached since the last step was told (a window shown, a
// menu's entry chosen, an element's command), for the step log that shows
// where a walk through the program went: kept only while keepReached is on,
// each once, in the order first reached. The note's text is its parts joined,
// and joined only while it is kept: a run without the log builds none.
void keepReached(bool on);
void noteReached(std::initializer_list<std::string_view> parts);
std::vector<std::string> takeReached();

// Called at the start of every pass of the message loop, modal loops and
// nested passes included.
void setPassObserver(std::function<void()> observer);
// The passes of the message loop running now, one inside another.
int passDepth();
// When the last pass of the message loop began (any depth), in real
// microseconds (plat::clock::realMicros); 0 before the first. What the
// screen shows was last brought up to date then.
uint64_t passStartedAtMicros();
// When the loop last began to handle a person's press, key, wheel turn or drop, in real
// microseconds; 0 before the first.
uint64_t inputHandledAtMicros();

}  // namespace plat::gui
