// Two names taken for one or told apart: every place that compares names
// without case folds them one way, as the Unicode case folding does, in every
// script; the engine alone knows a sample by its exact name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "features/samplepool/SampleCatalogue.h"
#include "features/samplepool/SampleImport.h"
#include "platform/audioengine/song/SongModel.h"
#include "platform/files/Files.h"
#include "platform/text/Text.h"
#include "support/TempDir.h"

namespace {

namespace files = plat::files;
namespace text = plat::text;

struct Names {
  const char* what;
  std::string a, b;
  bool sameWithoutCase;
};
const Names kNames[] = {
    {"Cyrillic", "\u0431\u0430\u0441 \u043B\u0438\u043D\u0438\u044F.wav",
     "\u0411\u0410\u0421 \u041B\u0418\u041D\u0418\u042F.wav", true},
    {"Greek with its accent", "\u03BC\u03C0\u03AC\u03C3\u03BF.wav", "\u039C\u03A0\u0386\u03A3\u039F.wav", true},
    {"Greek with a final sigma", "\u03AE\u03C7\u03BF\u03C2.wav", "\u0389\u03A7\u039F\u03A3.wav", true},
    {"Vietnamese", "gi\u1ECDng \u1ED5n.wav", "GI\u1ECCNG \u1ED4N.wav", true},
    {"Armenian", "\u0565\u0580\u0563.wav", "\u0535\u0550\u0533.wav", true},
    {"Georgian in Mtavruli", "\u10E1\u10D8\u10DB\u10E6\u10D4\u10E0\u10D0.wav",
     "\u1CA1\u1C98\u1C9B\u1CA6\u1C94\u1CA0\u1C90.wav", true},
    {"Cherokee", "\u13E3\u13B3\u13A9.wav", "\uABB3\uAB83\uAB79.wav", true},
    {"German sharp s", "stra\u00DFe.wav", "STRASSE.wav", true},
    {"German capital sharp s", "STRA\u1E9EE.wav", "stra\u00DFe.wav", true},
    {"Latin-1", "\u00E9t\u00E9.wav", "\u00C9T\u00C9.wav", true},
    {"ASCII", "Kick.wav", "kick.wav", true},
    // Turkish: the folding is the same for every language, so the dotted
    // capital I is an i with a dot above, not an i, and the dotless small i
    // is a letter of its own, not the small letter of I.
    {"Turkish dotted capital I", "\u0130stanbul.wav", "istanbul.wav", false},
    {"Turkish dotted capital I and i with a dot above", "\u0130stanbul.wav", "i\u0307stanbul.wav", true},
    {"Turkish dotless i", "\u0131\u015F\u0131k.wav", "I\u015EIK.wav", false},
    {"two words of one script", "\u0431\u0430\u0441.wav", "\u0432\u0430\u0441.wav", false},
    {"one name", "\u0431\u0430\u0441.wav", "\u0431\u0430\u0441.wav", true},
};

// A place where two names meet: whether it takes `b` for `a`.
struct Place {
  const char* what;
  std::function<bool(const std::string& a, const std::string& b)> takesForOne;
  bool exact = false;  // tells apart every two names that are not byte for byte the same
};

class NamesWithoutCase : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot_ = files::root();
    files::setRoot(dir_.path());
    std::filesystem::create_directories(dir_.path() / "c" / "Songs");
  }
  void TearDown() override { files::setRoot(savedRoot_); }
  // A file of the person's in C:\Songs\, the only one of its name.
  std::string fileThere(const std::string& name) {
    std::filesystem::remove_all(dir_.path() / "c" / "Songs");
    std::filesystem::create_directories(dir_.path() / "c" / "Songs");
    std::ofstream(dir_.path() / "c" / "Songs" / name) << "sound";
    files::noteChanged(dir_.path() / "c" / "Songs");
    return "C:\\Songs\\" + name;
  }
  testsupport::TempDir dir_;
  std::filesystem::path savedRoot_;
};

TEST_F(NamesWithoutCase, EveryPlaceFoldsNamesOneWayAndTheEngineKnowsExactNames) {
  const std::vector<Place> places = {
      {"the text compare", [](const auto& a, const auto& b) { return text::equalsNoCase(a, b); }},
      {"the sort", [](const auto& a, const auto& b) { return text::compareNoCase(a, b) == 0; }},
      {"a save or an open finding a file there",
       [this](const auto& a, const auto& b) {
         fileThere(a);
         return files::fileExists("C:\\Songs\\" + b) && files::toHost("C:\\Songs\\" + b).filename() == a;
       }},
      {"a drop finding the file imported before",
       [this](const auto& a, const auto& b) { return sampleimport::namesOneFile(fileThere(a), "C:\\Songs\\" + b); }},
      {"a drop of two paths",
       [](const auto& a, const auto& b) {
         return sampleimport::cutDroppedPaths("C:\\Songs\\" + a + " C:\\Songs\\" + b).size() == 1;
       }},
      {"a file dialog's filter", [](const auto& a, const auto& b) { return files::matchesWildcard(a, b); }},
      {"the pool's names",
       [](const auto& a, const auto& b) {
         SampleNameIndex index;
         return index.add(RecordText(a), 1) && index.find(b) == 1 && !index.add(RecordText(b), 2);
       }},
      {"the engine's clips",
       [](const auto& a, const auto& b) {
         plat::audioengine::SongModel model;
         plat::audioengine::Clip clip;
         clip.sound.name = a;
         clip.sound.file = "C:\\Songs\\" + a;
         return model.addClip(clip) != 0 && model.replaceSampleName(b, "renamed");
       },
       true},
  };
  for (const Place& place : places)
    for (const Names& n : kNames) {
      SCOPED_TRACE(std::string(place.what) + ": " + n.what);
      const bool expected = place.exact ? n.a == n.b : n.sameWithoutCase;
      EXPECT_EQ(place.takesForOne(n.a, n.b), expected) << n.a << " and " << n.b;
      EXPECT_EQ(place.takesForOne(n.b, n.a), expected) << n.b << " and " << n.a;
    }
}

}  // namespace
