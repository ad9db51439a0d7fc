#pragma once
// The nineteen words through which the engine reports events. They live at
// fixed addresses for the whole run (the engine keeps the addresses handed to
// it at start); the engine sets a word when something happens and the main
// loop acts on it and clears it.
#include <atomic>
#include <cstdint>

struct EngineFlagWords {
  using Word = std::atomic<int32_t>;

  Word SceneClipHyper{0};
  Word SceneClipBass{0};
  Word SceneClipGroove{0};
  Word NewBar{0};
  Word NewTrack{0};
  Word Scroll1{0};
  Word Scroll2{0};
  Word ArchiveMouse1{0};
  Word ArchiveMouse2{0};
  Word ArchiveSample{0};
  Word ArrangerMouse1{0};
  Word ArrangerMouse2{0};
  Word ArrangerMouse3{0};
  Word QuickTip{0};
  Word ShownNumber{0};
  Word DragStart{0};
  Word Drop{0};
  Word ClipClicked{0};
  Word ArchiveMenu{0};

  // Reads a word and clears it in one step: a separate read and clear would
  // lose an event the engine raised between the two.
  static int32_t take(Word& word) { return word.exchange(0); }
  // Reads without clearing (the words the engine clears itself).
  static int32_t peek(const Word& word) { return word.load(); }
};
