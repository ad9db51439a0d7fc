#include "platform/analogsynth/AnalogSynth.h"

namespace plat::analogsynth {
namespace {

struct State {
  bool playing = false;
  int32_t stepPos = 0;
  bool recording = false;
  int32_t recordLength = 0;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void fnStop() {
  state().playing = false;
  state().recording = false;
}

int32_t fnGetStepPos() { return state().playing ? state().stepPos : 0; }

int32_t fnGetRecordLength() { return state().recording ? state().recordLength : 0; }

void fnCleanup() { state() = State{}; }

void startPlayback(int32_t stepPos) {
  state().playing = true;
  state().stepPos = stepPos;
}

void startRecording(int32_t recordedLength) {
  state().recording = true;
  state().recordLength = recordedLength;
}

bool isPlaying() { return state().playing; }

bool isRecording() { return state().recording; }

void reset() { state() = State{}; }

}  // namespace plat::analogsynth
