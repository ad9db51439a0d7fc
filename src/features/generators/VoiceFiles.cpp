// The voice generator's files: speech text files through the main scene's
// file dialogs, the settings kept between runs, and the speech rendered into
// a new pool sample.
#include "engine/ProgramServices.h"
#include "skin/scenes/FeatureViews.h"
#include "control/ArrangerController.h"
#include "control/NameQuestion.h"
#include "features/generators/SpeechTextFile.h"
#include "features/generators/qB_VoiceGenerator.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "foundation/MCPersistanceMaster2.h"
#include "foundation/WorkInSteps.h"
#include "platform/files/Files.h"
#include "platform/files/WholeRead.h"
#include "platform/files/SoundFrames.h"
#include "platform/files/WorkingFiles.h"
#include "platform/gui/Gui.h"
#include "platform/media/WaveEmbed.h"
#include "platform/soundfile/SoundFile.h"
#include "platform/text/Text.h"
#include "platform/xvoice/SpeechControl.h"
#include "skin/engine/SkinEngineFacade.h"

namespace {

namespace text = plat::text;
using skin::Variant;

constexpr std::size_t kVoiceDisplay = 4;
constexpr int32_t kVoiceSettingsGroup = 2;

// A file the conversion really wrote: a wave file of the program's form with sound in it.
bool isWrittenWave(const std::string& path) {
  plat::soundfile::WaveHeader header;
  return plat::soundfile::readWaveHeader(path, header) == plat::soundfile::Access::Read &&
         plat::soundfile::isProgramForm(header) && header.frames() > 0;
}

}  // namespace

// ---------------------------------------------------------------- speech text files

void qB_VoiceGenerator::openTextDialog(int32_t dialog) {
  if (isSpeaking) StopRobotVoice();  // 1
  // A dialog the skin lacks opens nothing.
  if (dialog <= 0) return;
  AppState& s = app_.state;
  guarded([&] { s.FileDialogTitle = facade().GetKonstante(facade().GetElemetSpecial(dialog, "TITEL")); });  // 2
  guarded([&] {                                                                                             // 3
    facade().UniversalBefehl("UB_UniDialogBefehl", {Variant(dialog), Variant("SETdefDIRECTORY"), Variant(s.MixFolder)});
  });
  s.FileDialogPending = true;          // 4
  universal("UB_ShowDialog", dialog);  // 5
  waitCursor();                        // 6
  s.OpenFileDialog = dialog;
}

void qB_VoiceGenerator::SaveRobotVoiceFile() {
  const auto* arranger = app_.features.published<ArrangerController>();
  openTextDialog(arranger != nullptr ? arranger->UNIDLG_SAVETEXT_I : 0);
}

void qB_VoiceGenerator::LoadRobotVoiceFile() {
  const auto* arranger = app_.features.published<ArrangerController>();
  openTextDialog(arranger != nullptr ? arranger->UNIDLG_LOADTEXT_I : 0);
}

void qB_VoiceGenerator::showDisplayName(const std::string& path) {
  const std::string file = guardedOr(std::string(), [&] { return foundation().toolBox2.FindFile(path); });
  const std::string name = file.size() >= 4 ? file.substr(0, file.size() - 4) : std::string();
  app_.state.DisplayTexts[kVoiceDisplay].NameText = name;
  const int32_t element = app_.features.view<skin::scenes::ArrangerController>().DISPLAY_NAME_I;
  guarded([&] {
    facade().SetText(element, name, "", "");
    facade().RefreshElement(element);
  });
}

void qB_VoiceGenerator::SaveSpeachToFile(const std::string& path) {
  const SpeechSettings settings{speedScroll, tuneScroll, volScroll, voiceSpeach, speachText};
  // 2 to 4 first: the scene names the file only once it is whole; a failed save is told.
  if (!plat::files::writeAll(path, writeSpeechTextFile(settings))) {
    guarded([&] { foundation().toolBox.FileMessage("M_WRITE_FAILED", path); });
    return;
  }
  showDisplayName(path);  // 1
}

void qB_VoiceGenerator::LoadSpeachFromFile(const std::string& path, bool apply) {
  if (apply && plat::files::fileExists(path)) {
    std::string bytes;  // 2
    // A file that cannot be read, is cut short or is no text (a sound taken
    // for one, read no further than a text's length) leaves the scene as it
    // was, its name too: the name shows only with the text it names.
    const plat::files::WholeRead got = plat::files::readWithin(path, kMostSpeechFileBytes, bytes);
    const std::optional<SpeechSettings> s =
        got == plat::files::WholeRead::Read ? readSpeechTextFile(bytes) : std::nullopt;
    if (!s) {
      const char* why = got == plat::files::WholeRead::TooLarge     ? "M_SPEECH_TEXT_TOO_LONG"
                        : got == plat::files::WholeRead::Unreadable ? "M_FILE_UNREADABLE"
                                                                    : "M_NOT_A_SPEECH_TEXT";
      guarded([&] { foundation().toolBox.FileMessage(why, path); });
    } else {
      showDisplayName(path);                                 // 1
      SetScrollerToValue("ROBOT_SPEED_SCROLLER", s->speed);  // 3
      SetScrollerToValue("ROBOT_TUNE_SCROLLER", s->tune);
      SetScrollerToValue("ROBOT_VOLUME_SCROLLER", s->volume);
      UpdateScrollList("ROBOT_VOICELIST", s->voice);  // 4
      UpdateText(s->text);                            // 5
    }
  }
  SelectVoice();
  ReadVoiceRanges();
  ApplyVoiceSettings();
}

void qB_VoiceGenerator::GetVGPresetsGlobal() {
  MCPersistanceMaster2* store = app_.persistenceMaster;
  if (store == nullptr) return;
  const std::pair<const char*, std::string> values[] = {
      {"vgText", speachText},
      {"vgVoice", std::to_string(voiceSpeach)},
      {"vgSpeed", std::to_string(speedScroll)},
      {"vgTune", std::to_string(tuneScroll)},
      {"vgVol", std::to_string(volScroll)},
  };
  for (const auto& [key, value] : values)
    guarded([&, &key = key, &value = value] { store->SetPersistantValue(kVoiceSettingsGroup, key, value); });
}

void qB_VoiceGenerator::KeepWorkCopy() {
  // Not set up in this run, it holds only what the settings hold already.
  if (!gabEsMichSchon) return;
  std::string now = KeptSettings();
  if (now == settingsWritten_) return;
  GetVGPresetsGlobal();
  if (app_.main().WriteSettings()) settingsWritten_ = std::move(now);
}

std::string qB_VoiceGenerator::KeptSettings() {
  std::string text = speachText;
  int32_t values[] = {voiceSpeach, speedScroll, tuneScroll, volScroll};
  MCPersistanceMaster2* store = app_.persistenceMaster;
  if (!gabEsMichSchon && store != nullptr) {
    const auto stored = [&](const char* key) {
      return guardedOr(std::string(), [&] { return store->GetPersistantValue(key, kVoiceSettingsGroup); });
    };
    // As the first showing takes them: the default text, the second voice and
    // the scrollers' middles where nothing (or 0) is stored.
    text = stored("vgText");
    if (text.empty()) text = kDefaultText;
    const auto row = text::parseNumber(stored("vgVoice"));
    values[0] = row ? text::toInt32(*row) : 1;
    const char* keys[] = {"vgSpeed", "vgTune", "vgVol"};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
      const auto v = text::parseNumber(stored(keys[i]));
      values[i + 1] = v && text::toInt32(*v) != 0 ? text::toInt32(*v) : kScrollerMiddle;
    }
  }
  for (int32_t v : values) {
    text += '|';
    text += std::to_string(v);
  }
  return text;
}

void qB_VoiceGenerator::SetVGPresetsGlobal() {
  MCPersistanceMaster2* store = app_.persistenceMaster;
  if (store == nullptr) return;
  auto stored = [&](const char* key) {
    return guardedOr(std::string(), [&] { return store->GetPersistantValue(key, kVoiceSettingsGroup); });
  };
  if (const std::string t = stored("vgText"); !t.empty()) UpdateText(t);
  if (const auto row = text::parseNumber(stored("vgVoice")))
    guarded([&] { facade().List_SetSelectedIndex(VOICELIST_I, text::toInt32(*row)); });
  const std::pair<const char*, int32_t> scrollers[] = {{"vgSpeed", SPEED_I}, {"vgTune", TUNE_I}, {"vgVol", VOLUME_I}};
  for (const auto& [key, element] : scrollers) {
    const auto v = text::parseNumber(stored(key));
    // A stored 0 is taken as no value: the scroller keeps its default.
    if (v && text::toInt32(*v) != 0)
      guarded([&, &element = element] { facade().SetScrollerValue(element, text::toInt32(*v)); });
  }
}

// ---------------------------------------------------------------- rendering into a sample

void qB_VoiceGenerator::AskSampleName() {
  std::string label;  // 1
  proposedPath = guardedOr(std::string(), [&] {
    return foundation().toolBox.SearchSavePath(app_.state.CurrentMixName, "voice", label, "");
  });
  targetPath = proposedPath;
  const std::string edit = foundation().toolBox2.FindFile(targetPath);  // 2
  auto& message = app_.features.view<skin::scenes::MessageController>();
  guarded([&] {  // 3
    message.Ask(sampleNameQuestion(app_.state, edit, proposedPath,
                                   [this](const std::string& typed) { DLT001_SampleName_Answer(1, typed); }));
  });
}

void qB_VoiceGenerator::DLT001_SampleName_Answer(int32_t button, const std::string& typed) {
  if (typed.empty() || button != 1) return;  // 1-3
  // 4-6. A name no file can have is asked for again, with the reason.
  const UB_ToolBox::TypedSaveName name = foundation().toolBox.SaveNameFor(proposedPath, typed);
  if (!name.trouble.empty())
    return app_.features.view<skin::scenes::MessageController>().AskNameAgain(name.trouble, typed);
  targetPath = name.path;
  SaveRobotVoiceWav();  // 7
}

void qB_VoiceGenerator::setLocks(const char* word) {
  const auto* arranger = app_.features.published<ArrangerController>();
  for (int32_t element : {arranger != nullptr ? arranger->CONTEXT_I : 0, PLAY_I, STOP_I}) universal(word, element);
}

namespace {
// The part of a saving's bar for the speech; its conversion to 44.1 kHz takes the rest.
constexpr double kSpeechPart = 0.7;
}  // namespace

void qB_VoiceGenerator::SaveRobotVoiceWav() {
  waitCursor();               // 1
  setLocks("UB_LockButton");  // 2
  StopRobotVoice();           // 3
  // 4. Without a control nothing is rendered and no end is reported: the
  // scene must not stay locked waiting for it.
  if (speachText.empty() || !control_) {
    setLocks("UB_UnlockButton");
    normalCursor();
    return;
  }
  SelectVoice();  // 5
  ReadVoiceRanges();
  ApplyVoiceSettings();
  // Outside the installation, which may be read-only.
  tempPath = plat::files::workingFile("vgTemp.wav");
  // A working file, written whole over one that stays.
  guarded([&] { foundation().toolBox2.KillWorkingFile(tempPath); });  // 6
  plat::xvoice::SpeechControl& c = *control_;
  // A long text takes a while: after half a second the progress window shows
  // it, most of the bar for the speech, the rest for its conversion, and its
  // Cancel gives the sample up.
  if (app_.services != nullptr) {
    saving_.emplace(app_.services->windows.progressWindow(),
                    guardedOr(std::string(), [&] { return facade().GetKonstante("M_SAVE_SAMPLE_PROGRESS"); }),
                    WorkInSteps::kParts);
    // A close request meanwhile waits for the sample: the program then ends with it saved.
    saving_->finishBeforeQuit();
    c.rendering = [this](double done) { return !saving_ || saving_->nextPart(kSpeechPart * done); };
  }
  // A sample lasts an hour at most: a speech that cannot be one is given up
  // as soon as it shows, a second short of that for the conversion's rounding.
  c.mostFrames = plat::files::mostSoundFramesAt(plat::xvoice::kSpeechRate) - plat::xvoice::kSpeechRate;
  isSaving = true;                                // 11, before speaking: the end may be reported at once
  guarded([&] { c.setOutputTarget(tempPath); });  // 7
  guarded([&] { c.setFileMode(-1); });            // 8
  guarded([&] { c.injectTag("\\spd=" + std::to_string(speedSet)); });  // 9
  guarded([&] { c.injectTag("\\pit=" + std::to_string(pitchSet)); });
  guarded([&] { c.injectTag("\\vol=" + std::to_string(vol1Set)); });
  guarded([&] { c.speak(speachText); });  // 10
  // A close request that came while a long text was rendered waits for the
  // sample: the end is taken now, before the program ends.
  if (isSaving && saving_ && plat::gui::running() && plat::gui::ws().quitRequested()) SpeakingFinished();
}

void qB_VoiceGenerator::InsertNewWav() {
  if (control_) control_->rendering = nullptr;
  const auto goOn = [this](double done) {
    return !saving_ || saving_->nextPart(kSpeechPart + (1 - kSpeechPart) * done);
  };
  const bool overran = control_ && control_->overran;
  const bool givenUp = overran || (saving_ && saving_->stopped());
  const int32_t converted = givenUp ? 0 : guardedOr(0, [&] {  // 1
    return plat::media::fnConvert22KTo44K(text::toCodePage(tempPath).c_str(), text::toCodePage(targetPath).c_str(),
                                          goOn);
  });
  const bool cancelled = saving_ && saving_->stopped();
  saving_.reset();
  guarded([&] { foundation().toolBox2.KillWorkingFile(tempPath); });  // 2, a working file
  newSampleItem = 0;
  // A save given up with Cancel is no failure to tell of; a speech longer
  // than a sample is, before it was rendered whole.
  if (overran) guarded([&] { foundation().toolBox.FileMessage("M_SPEECH_TOO_LONG", targetPath); });
  if (cancelled || overran) return;
  // 3. Only a file that was written becomes a sample: registering a missing
  // one would wait for it and list a sample without sound. A rendering that
  // could not be written (a full disk) is told; the earlier file stays.
  if (converted != 1 || !isWrittenWave(targetPath)) {
    guarded([&] { foundation().toolBox.FileMessage("M_WRITE_FAILED", targetPath); });
    return;
  }
  auto& pool = app_.features.view<skin::scenes::SamplePoolController>();
  newSampleItem = guardedOr(0, [&] { return pool.AddSample(targetPath); });
  if (!withFX || newSampleItem == 0) return;  // 4
  CatalogueSample record;
  if (!pool.catalogueRecord(newSampleItem, record)) return;
  if (auto* editor = app_.features.published<SampleEditorController>())
    guarded([&] { editor->OpenSample(record.displayName, newSampleItem); });
  auto& arranger = app_.features.view<skin::scenes::ArrangerController>();
  guarded([&] { arranger.showSceneOf(arranger.FXSTUDIO_I); });
}
