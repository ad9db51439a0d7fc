// Sample-list view, drag out of it, undo, and the 3D view with its full-screen switch.
#include "engine/ArchiveShown.h"
#include "engine/ProxyCall.h"
#include "engine/qb_AudioProxy.h"
#include "platform/text/Text.h"

using proxycall::Ansi;
using proxycall::call;
using proxycall::call0;
namespace ae = plat::audioengine;

namespace archive_shown {
namespace {
// Goes up with each change to the sample list. The stamp below starts at the largest 64-bit value
// while this starts at 0, so holds() answers false before the first made(), even for fingerprint
// 0.
uint64_t changes = 0;
// The fill that ended last, and the count of changes right after it.
uint64_t madeFingerprint = 0, changesWhenMade = ~uint64_t{0};
}  // namespace
void changed() { ++changes; }
// Call it after the last step of a fill: R_CreateArchiveView, R_CreateArchiveTrack and
// R_ClearArchive raise the count, so a stamp taken before one of them is stale at once.
void made(uint64_t fingerprint) {
  madeFingerprint = fingerprint;
  changesWhenMade = changes;
}
// Both parts must match. After made(7) at count 3, holds(7) is true and holds(8) false; one
// changed() makes the count 4, and holds(7) is false until the next made().
bool holds(uint64_t fingerprint) { return changes == changesWhenMade && fingerprint == madeFingerprint; }
}  // namespace archive_shown

// Run it after R_DoAudioProxyInit, which sets both layoutFile and the ready flag. The change is
// counted first, before readiness is looked at, so an earlier fill no longer passes as shown even
// if the engine call fails.
int32_t qb_AudioProxy::R_CreateArchiveView() {
  archive_shown::changed();
  ProxyNeighbours& n = neighbours();
  const int32_t window = n.GetSceneWindowHwnd(n.GetSceneIndex("SAMPLEPOOL"));
  const int32_t e = n.SAMPLE_WINDOW_I();
  const int32_t left = n.GetElemetLeft(e), top = n.GetElemetTop(e);
  const int32_t width = n.GetElemetWidth(e), height = n.GetElemetHeight(e);
  // The last six characters carry the skin letter: from
  // "ArrangerConstants\ArrangerConstants_c.txt" comes "_c.txt", which gives
  // "ArrangerConstants\ArchiveConstants_c.txt". The size test keeps the subtraction from wrapping
  // round on a shorter text, which is then used whole.
  const std::string suffix = layoutFile.size() > 6 ? layoutFile.substr(layoutFile.size() - 6) : layoutFile;
  const std::string layout = "ArrangerConstants\\ArchiveConstants" + suffix;
  trace(layout);
  Ansi l(layout), name("Sample1"), empty("");
  return call0(audioPI, [&] {
    // View, track and clip are made in this order inside one call, so an exception from one of
    // them skips those after it.
    ae::CreateArchiveView(l.p(), left, top, width, height, window, 1);
    ae::CreateArchiveTrack();
    ae::CreateArchiveClip(1, 0, name.p(), empty.p(), 0.0f, 4.0, 4, 1, 0, 0, 0, 0, -1);
  });
}

int32_t qb_AudioProxy::R_CreateArchiveTrack() {
  archive_shown::changed();
  return call0(audioPI, [] { ae::CreateArchiveTrack(); });
}

int32_t qb_AudioProxy::R_ArchiveSeekToTrak(int32_t trackNo) {
  trace("ArchiveSeekToTrak: " + std::to_string(trackNo));
  return call0(audioPI, [&] { ae::ArchiveSeekToTrak(trackNo); });
}

int32_t qb_AudioProxy::R_GetArchiveRowsShown(int32_t& first, int32_t& count) {
  return call0(audioPI, [&] { ae::GetArchiveRowsShown(&first, &count); });
}

int32_t qb_AudioProxy::R_SelectArchiveSample(const std::string& name) {
  Ansi n(name);
  // The fallback is -1 and not the usual 0, because 0 is the row at the top of the list.
  return audioPI ? guardedOr(-1, [&] { return ae::SelectArchiveSample(n.p()); }) : -1;
}

int32_t qb_AudioProxy::R_ClearArchive() {
  archive_shown::changed();
  return call0(audioPI, [] { ae::ClearArchive(); });
}

int32_t qb_AudioProxy::R_MainBeginUndo() {
  return call0(audioPI, [] { ae::MainBeginUndo(); });
}

int32_t qb_AudioProxy::R_MainUndo() {
  return call0(audioPI, [] { ae::MainUndo(); });
}

int32_t qb_AudioProxy::R_MainRedo() {
  return call0(audioPI, [] { ae::MainRedo(); });
}

int32_t qb_AudioProxy::R_IsArchiveDragging() {
  return call0(audioPI, [] { ae::IsArchiveDragging(); });
}

int32_t qb_AudioProxy::R_GetDragInfo(int32_t& xPos, int32_t& yPos, int32_t& width, int32_t& height,
                                     std::string& sampleName) {
  // Leaves early so that sampleName stays untouched; the assignment below would otherwise replace
  // it with a copy that went through the code page.
  if (!audioPI) return 0;
  // The engine writes the name into this copy of the caller's text, so sampleName must arrive long
  // enough to hold the answer and its closing zero.
  Ansi buffer(sampleName);
  call0(audioPI, [&] { ae::GetDragInfo(&xPos, &yPos, &width, &height, buffer.p()); });
  sampleName = buffer.back();
  return 0;
}

int32_t qb_AudioProxy::R_DidArchiveDrop() {
  return call0(audioPI, [] { ae::DidArchiveDrop(); });
}

int32_t qb_AudioProxy::R_DoDrag(int32_t arrangerX, int32_t arrangerY, const std::function<bool(double done)>& goOn) {
  // Uses call<int32_t> to pass on the engine's own result code, where the neighbouring drag
  // members use call0 and drop it.
  return call<int32_t>(audioPI, [&] { return ae::DoDrag(arrangerX, arrangerY, goOn); });
}

int32_t qb_AudioProxy::R_GetDropPos(int32_t& x, int32_t& y) {
  return call0(audioPI, [&] { ae::GetDropPos(&x, &y); });
}

// ---------------------------------------------------------------- 3D view

int32_t qb_AudioProxy::R_Do3DInit() {
  ProxyNeighbours& n = neighbours();
  const int32_t e = n.PREVIEWWINDOW_I();
  // The rectangle and parent are stored before the engine call, whether or not it is ready.
  // R_Move3DWindow and R_Set3DParent fall back on them when they are given -1.
  x3D = n.GetElemetLeft(e);
  y3D = n.GetElemetTop(e);
  w3D = n.GetElemetWidth(e);
  h3D = n.GetElemetHeight(e);
  f3D = 25;
  parent3D = n.GetSceneWindowHwnd(n.GetSceneIndex("ANIMATOR"));
  Ansi resources("3DResources"), textures("textures.erf");
  return call0(audioPI, [&] { ae::Do3DInit(resources.p(), textures.p(), x3D, y3D, w3D, h3D, parent3D, 3); });
}

int32_t qb_AudioProxy::R_Clear3D() {
  return call0(audioPI, [] { ae::Clear3D(); });
}

int32_t qb_AudioProxy::R_Stop3DPreview() {
  return call0(audioPI, [] { ae::Stop3DPreview(); });
}

int32_t qb_AudioProxy::R_Set3DParent(int32_t& handleParent, int32_t mode) {
  // -1 asks for the parent stored by R_Do3DInit. The handle put in its place is also written into
  // the caller's variable.
  if (handleParent == -1) handleParent = parent3D;
  return call0(audioPI, [&] { ae::Set3DParent(handleParent, mode); });
}

int32_t qb_AudioProxy::R_Move3DWindow(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
  // Each value is replaced on its own: x = -1, y = -1, width = 640, height = 480 gives the stored
  // corner with the new size. The caller's variables receive the replacements, and -1 cannot be
  // used as a real coordinate.
  if (x == -1) x = x3D;
  if (y == -1) y = y3D;
  if (width == -1) width = w3D;
  if (height == -1) height = h3D;
  trace("Move3DWindow   w: " + std::to_string(width) + "   h: " + std::to_string(height));
  return call0(audioPI, [&] { ae::Move3DWindow(x, y, width, height); });
}

// Does nothing unless playback is running. The order is: close the pool, set the full-screen
// flags, switch the screen mode, refresh the window, then let the engine go full screen and hang
// its view under the window of scene 0.
int32_t qb_AudioProxy::R_AnimatorFullScreen(int32_t /*width*/, int32_t /*height*/) {
  ProxyNeighbours& n = neighbours();
  if (!n.isPlaying()) return 0;
  if (n.poolInUse()) n.closePool();
  app_.FullScreenFlag = "true";
  app_.FullScreen3D = true;
  // The screen always goes to 640 x 480 at the depth measured at start.
  using Call = ProxyNeighbours::ScreenModeCall;
  // Only the first switch picks a call by Windows version; the flag set there sends later ones to
  // AScreenChange. The comparison ignores case, so "WinXP" takes AScreenMode, and a word outside
  // the three takes AScreenMode98.
  if (!n.switchModeUsed()) {
    const std::string& v = app_.WindowsVersionWord;
    const bool ntFamily = plat::text::equalsNoCase(v, "WINNT") || plat::text::equalsNoCase(v, "WIN2000") ||
                          plat::text::equalsNoCase(v, "WINXP");
    n.screenMode(ntFamily ? Call::AScreenMode : Call::AScreenMode98, 640, 480, app_.ColourDepth);
    n.setSwitchModeUsed(true);
  } else {
    n.screenMode(Call::AScreenChange, 640, 480, app_.ColourDepth);
  }
  n.UniversalBefehl("UB_UpdateWindow");
  const int32_t receiver = n.receiverHwnd();
  call0(audioPI, [&] { ae::AnimatorFullScreen(640, 480, receiver); });
  // A named variable is needed because R_Set3DParent takes its handle by reference and may
  // overwrite it.
  int32_t background = n.GetSceneWindowHwnd(0);
  R_Set3DParent(background, 1);
  n.setReceiverFullScreenInUse(true);
  return 0;
}

int32_t qb_AudioProxy::R_SetAmbientColors(int32_t red, int32_t green, int32_t blue) {
  return call0(audioPI, [&] { ae::SetAmbientColors(red, green, blue); });
}

int32_t qb_AudioProxy::R_SetDiffuseColors(int32_t red, int32_t green, int32_t blue) {
  return call0(audioPI, [&] { ae::SetDiffuseColors(red, green, blue); });
}
