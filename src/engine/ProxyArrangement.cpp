// Arrangement, transport, mix and clip members of the engine proxy.
#include <utility>

#include "engine/MainPlaySends.h"
#include "engine/ArchiveShown.h"
#include "engine/ProxyCall.h"
#include "engine/qb_AudioProxy.h"
#include "foundation/FoundationContext.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"

using proxycall::Ansi;
using proxycall::call;
using proxycall::call0;
using proxycall::outText;
namespace ae = plat::audioengine;

// ---------------------------------------------------------------- transport, positions, metronome

namespace {
// One flag for the whole process, shared by every proxy object: set by R_MainPlay and cleared by
// whoever looks at it.
bool mainPlaySent = false;
}  // namespace

// Reads and clears in one step, so a second look with no R_MainPlay in between answers false. Two
// independent askers would take the answer from each other.
bool mainplay::sentSinceLastLook() { return std::exchange(mainPlaySent, false); }

// The length is scaled by four to match the unit of the play position: a length of 8 is over once
// the position reaches 32. With the engine not ready both values are 0, and 0 <= 0 answers true.
bool mainplay::atSongEnd(qb_AudioProxy& proxy) {
  double pos = 0.0;
  proxy.R_GetPlayPos(pos);
  return proxy.R_GetMixLength() * 4.0 <= pos;
}

// The flag is raised before the engine is called and whatever the value of play, so a call with 0,
// or one made while the engine is not ready, also counts as sent.
int32_t qb_AudioProxy::R_MainPlay(int32_t play) {
  trace("MainPlay: " + std::to_string(play));
  mainPlaySent = true;
  return call0(audioPI, [&] { ae::MainPlay(play); });
}

// The local starts at 0, so an engine that is not ready reads as not playing. Any nonzero answer
// counts as playing.
bool qb_AudioProxy::R_MainPlaying() {
  int32_t playing = 0;
  call0(audioPI, [&] { playing = ae::IsMainPlaying(); });
  return playing != 0;
}

int32_t qb_AudioProxy::R_ToggleMainLoop(int32_t use, int32_t startLoop, int32_t endLoop) {
  return call0(audioPI, [&] { ae::AudioMainLoop(use, double(startLoop), double(endLoop)); });
}

// The return value is 0 whether or not a position was written. When the engine is not ready pos
// keeps the caller's value, so callers set it beforehand, as mainplay::atSongEnd does with 0.0.
int32_t qb_AudioProxy::R_GetPlayPos(double& pos) {
  return call0(audioPI, [&] { ae::GetPlayPos(&pos); });
}

// As with R_GetPlayPos, pos stays as the caller left it when the engine is not ready.
int32_t qb_AudioProxy::R_GetOfflinePlayPos(double& pos) {
  return call0(audioPI, [&] { ae::GetOfflinePlayPos(&pos); });
}

// 0.0 when the engine is not ready or the call failed, the same answer an empty length would give.
double qb_AudioProxy::R_GetMixLength() {
  return call<double>(audioPI, [] { return ae::GetMixLength(); });
}

int32_t qb_AudioProxy::R_SeekToBar(double bar) {
  const double whole = plat::text::roundHalfEven(bar);
  call0(audioPI, [&] { ae::SeekToBar(whole); });
  trace("SeekToBar: " + plat::text::numberToText(whole));
  return 0;
}

// Unlike R_SeekToBar this passes the bar on unrounded. It seeks, rewrites the time and bar
// displays, then seeks again.
int32_t qb_AudioProxy::R_AudioSeekToBar(double bar, bool /*upDate*/) {
  call0(audioPI, [&] { ae::AudioSeekToBar(bar); });
  // The displays are left alone while the engine is not ready, so they do not announce a seek that
  // was not made.
  if (audioPI) {
    ProxyNeighbours& n = neighbours();
    // Both displays take app_.CurrentBar, not the bar argument, and nothing here copies one to the
    // other. A label of "Bar" with a current bar of 5 shows "Bar 5".
    n.ShowPlayTime(-1, double(app_.CurrentBar));
    app_.ArrangerBarDisplayText = app_.BarLabelText + " " + std::to_string(app_.CurrentBar);
    n.SetText(n.DISPLAY_TAKT_I(), app_.ArrangerBarDisplayText);
    n.RefreshElement(n.DISPLAY_TAKT_I());
  }
  // The engine hears the seek again after the displays were rewritten.
  call0(audioPI, [&] { ae::AudioSeekToBar(bar); });
  trace("AudioSeekToBar: " + plat::text::numberToText(bar));
  return 0;
}

int32_t qb_AudioProxy::R_SeekToTrack(int32_t track) {
  return call0(audioPI, [&] { ae::SeekToTrack(track); });
}

// Accepts the position for the callers' sake but does nothing with it; neither the engine nor the
// displays are touched.
int32_t qb_AudioProxy::R_SetMainMixPos(double /*pos*/, bool /*upDate*/) { return 0; }

// Both references are handed to the engine as pointers and keep their old values when it is not
// ready, so the 0 returned does not say that they are fresh.
int32_t qb_AudioProxy::R_GetNewPositions(int32_t& newBar, int32_t& newTrack) {
  return call0(audioPI, [&] { ae::GetNewPositions(&newBar, &newTrack); });
}

int32_t qb_AudioProxy::R_GetNewScrollPos(int32_t& newX, int32_t& newY) {
  return call0(audioPI, [&] { ae::GetNewScrollPos(&newX, &newY); });
}

int32_t qb_AudioProxy::R_SetPlaybackType(int32_t playType) {
  return call0(audioPI, [&] { ae::SetPlaybackType(playType); });
}

int32_t qb_AudioProxy::R_SetMetronomeWave(const std::string& filePath) {
  // The engine gets a pointer into this copy, so the copy has to be a named local that outlives
  // the call. The same holds for the other Ansi locals in these members.
  Ansi p(filePath);
  return call0(audioPI, [&] { ae::SetMetronomeWave(p.p()); });
}

int32_t qb_AudioProxy::R_AudioUseMetronome(int32_t onOff) {
  return call0(audioPI, [&] { ae::AudioUseMetronome(onOff); });
}

int32_t qb_AudioProxy::R_SetCountInWave(const std::string& path) {
  Ansi p(path);
  return call0(audioPI, [&] { ae::SetCountInWave(p.p()); });
}

// countPos is written only by the engine; initialise it before calling, as the 0 returned says
// nothing about it.
int32_t qb_AudioProxy::R_GetCountInPlayPos(double& countPos) {
  return call0(audioPI, [&] { ae::GetCountInPlayPos(&countPos); });
}

// Turns the engine's out-parameter into a return value, with 0.0 standing in when nothing was
// written.
double qb_AudioProxy::R_NumberToBeShown() {
  double number = 0.0;
  call0(audioPI, [&] { ae::NumberToBeShowm(&number); });
  return number;
}

// ---------------------------------------------------------------- tempo and master level

int32_t qb_AudioProxy::R_SetMasterPitch(double pitch) {
  return call0(audioPI, [&] { ae::SetMasterPitch(pitch); });
}

int32_t qb_AudioProxy::R_SetMasterVolume(double vol) {
  return call0(audioPI, [&] { ae::SetMasterVolume(vol); });
}

int32_t qb_AudioProxy::R_GetMasterVolume(double& left, double& right) {
  return call0(audioPI, [&] { ae::GetMasterVolume(&left, &right); });
}

// One figure for both channels: their mean times ten. Channel values of 0.6 and 0.8 give 1.4 * 10
// / 2 = 7.
double qb_AudioProxy::R_GetEditorVolume() {
  double left = 0.0, right = 0.0;
  if (!audioPI) return 0.0;
  call0(audioPI, [&] { ae::GetEditorVolume(&left, &right); });
  return (left + right) * 10.0 / 2.0;
}

// ---------------------------------------------------------------- arranger view, look and queries

int32_t qb_AudioProxy::R_MoveArranger(int32_t x, int32_t y, int32_t w, int32_t h) {
  return call0(audioPI, [&] { ae::MoveArranger(x, y, w, h); });
}

int32_t qb_AudioProxy::R_SetArrangerParent(int32_t parentHwnd, int32_t isChild) {
  return call0(audioPI, [&] { ae::SetArrangerParent(parentHwnd, isChild); });
}

// A parent of -1 asks for the sample pool's scene window, whose handle is looked up by scene name.
// The resolved handle, not the -1, is what is kept and sent.
int32_t qb_AudioProxy::R_SetArchiveParent(int32_t parentHwnd, int32_t isChild) {
  ProxyNeighbours& n = neighbours();
  // Stored even when the engine is not ready, so archiveParent can name a window the engine has
  // not been told about.
  archiveParent = parentHwnd == -1 ? n.GetSceneWindowHwnd(n.GetSceneIndex("SAMPLEPOOL")) : parentHwnd;
  return call0(audioPI, [&] { ae::SetArchiveParent(archiveParent, isChild); });
}

int32_t qb_AudioProxy::R_SetBackground(const std::string& path, int32_t window, int32_t xRepeat, int32_t yRepeat) {
  Ansi p(path);
  return call0(audioPI, [&] { ae::SetBackground(p.p(), window, double(xRepeat), double(yRepeat)); });
}

int32_t qb_AudioProxy::R_SetRawClipName(const std::string& filePath) {
  Ansi p(filePath);
  return call0(audioPI, [&] { ae::SetRawClipName(p.p()); });
}

int32_t qb_AudioProxy::R_SetDisplayYPos(double pos, double max) {
  // The engine takes the position as a share of the whole: 30 of 120 is sent as 0.25. Both
  // arguments must therefore be in the same unit.
  const double fraction = pos / max;
  trace("SetDisplayYPos: " + plat::text::numberToText(fraction));
  return call0(audioPI, [&] { ae::SetDisplayYPos(fraction); });
}

int32_t qb_AudioProxy::R_SetDisplayXPos(double pos) {
  return call0(audioPI, [&] { ae::SetDisplayXPos(pos); });
}

int32_t qb_AudioProxy::R_SetTrackOrderMode(int32_t mode) {
  return call0(audioPI, [&] { ae::SetTrackOrderMode(mode); });
}

int32_t qb_AudioProxy::R_SetTrackScale(int32_t track, double scale) {
  return call0(audioPI, [&] { ae::SetTrackScale(track, scale); });
}

int32_t qb_AudioProxy::R_SetMatrixDefaultColor(int32_t matrix, int32_t colour) {
  return call0(audioPI, [&] { ae::SetMatrixDefaultColor(matrix, colour); });
}

// The mouse position is written straight into the caller's integers, while the text goes through a
// copy. That copy is as long as the text passed in, so textKey must arrive long enough to hold the
// answer. With the engine not ready all three stay unchanged.
int32_t qb_AudioProxy::R_GetQuickTippInfo(int32_t& mouseX, int32_t& mouseY, std::string& textKey) {
  return outText(audioPI, textKey, [&](char* buffer) { ae::GetQuickTippInfo(&mouseX, &mouseY, buffer); });
}

// sampleName is both buffer and answer: its incoming length is the room the engine has, and it
// comes back at full length with the answer ending at the zero character.
int32_t qb_AudioProxy::R_GetArchiveSampleName(std::string& sampleName) {
  return outText(audioPI, sampleName, [&](char* buffer) { ae::GetArchiveSampleName(buffer); });
}

int32_t qb_AudioProxy::R_ShowFilterPropertyPage(int32_t handleParent, const std::string& category,
                                                const std::string& name) {
  Ansi c(category), n(name);
  return call0(audioPI, [&] { ae::ShowFilterPropertyPage(handleParent, c.p(), n.p()); });
}

// ---------------------------------------------------------------- mix files, exports, undo

int32_t qb_AudioProxy::R_SaveMix(const std::string& mixName, int32_t createNew) {
  // Like the other members that go through writing, this answers 0 when the engine wrote the file,
  // and 1 when the engine is not ready or the call failed, so a caller can tell that nothing was
  // saved.
  Ansi p(mixName);
  return proxycall::writing(audioPI, [&] { return ae::SaveMix(p.p(), createNew); });
}

// Goes through call rather than writing, so an engine that is not ready gives 0 here, not 1.
int32_t qb_AudioProxy::R_LoadMix(const std::string& mixName) {
  Ansi p(mixName);
  return call<int32_t>(audioPI, [&] { return ae::LoadMix(p.p()); });
}

// Turns the engine's 0 into true. The default of call is 0 as well, so an engine that is not ready
// also answers true.
bool qb_AudioProxy::R_ReadSongSounds(const std::function<bool(double done)>& goOn) {
  return call<int32_t>(audioPI, [&] { return ae::ReadSongSounds(goOn); }) == 0;
}

int32_t qb_AudioProxy::R_ClearAll() {
  return call0(audioPI, [] { ae::ClearAll(); });
}

int32_t qb_AudioProxy::R_ClearAudio() {
  return call0(audioPI, [] { ae::ClearAudio(); });
}

int32_t qb_AudioProxy::R_ClearUndoStack() {
  return call0(audioPI, [] { ae::ClearUndoStack(); });
}

int32_t qb_AudioProxy::R_MainCanUndo() {
  return call<int32_t>(audioPI, [] { return ae::MainCanUndo(); });
}

// 0 when the engine is not ready or the call failed, so a 0 should not be compared as if it were
// the digest of a mix.
uint64_t qb_AudioProxy::R_MixDigest() {
  return call<uint64_t>(audioPI, [] { return ae::MixDigest(); });
}

int32_t qb_AudioProxy::R_ExportAudioMix(const std::string& fileName) {
  Ansi p(fileName);
  return proxycall::writing(audioPI, [&] { return ae::ExportAudioMix(p.p()); });
}

// Runs an export as one begin, many steps and one end, asking goOn before each step so the caller
// can show progress or stop. A step answer of 0 means more to do, 1 means finished, and anything
// else is a failure.
qb_AudioProxy::ExportEnd qb_AudioProxy::R_ExportAudioMixInSteps(const std::string& fileName,
                                                                const std::function<bool(double done)>& goOn) {
  if (!audioPI) return ExportEnd::Failed;
  Ansi p(fileName);
  // The fallback of 1 makes a begin that threw look like one that was refused. Nothing was begun
  // in either case as far as this member is concerned, so the end call is skipped.
  if (guardedOr(1, [&] { return ae::BeginAudioMixExport(p.p()); }) != 0) return ExportEnd::Failed;
  double done = 0.0;
  int32_t step = 0;
  while (step == 0) {
    // The first question comes before any work, with done at 0.0, so a caller can still stop an
    // export that has not taken a step.
    if (!goOn(done)) {
      // A stopped export must still be ended; the 0 says the result is not to be kept.
      guarded([] { ae::EndAudioMixExport(0); });
      return ExportEnd::Stopped;
    }
    // -1 leaves the loop when a step throws; a fallback of 0 would keep asking for further steps.
    step = guardedOr(-1, [&] { return ae::ExportAudioMixStep(&done); });
  }
  // The end call runs after a failed step too, with 0. Its own answer counts as well: step 1
  // followed by an end answer of 0 is Written, but step 1 with any other end answer is Failed.
  const bool placed = guardedOr(1, [&] { return ae::EndAudioMixExport(step == 1 ? 1 : 0); }) == 0;
  return step == 1 && placed ? ExportEnd::Written : ExportEnd::Failed;
}

int32_t qb_AudioProxy::R_CompressedAudioExport(const std::string& fileName, const std::string& compressorName) {
  Ansi p(fileName), c(compressorName);
  return proxycall::writing(audioPI, [&] { return ae::CompressedAudioExport(p.p(), c.p()); });
}

int32_t qb_AudioProxy::R_ExportInterleaved(const std::string& fileName, const std::string& initialAviFile) {
  Ansi p(fileName), a(initialAviFile);
  return proxycall::writing(audioPI, [&] { return ae::ExportInterleaved(p.p(), a.p()); });
}

// Same begin, step and end order as R_ExportAudioMixInSteps, but the end call takes no keep flag
// and its result is not looked at. The outcome rests on the last step alone.
qb_AudioProxy::ExportEnd qb_AudioProxy::R_ExportInterleavedInSteps(const std::string& fileName,
                                                                   const std::string& initialAviFile,
                                                                   const std::function<bool(double done)>& goOn) {
  if (!audioPI) return ExportEnd::Failed;
  Ansi p(fileName), a(initialAviFile);
  if (guardedOr(1, [&] { return ae::BeginInterleavedExport(p.p(), a.p()); }) != 0) return ExportEnd::Failed;
  double done = 0.0;
  int32_t step = 0;
  while (step == 0) {
    // Breaking out leaves step at 0, which is how the final line tells a stopped export from a
    // finished or failed one.
    if (!goOn(done)) break;
    step = guardedOr(-1, [&] { return ae::ExportInterleavedStep(&done); });
  }
  // Reached after finishing, stopping and failing alike, so an export that was begun gets its end
  // call.
  guarded([] { ae::EndInterleavedExport(); });
  return step == 1 ? ExportEnd::Written : step == 0 ? ExportEnd::Stopped : ExportEnd::Failed;
}

// The answer is turned round compared with the stepped form: true means the video was not written.
// The null callback makes live3DExport use the engine's single blocking call, and the start and
// end positions are ignored.
bool qb_AudioProxy::R_DoLive3DExport(const std::string& fileName, double /*start*/, double /*endP*/, int32_t& width,
                                     int32_t& height, int32_t& fps, std::string& codec) {
  return live3DExport(fileName, width, height, fps, codec, nullptr) != ExportEnd::Written;
}

// An empty goOn is allowed and has the same effect as R_DoLive3DExport: one call without progress,
// so Stopped cannot come back.
qb_AudioProxy::ExportEnd qb_AudioProxy::R_DoLive3DExportInSteps(const std::string& fileName, int32_t& width,
                                                                int32_t& height, int32_t& fps, std::string& codec,
                                                                const std::function<bool(double done)>& goOn) {
  return live3DExport(fileName, width, height, fps, codec, goOn);
}

// Shared body of both 3D exports. It settles size, rate and codec, removes the old file, moves the
// 3D window out for the export, runs it in one call or in steps, then puts the window calls back
// in reverse order. The order matters: the window takes the settled width and height before the
// engine starts.
qb_AudioProxy::ExportEnd qb_AudioProxy::live3DExport(const std::string& fileName, int32_t& width, int32_t& height,
                                                     int32_t& fps, std::string& codec,
                                                     const std::function<bool(double done)>& goOn) {
  ProxyNeighbours& n = neighbours();
  // The caller's string is changed. An empty codec is replaced by the current compressor's name,
  // while "none" becomes empty, which is what the engine then gets. Handing the same string in
  // again after "none" would therefore select the current compressor.
  if (codec.empty())
    codec = n.actualCompressor();
  else if (codec == "none")
    codec.clear();
  // -1 asks for the proxy's own 3D setting. The chosen values are written back, so the caller
  // learns the size and rate that were used.
  if (width == -1) width = w3D;
  if (height == -1) height = h3D;
  if (fps == -1) fps = f3D;
  // The engine writes its file whole over one that stays.
  static_cast<void>(foundation_.toolBox2.WaitKill(fileName));
  int32_t detach = 0;
  R_Set3DParent(detach, 1);
  // Measured back from the right and bottom screen edges: a screen 1920 wide with a user width of
  // 800 puts x at 1120.
  int32_t x = app_.ScreenWidth - n.userWidth(), y = app_.ScreenHeight - n.userHeight();
  R_Move3DWindow(x, y, width, height);
  // The engine's top-level animator window (no title) goes to the bottom of the window order.
  const plat::gui::Hwnd animator = ae::animatorWindow();
  if (animator != 0 && plat::gui::running()) {
    plat::gui::WindowSystem& ws = plat::gui::ws();
    // Parentless and untitled are both required, so an animator window that is embedded or has a
    // caption keeps its place in the order.
    if (ws.isWindow(animator) && ws.parent(animator) == 0 && ws.caption(animator).empty()) ws.sendToBottom(animator);
  }
  // An export that could not run at all is a failure too: the caller then tries its
  // next compressor instead of taking a video that was never written as done.
  ExportEnd end = ExportEnd::Failed;
  if (audioPI) {
    Ansi p(fileName), c(codec);
    // Without a callback the whole video is made in one call, and any answer other than 0 leaves
    // end at Failed.
    if (!goOn) {
      if (guardedOr(1, [&] { return ae::DoLive3DExport(width, height, p.p(), -1.0, -1.0, fps, c.p()); }) == 0)
        end = ExportEnd::Written;
    } else if (guardedOr(1, [&] { return ae::BeginLive3DExport(width, height, p.p(), fps, c.p()); }) == 0) {
      double done = 0.0;
      int32_t step = 0;
      while (step == 0) {
        // As in the interleaved export, a refusal leaves step at 0 and so becomes Stopped below.
        if (!goOn(done)) break;
        step = guardedOr(-1, [&] { return ae::Live3DExportStep(&done); });
      }
      guarded([] { ae::EndLive3DExport(); });
      end = step == 1 ? ExportEnd::Written : step == 0 ? ExportEnd::Stopped : ExportEnd::Failed;
    }
  }
  // No return lies between the first window move and this point, so these calls also follow a
  // stopped or failed export. Separate variables keep the -1 values out of the caller's width and
  // height.
  int32_t keep = -1, kx = -1, ky = -1, kw = -1, kh = -1;
  R_Move3DWindow(kx, ky, kw, kh);
  R_Set3DParent(keep, 1);
  return end;
}

int32_t qb_AudioProxy::R_ExportClip(const std::string& fileName, int32_t track, double pos) {
  Ansi p(fileName);
  return proxycall::writing(audioPI, [&] { return ae::ExportClip(p.p(), track, pos); });
}

int32_t qb_AudioProxy::R_GrooveExportClip(const std::string& filePath) {
  Ansi p(filePath);
  return proxycall::writing(audioPI, [&] { return ae::GrooveExportClip(p.p()); });
}

int32_t qb_AudioProxy::R_HyperExportClip(const std::string& filePath) {
  Ansi p(filePath);
  // The engine's answer (0 written) is passed on: a wave it could not write is no new sample.
  return proxycall::writing(audioPI, [&] { return ae::HyperExportClip(p.p()); });
}

int32_t qb_AudioProxy::R_BassExportClip(const std::string& filePath) {
  Ansi p(filePath);
  // The engine's answer (0 written) is passed on: a wave it could not write is no new sample.
  return proxycall::writing(audioPI, [&] { return ae::BassExportClip(p.p()); });
}

// A plain switch for the engine; the 0 returned does not confirm that recording started.
int32_t qb_AudioProxy::R_GrooveRecordPads(int32_t onOff) {
  return call0(audioPI, [&] { ae::RecordPads(onOff); });
}

// ---------------------------------------------------------------- samples used by the arrangement

int32_t qb_AudioProxy::R_ReplaceText(const std::string& oldText, const std::string& newText) {
  Ansi o(oldText), n(newText);
  const int32_t answer = call0(audioPI, [&] { ae::ReplaceText(o.p(), n.p()); });
  // The clips are not the only players of a sample by name: the pads and the
  // step synthesizers keep theirs too, and would go on asking for the old one.
  if (oldText != newText) neighbours().sampleRenamed(oldText, newText);
  return answer;
}

int32_t qb_AudioProxy::R_ReplacePathForText(const std::string& text, const std::string& newPath) {
  Ansi t(text), p(newPath);
  return call0(audioPI, [&] { ae::ReplacePathForText(t.p(), p.p()); });
}

int32_t qb_AudioProxy::R_ReplacePath(const std::string& oldPath, const std::string& newPath) {
  Ansi o(oldPath), n(newPath);
  return call0(audioPI, [&] { ae::ReplacePath(o.p(), n.p()); });
}

int32_t qb_AudioProxy::R_SoundFileChanged(const std::string& path) {
  Ansi p(path);
  return call0(audioPI, [&] { ae::SoundFileChanged(p.p()); });
}

// Works like a rename to nothing: the engine drops the sample, then the neighbours are told that
// its new name is empty.
int32_t qb_AudioProxy::R_DeleteSound(const std::string& name) {
  archive_shown::changed();  // its clips leave the sample list too
  Ansi n(name);
  const int32_t answer = call0(audioPI, [&] { ae::DeleteSound(n.p()); });
  // The engine's pads and step synthesizers let it go with the clips; the
  // features that name it follow, as they follow a new name.
  if (!name.empty()) neighbours().sampleRenamed(name, "");
  return answer;
}

// path has to come in with enough length for the answer, since outText gives the engine a buffer
// of just that size.
int32_t qb_AudioProxy::R_GetImportSample(std::string& path) {
  return outText(audioPI, path, [&](char* buffer) { ae::GetImportSample(buffer); });
}

// Copies the engine's list into the proxy's own type, so callers need no engine types. The list is
// empty when the engine is not ready or the call failed.
std::vector<qb_AudioProxy::SongSample> qb_AudioProxy::songSamples() {
  std::vector<SongSample> out;
  // The returned vector is a temporary that lives until the loop ends and has no other owner, so
  // its strings can be moved out.
  for (ae::SampleFile& s : call<std::vector<ae::SampleFile>>(audioPI, [] { return ae::songSamples(); }))
    out.push_back({std::move(s.name), std::move(s.file)});
  return out;
}

// Same buffer rule as R_GetImportSample: the length of name on entry limits the answer.
int32_t qb_AudioProxy::R_GetArchiveSelectedWave(std::string& name) {
  return outText(audioPI, name, [&](char* buffer) { ae::GetArchiveSelectedWave(buffer); });
}

int32_t qb_AudioProxy::R_GetExplorerFile(std::string& fileName) {
  return outText(audioPI, fileName, [&](char* buffer) { ae::GetExplorerFile(buffer); });
}

// ---------------------------------------------------------------- clips and tracks

int32_t qb_AudioProxy::R_CopyClips() {
  return call0(audioPI, [] { ae::CopyClips(); });
}

int32_t qb_AudioProxy::R_CutClips() {
  return call0(audioPI, [] { ae::CutClips(); });
}

// 1 when refused: a clip lies where one would go.
int32_t qb_AudioProxy::R_PasteClips(double pos) {
  return call<int32_t>(audioPI, [&] { return ae::PasteClips(pos); });
}

int32_t qb_AudioProxy::R_DeleteClips() {
  return call0(audioPI, [] { ae::DeleteClips(); });
}

int32_t qb_AudioProxy::R_SetClickedClipVolume(double volume) {
  return call0(audioPI, [&] { ae::SetClickedClipVolume(volume); });
}

// 0.0 when the engine is not ready or the call failed, which cannot be told from a volume of 0.
double qb_AudioProxy::R_GetClickedClipVolume() {
  return call<double>(audioPI, [] { return ae::GetClickedClipVolume(); });
}

// 0 when placed; 1 outside the tracks; 2 refused: a clip lies there; 3 given up.
int32_t qb_AudioProxy::R_ArrangerCreateNewClip(int32_t track, float pos, int32_t length, const std::string& sampleName,
                                               const std::string& filePath, int32_t isWave, int32_t colour,
                                               int32_t offsetLeft, int32_t lengthLeft, int32_t offsetRight,
                                               int32_t lengthRight, int32_t /*blockIndex*/,
                                               const std::function<bool(double done)>& goOn) {
  // Both copies stay alive for the whole call, including the time the engine spends calling goOn.
  Ansi name(sampleName), file(filePath);
  // Clips made here come from wave files: block type -1, whatever the caller's block index says.
  return call<int32_t>(audioPI, [&] {
    // The length arrives as a whole number and is widened for the engine. The engine's refusal
    // codes pass through unchanged, but 0 also comes back when the engine is not ready.
    return ae::ArrangerCreateNewClip(track, pos, double(length), name.p(), file.p(), isWave, colour, offsetLeft,
                                     lengthLeft, offsetRight, lengthRight, -1, goOn);
  });
}

// 0 when placed; 1 outside the tracks; 2 refused: a clip lies there; 3 given up.
int32_t qb_AudioProxy::R_ArrangerCreateNewClipAt(int32_t x, int32_t y, int32_t length, const std::string& sampleName,
                                                 const std::string& filePath, int32_t isWave, int32_t colour,
                                                 int32_t offsetLeft, int32_t lengthLeft, int32_t offsetRight,
                                                 int32_t lengthRight, int32_t /*blockIndex*/,
                                                 const std::function<bool(double done)>& goOn) {
  Ansi name(sampleName), file(filePath);
  return call<int32_t>(audioPI, [&] {
    // Differs from R_ArrangerCreateNewClip only in the target: x and y go to the engine, which has
    // to find the track and position. The block type is -1 here too.
    return ae::ArrangerCreateNewClipAt(x, y, double(length), name.p(), file.p(), isWave, colour, offsetLeft, lengthLeft,
                                       offsetRight, lengthRight, -1, goOn);
  });
}

// This and the four setters after it pass the value through without a range check, and their 0
// does not show whether the engine took it.
int32_t qb_AudioProxy::R_SetTrackVol(int32_t track, double value) {
  return call0(audioPI, [&] { ae::SetTrackVol(track, value); });
}
int32_t qb_AudioProxy::R_SetTrackPan(int32_t track, double panorama) {
  return call0(audioPI, [&] { ae::SetTrackPan(track, panorama); });
}
int32_t qb_AudioProxy::R_SetTrackChorus(int32_t track, double value) {
  return call0(audioPI, [&] { ae::SetTrackChorus(track, value); });
}
int32_t qb_AudioProxy::R_SetTrackReverb(int32_t track, double value) {
  return call0(audioPI, [&] { ae::SetTrackReverb(track, value); });
}
int32_t qb_AudioProxy::R_SetTrackEcho(int32_t track, double value) {
  return call0(audioPI, [&] { ae::SetTrackEcho(track, value); });
}
// This and the four getters after it answer 0.0 when the engine is not ready or the call failed,
// so a 0.0 is not proof of the track's real setting.
double qb_AudioProxy::R_GetTrackVol(int32_t track) {
  return call<double>(audioPI, [&] { return ae::GetTrackVol(track); });
}
double qb_AudioProxy::R_GetTrackPan(int32_t track) {
  return call<double>(audioPI, [&] { return ae::GetTrackPan(track); });
}
double qb_AudioProxy::R_GetTrackChorus(int32_t track) {
  return call<double>(audioPI, [&] { return ae::GetTrackChorus(track); });
}
double qb_AudioProxy::R_GetTrackReverb(int32_t track) {
  return call<double>(audioPI, [&] { return ae::GetTrackReverb(track); });
}
double qb_AudioProxy::R_GetTrackEcho(int32_t track) {
  return call<double>(audioPI, [&] { return ae::GetTrackEcho(track); });
}
// Muting and soloing are sent as separate calls; nothing here adjusts one when the other changes.
int32_t qb_AudioProxy::R_MuteTrack(int32_t track, int32_t mute) {
  return call0(audioPI, [&] { ae::MuteTrack(track, mute); });
}
int32_t qb_AudioProxy::R_SoloTrack(int32_t track, int32_t solo) {
  return call0(audioPI, [&] { ae::SoloTrack(track, solo); });
}
