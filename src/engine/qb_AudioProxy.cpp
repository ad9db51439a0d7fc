// The proxy's frame: the engine start and
// shut-down, refresh, command and scene words, the flag-word registrations.
#include "engine/qb_AudioProxy.h"

#include "engine/EngineWords.h"
#include "engine/ProxyCall.h"
#include "foundation/FoundationContext.h"
#include "platform/text/Text.h"

using proxycall::Ansi;
using proxycall::call0;
namespace ae = plat::audioengine;

namespace {

// The arranger layout file of each skin graphics folder.
constexpr std::pair<std::string_view, std::string_view> kLayouts[] = {
    {"grafika\\", "ArrangerConstants_a.txt"}, {"grafikc\\", "ArrangerConstants_c.txt"},
    {"grafike\\", "ArrangerConstants_e.txt"}, {"grafikg\\", "ArrangerConstants_g.txt"},
    {"grafiki\\", "ArrangerConstants_i.txt"}, {"grafikk\\", "ArrangerConstants_k.txt"},
};

}  // namespace

// Keeps only a reference, so the foundation must outlive the proxy. Until setNeighbours is called,
// neighbours() answers with the proxy's own unanswered_ object.
qb_AudioProxy::qb_AudioProxy(FoundationContext& foundation) : foundation_(foundation) {}

void qb_AudioProxy::setNeighbours(ProxyNeighbours* neighbours) {
  // Null switches back to unanswered_, so neighbours() has an object to return in either case. The
  // proxy does not own what it is given; it must stay alive until it is replaced here.
  neighbours_ = neighbours != nullptr ? neighbours : &unanswered_;
}

void qb_AudioProxy::trace(std::string_view line) {
  if (app_.TraceSwitch) foundation_.toolBox.MakeMSG(line, false, false, true, false);
}

// ---------------------------------------------------------------- engine start

int32_t qb_AudioProxy::R_DoAudioProxyInit() {
  // These words are cleared before the engine starts and before EngineStart registers their
  // addresses, so a value left from earlier is not taken for a new event.
  EngineFlagWords& f = app_.Flags;
  for (EngineFlagWords::Word* w :
       {&f.DragStart, &f.Drop, &f.SceneClipBass, &f.SceneClipHyper, &f.SceneClipGroove, &f.NewBar, &f.NewTrack,
        &f.Scroll1, &f.Scroll2, &f.ArchiveMouse1, &f.ArchiveMouse2, &f.ArchiveSample, &f.QuickTip, &f.ShownNumber})
    w->store(0);

  ProxyNeighbours& n = neighbours();
  const int32_t track = n.TRACKWINDOW_I();
  const int32_t left = n.GetElemetLeft(track), top = n.GetElemetTop(track);
  const int32_t width = n.GetElemetWidth(track), height = n.GetElemetHeight(track);

  std::string name;
  const std::string graphics = n.GetGrafikStr();
  // Ignores case: "GrafikC\" selects "ArrangerConstants_c.txt". A folder outside the table leaves
  // the name empty, and layoutFile is then just the directory.
  for (const auto& [folder, file] : kLayouts)
    if (plat::text::equalsNoCase(graphics, folder)) name = file;
  layoutFile = "ArrangerConstants\\" + name;
  trace(layoutFile);

  const std::string modules = foundation_.toolBox2.AddPaths(app_.ProgramFolder, "Modules");
  Ansi m(modules), l(layoutFile), empty("");
  // An exception counts as 0, the same as a start the engine refuses. The arranger is created 2000
  // to the right of its place, and EngineStart moves it back. The tempo goes over as beats per
  // second: 90 becomes 1.5, which the division by 60.0 keeps from being cut to 1.
  const int32_t started = guardedOr(0, [&] {
    return ae::DoAudioProxyInit(m.p(), l.p(), empty.p(), left + 2000, top, width, height, app_.BaseTempo / 60.0, 48, 1,
                                1, 1);
  });
  // Takes the text back from the buffer the engine was given; R_CreateArchiveView later cuts its
  // suffix from this value.
  layoutFile = l.back();
  // Ready only when the engine says it started; otherwise every member stays a
  // no-op instead of driving an engine that is not there.
  audioPI = started != 0;
  return 0;
}

// The order matters. R_DoAudioProxyInit sets the ready flag and the layout file, and the steps
// after it depend on them. If the start fails, the sequence still runs through, but its engine
// calls are skipped.
void qb_AudioProxy::EngineStart() {
  ProxyNeighbours& n = neighbours();
  // Uses guarded, not call0: on a first start audioPI is still false here, and call0 would drop
  // the rate.
  guarded([&] { ae::SetMasterBeatRate(plat::text::toInt32(app_.BaseTempo)); });
  R_DoAudioProxyInit();
  const int32_t track = n.TRACKWINDOW_I();
  // Brings the arranger from its starting place, 2000 to the right, to the track window's own
  // rectangle.
  R_MoveArranger(n.GetElemetLeft(track), n.GetElemetTop(track), n.GetElemetWidth(track), n.GetElemetHeight(track));
  R_SetArrangerParent(n.GetSceneWindowHwnd(n.GetSceneIndex("MAIN")), 1);
  R_Do3DInit();
  R_CreateArchiveView();
  // Registrations have to follow the start. One made while the engine is not ready is dropped and
  // not kept for later.
  R_SetDragAndDropFlags();
  R_SetSceneClipFlags();
  R_SetContexMenuFlags();
  R_SetArchiveMouseFlags();
  R_SetArrangerMouseFlags();
  R_SetPositionFlags();
  R_SetScrollFlags();
  R_SetQuickTippFlag();
  R_SetShownNumberFlag();
  R_SetMatrixDefaultColor(1, 32);
  R_SetMatrixDefaultColor(2, 33);
  R_SetMatrixDefaultColor(3, 34);
  R_SetRawClipName("ArrangerConstants\\Runtime\\clip.raw");
  // The file name is appended directly, here and in the two lines below, so ProgramFolder must end
  // with a path separator.
  R_SetMetronomeWave(app_.ProgramFolder + "metro.wav");
  R_SetCountInWave(app_.ProgramFolder + "counter.wav");
  R_SetTuneAFile(app_.ProgramFolder + "TonA.Wav");
}

int32_t qb_AudioProxy::R_DoAudioProxyCleanUp() {
  return call0(audioPI, [] { ae::DoAudioProxyCleanUp(); });
}

int32_t qb_AudioProxy::R_UpdateDisplayWindows() {
  return call0(audioPI, [] { ae::UpdateDisplayWindows(); });
}

int32_t qb_AudioProxy::R_SendProxyCommand(const std::string& word, int32_t value) {
  Ansi w(word);
  return call0(audioPI, [&] { ae::SendProxyCommand(w.p(), double(value)); });
}

int32_t qb_AudioProxy::R_ShowScene(const std::string& sceneWord) {
  Ansi w(sceneWord);
  return call0(audioPI, [&] { ae::ShowScene(w.p()); });
}

int32_t qb_AudioProxy::R_FirstTrackShouldBe(int32_t trackType) {
  return call0(audioPI, [&] { ae::FirstTrackShouldBe(trackType); });
}

void qb_AudioProxy::SendSceneWord(std::string_view word, int32_t firstTrackType) {
  // An empty word also holds back the track type: ("", 3) sends nothing, while a word with type 0
  // sends the scene alone. When both go out, the scene goes first.
  if (word.empty()) return;
  R_ShowScene(std::string(word));
  if (firstTrackType != 0) R_FirstTrackShouldBe(firstTrackType);
}

// ---------------------------------------------------------------- flag-word registrations

int32_t qb_AudioProxy::R_SetSceneClipFlags() {
  // The engine receives addresses inside app_, here and in the registrations below, so this proxy
  // must stay in place and alive for as long as the engine may use them.
  EngineFlagWords& f = app_.Flags;
  // The order is Hyper, Bass, Groove, unlike the clearing list in R_DoAudioProxyInit. The words
  // are told apart by position alone, so a swap would compile and mix up the clip kinds.
  return call0(audioPI, [&] { ae::SetSceneClipFlags(&f.SceneClipHyper, &f.SceneClipBass, &f.SceneClipGroove); });
}

int32_t qb_AudioProxy::R_SetDragAndDropFlags() {
  EngineFlagWords& f = app_.Flags;
  return call0(audioPI, [&] { ae::SetDragAndDropFlags(&f.DragStart, &f.Drop); });
}

int32_t qb_AudioProxy::R_SetContexMenuFlags() {
  EngineFlagWords& f = app_.Flags;
  return call0(audioPI, [&] { ae::SetContexMenuFlags(&f.ClipClicked, &f.ArchiveMenu); });
}

int32_t qb_AudioProxy::R_SetPositionFlags() {
  EngineFlagWords& f = app_.Flags;
  return call0(audioPI, [&] { ae::SetPositionFlags(&f.NewBar, &f.NewTrack); });
}

int32_t qb_AudioProxy::R_SetScrollFlags() {
  EngineFlagWords& f = app_.Flags;
  return call0(audioPI, [&] { ae::SetScrollFlags(&f.Scroll1, &f.Scroll2); });
}

int32_t qb_AudioProxy::R_SetArchiveMouseFlags() {
  EngineFlagWords& f = app_.Flags;
  // Both mouse words and the sample word are handed over in one call, so they are registered
  // together or not at all when the engine is not ready.
  return call0(audioPI, [&] { ae::SetArchiveMouseFlags(&f.ArchiveMouse1, &f.ArchiveMouse2, &f.ArchiveSample); });
}

int32_t qb_AudioProxy::R_SetArrangerMouseFlags() {
  EngineFlagWords& f = app_.Flags;
  return call0(audioPI, [&] { ae::SetArrangerMouseFlags(&f.ArrangerMouse1, &f.ArrangerMouse2, &f.ArrangerMouse3); });
}

void qb_AudioProxy::R_SetQuickTippFlag() {
  // The result is dropped, so a caller cannot tell from here whether the word was registered;
  // audioPI shows whether the engine was ready for it.
  call0(audioPI, [&] { ae::SetQuickTippFlag(&app_.Flags.QuickTip); });
}

void qb_AudioProxy::R_SetShownNumberFlag() {
  call0(audioPI, [&] { ae::SetShownNumberFlag(&app_.Flags.ShownNumber); });
}
