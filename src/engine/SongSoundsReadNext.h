#pragma once
// While a mix being opened shows its song (its name and tempo, the
// features' settings from it), the open reads the song's sounds itself
// right after, under its own window: no feature reads them before it.
namespace songsounds {

inline bool& readNext() {
  static bool pending = false;
  return pending;
}

}  // namespace songsounds
