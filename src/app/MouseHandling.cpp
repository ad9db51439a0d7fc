// The mouse's program-wide meaning beyond the skin elements: presses,
// releases and moves of every scene window, drags from outside, and a sample
// carried from the engine's archive (or from another program) to where it is
// dropped, through the drag window that follows the cursor.
#include "app/EngineViewEvents.h"
#include "app/OutsideDrops.h"
#include "app/PlayPosition.h"
#include "app/UniMatrix.h"
#include "control/LongWork.h"
#include "engine/MP3Decode.h"
#include "engine/qb_AudioProxy.h"
#include "foundation/ExplorerHost.h"
#include "foundation/FoundationContext.h"
#include "foundation/ProgressWindow.h"
#include "foundation/Guarded.h"
#include "platform/downloader/Downloader.h"
#include "platform/files/Files.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "platform/toollib/RawPicture.h"
#include "skin/elements/Variant.h"
#include "skin/engine/MCAppMaster2.h"
#include "skin/scenes/FeatureViews.h"
#include "ui/qB_Archiv.h"
#include "ui/qb_DragDrop.h"

namespace {

namespace text = plat::text;
constexpr int kLeftButtonKey = 1;
constexpr int32_t kTwipsPerPixel = 15;

bool leftButtonDown() {
  return guardedOr(false, [] { return plat::gui::ws().getAsyncKeyState(kLeftButtonKey) < 0; });
}

}  // namespace

ScreenPoint UniMatrix::readCursor() {
  ScreenPoint p = state().CursorPos;
  guarded([&] {
    const plat::Point c = plat::gui::ws().cursorPos();
    p = {c.x, c.y};
  });
  state().CursorPos = p;
  return p;
}

void UniMatrix::openDragWindow() {
  guarded([&] { dragDrop_->Load(); });
}
void UniMatrix::closeDragWindow() {
  guarded([&] { dragDrop_->Unload(); });
}

// ---------------------------------------------------------------- presses, releases, moves

void UniMatrix::OrganizeMausDown(int16_t, int16_t, float x, float y, const std::string&, int32_t sceneIndex) {
  AppState& s = state();
  auto* arranger = features().published<ArrangerController>();
  if (s.VolumePopupShown && arranger != nullptr)
    guarded([&] { skinEngine().PopupScroller_HidePopUpScroller(arranger->SAMPLEVOLUME_SCROLL_I); });
  s.PressX = text::toInt32(x);
  s.PressY = text::toInt32(y);
  s.MouseHeld = true;
  const int32_t poolScene =
      guardedOr(0, [&] { return organizer().GetSceneIndex(features().sceneShowing(SceneShows::Pool)); });
  if (sceneIndex != poolScene) return;
  if (auto* pool = features().published<skin::scenes::SamplePoolController>())
    s.ArchivePressed = pool->ArchiveHolds(x, y);
}

void UniMatrix::OrganizeMausUp(int16_t, int16_t, float, float, const std::string&, int32_t) {
  if (dragDrop_->isDrag) closeDragWindow();
  eachFeature([](FeatureController& c) { c.MouseReleased(); });
  state().MouseHeld = false;
  playPosition_->EndButtonWind();
}

void UniMatrix::OrganizeMausMove(int16_t button, int16_t, float x, float y, const std::string& sceneName,
                                 int32_t sceneIndex) {
  AppState& s = state();
  // A press in the archive is forgotten once the mouse moves over another
  // scene: a switch away from the pool ends it.
  const int32_t poolScene =
      guardedOr(0, [&] { return organizer().GetSceneIndex(features().sceneShowing(SceneShows::Pool)); });
  if (sceneIndex != poolScene) s.ArchivePressed = false;
  if (!s.ArchivePressed) return;
  if (button != 1) {
    if (dragDrop_->isDrag) closeDragWindow();
    return;
  }
  if (dragDrop_->isDrag || text::toInt32(x) == s.PressX || text::toInt32(y) == s.PressY) return;
  dragDrop_->mDownX = text::toInt32(centerX() + GetSceneOffsetX(sceneName) + x);
  dragDrop_->mDownY = text::toInt32(centerY() + GetSceneOffsetY(sceneName) + y);
  openDragWindow();
}

int32_t UniMatrix::centerX() {
  return master_ ? guardedOr(0, [&] { return master_->GetCenterX(); }) : 0;
}
int32_t UniMatrix::centerY() {
  return master_ ? guardedOr(0, [&] { return master_->GetCenterY(); }) : 0;
}

// The offset of the scene the mouse is over from the main scene, in pixels.
int32_t UniMatrix::GetSceneOffsetX(const std::string& sceneName) { return sceneOffset(sceneName, false); }
int32_t UniMatrix::GetSceneOffsetY(const std::string& sceneName) { return sceneOffset(sceneName, true); }

int32_t UniMatrix::sceneOffset(const std::string& sceneName, bool vertical) {
  if (!master_) return 0;
  return guardedOr(0, [&] {
    const auto edge = [&](int32_t scene) {
      return vertical ? master_->Scene_GetSceneTop(scene) : master_->Scene_GetSceneLeft(scene);
    };
    const int32_t scene = organizer().GetSceneIndex(sceneName);
    const int32_t main = organizer().GetSceneIndex(features().baseScene());
    return text::toInt32(double(edge(scene) - edge(main)) / kTwipsPerPixel);
  });
}

// ---------------------------------------------------------------- drags from outside

void UniMatrix::OrganizeOLEDragOver(std::shared_ptr<skin::DropData>& data, int32_t& effect, int16_t button, int16_t,
                                    float x, float y, int16_t, const std::string& sceneName, int32_t) {
  effect = 0;
  if (button == 1 && !dragDrop_->isDrag) {
    guarded([&] { dragDrop_->TakeData(data.get(), effect); });
    dragDrop_->mDownX = text::toInt32(centerX() + GetSceneOffsetX(sceneName) + x);
    dragDrop_->mDownY = text::toInt32(centerY() + GetSceneOffsetY(sceneName) + y);
    openDragWindow();
  } else if (button == 1) {
    const ScreenPoint c = readCursor();
    guarded([&] { dragDrop_->MoveDD(c.x, c.y); });
    guarded([&] { services_.proxy.R_UpdateDisplayWindows(); });
  } else if (dragDrop_->isDrag) {
    closeDragWindow();
  }
}

// ---------------------------------------------------------------- the engine's archive drag

void UniMatrix::OrganizeArchiveDrag() {
  AppState& s = state();
  EngineFlagWords& f = services_.proxy.appState().Flags;
  if (s.DragStartX < 0) {
    const ScreenPoint c = readCursor();
    s.DragStartX = c.x;
    s.DragStartY = c.y;
  }
  if (dragDrop_->isDrag) return;
  if (!leftButtonDown()) {
    s.DragStartX = -1000;
    f.DragStart.store(0);
    return;
  }
  const ScreenPoint c = readCursor();
  if (c.x == s.DragStartX && c.y == s.DragStartY) return;
  s.EngineTextBuffer.assign(513, ' ');
  int32_t x = 0, y = 0, w = 0, h = 0;
  guarded([&] { services_.proxy.R_GetDragInfo(x, y, w, h, s.EngineTextBuffer); });
  dragDrop_->xSample = x;
  dragDrop_->ySample = y;
  dragDrop_->wSample = w;
  dragDrop_->hSample = h;
  openDragWindow();
  s.DragStartX = -1000;
  f.DragStart.store(0);
}

void UniMatrix::FollowDragWindow() {
  if (!IsKeyDown("MausLinks")) {
    closeDragWindow();
    if (dragDrop_->sampleMode == 1 || dragDrop_->sampleMode == 2) readCursor();
    return;
  }
  const ScreenPoint c = readCursor();
  guarded([&] { dragDrop_->MoveDD(c.x, c.y); });
  if (FeatureController* owner = shownSceneOwner()) guarded([&] { owner->FollowDrag(c.x, c.y, DragStep::Moved); });
}

void UniMatrix::OrganizeArchiveDrop() {
  AppState& s = state();
  int32_t x = 0, y = 0;
  guarded([&] { services_.proxy.R_GetDropPos(x, y); });
  guarded([&] { DropSample(x, y, s.EngineTextBuffer); });
  s.EngineTextBuffer.assign(513, ' ');
  if (!s.DropTaken && s.DragWindowShown) {
    const ScreenPoint at = arrangerPoint(x, y);
    constexpr int32_t kGivenUp = 5;
    const int32_t result = guardedOr(0, [&] {
      return layClipReading(app_, true, [&](const auto& goOn) {
        return services_.proxy.R_DoDrag(at.x - dragDrop_->xSample, at.y - dragDrop_->ySample, goOn);
      });
    });
    if (result == 4)
      showNotice("M_PLACE_TAKEN");
    else if (result > 1 && result != kGivenUp)
      guarded([&] { refusedDropMessage(); });
  }
  services_.proxy.appState().Flags.Drop.store(0);
  s.DragWindowShown = false;
}

void UniMatrix::refusedDropMessage() {
  const int32_t group = features().library().ShownSampleGroup();
  std::string key;
  if (group >= 1 && group <= 24)
    key = "M_NO_SAMPLE_DROP";
  else if (group >= 25 && group <= 27)
    key = "M_NO_BG_DROP";
  else if (group >= 28 && group <= 32)
    key = "M_NO_OBJECT_DROP";
  if (key.empty()) return;
  showNotice(key);
}

// A notice with one button and no answer routine.
void UniMatrix::showNotice(const std::string& textKey) {
  guarded([&] { features().view<skin::scenes::MessageController>().ShowNotice(textKey); });
}

// The scene under a screen point: the topmost scene window shown there, else the scene on screen.
std::string UniMatrix::sceneAt(int32_t x, int32_t y) {
  std::string scene;
  if (master_)
    guarded([&] {
      if (const int32_t index = master_->GetHitScene(x, y); index > 0) scene = master_->GetSceneName(index);
    });
  return scene.empty() ? organizer().actualScene() : scene;
}

FeatureController* UniMatrix::shownSceneOwner() {
  const FeatureRegistry::Entry* e = features().ownerOfScene(organizer().actualScene());
  return e != nullptr ? e->controller : nullptr;
}

// The scene under the point decides, through its row: a scene whose row
// takes no drops refuses every sound with a message.
FeatureController* UniMatrix::dropTarget(int32_t x, int32_t y) {
  const FeatureRegistry::Entry* e = features().ownerOfScene(sceneAt(x, y));
  // A page inside the scene shown (an effect page of the studio, a part of
  // the recording studio) belongs to that scene.
  if (e == nullptr) e = features().ownerOfScene(organizer().actualScene());
  return e != nullptr && e->row != nullptr && e->row->takesDrops ? e->controller : nullptr;
}

DropAnswer UniMatrix::offerDrop(const SoundDrop& drop, FeatureController* target) {
  DropAnswer answer = DropAnswer::Refused;
  if (target == nullptr) target = dropTarget(drop.x, drop.y);
  if (target != nullptr) guarded([&] { answer = target->TakeSoundDrop(drop); });
  if (answer == DropAnswer::Refused) guarded([&] { showNotice("M_NO_DROP_HERE"); });
  return answer;
}

// A screen point in the engine's arranger view: the main scene's track
// window, or the 3D studio's track while that scene shows.
ScreenPoint UniMatrix::arrangerPoint(int32_t x, int32_t y) {
  const AppState& s = state();
  const SceneOfFeature* scene = features().scene(organizer().actualScene());
  if (scene == nullptr || scene->arranger != ArrangerView::Animator)
    return {x - s.CenterOffsetX - s.TrackWindowRect.left, y - s.CenterOffsetY - s.TrackWindowRect.top};
  // The 3D studio's track lies in its own window, which lies inside the main scene.
  const int32_t index = organizer().GetSceneIndex(organizer().actualScene());
  const int32_t left = guardedOr(0, [&] { return skinEngine().Scene_GetSceneLeft(index); }) / plat::gui::TwipsPerPixel;
  const int32_t top = guardedOr(0, [&] { return skinEngine().Scene_GetSceneTop(index); }) / plat::gui::TwipsPerPixel;
  return {x - s.CenterOffsetX - left - s.AnimatorTrackRect.left, y - s.CenterOffsetY - top - s.AnimatorTrackRect.top};
}

void UniMatrix::DropSample(int32_t x, int32_t y, std::string& name) {
  AppState& s = state();
  s.DropTaken = true;
  name = services_.foundation.toolBox.TrimNull(name);
  if (text::trim(name).empty()) return;
  s.DropTaken = offerDrop({x, y, name, 0, false}) != DropAnswer::Clip;
}

void UniMatrix::OrganizeSceneMouse() {
  AppState& s = state();
  EngineFlagWords& f = services_.proxy.appState().Flags;
  if (s.VolumePopupShown) {
    if (auto* arranger = features().published<ArrangerController>())
      guarded([&] { skinEngine().PopupScroller_HidePopUpScroller(arranger->SAMPLEVOLUME_SCROLL_I); });
    s.VolumePopupShown = false;
  } else {
    FeatureController* owner = shownSceneOwner();
    const int32_t hwnd = owner != nullptr ? guardedOr(0, [&] { return owner->TrackViewClickWindow(); }) : 0;
    if (hwnd != 0) {
      guarded([&] {
        const ScreenPoint c = readCursor();
        const auto r = plat::gui::ws().windowRect(plat::gui::Hwnd(hwnd));
        const std::string scene = organizer().actualScene();
        const int32_t index = organizer().GetSceneIndex(scene);
        const float x = float(c.x - r.left), y = float(c.y - r.top);
        OrganizeMausDown(1, 0, x, y, scene, index);
        OrganizeMausUp(1, 0, x, y, scene, index);
      });
    }
  }
  f.ArrangerMouse1.store(0);
}

void UniMatrix::ClearArrangerMouseFlag() { services_.proxy.appState().Flags.ArrangerMouse3.store(0); }

void UniMatrix::DropWebFile(std::string& item) { outsideDrops_->DropWebFile(item); }

// ---------------------------------------------------------------- wiring

namespace {

// The dragged thing's picture: the arranger's clip picture for the pool's
// list, the pool element's file icon (ICON01 explorer, ICON02 archive) for its
// panes, from the line where that icon starts in the element's picture. A
// picture that cannot be had leaves the window's black background.
void drawDragPicture(const std::string& programFolder, SkinEngineFacade& skin, int32_t poolElement, int32_t mode,
                     plat::gui::Hwnd window, int32_t width, int32_t height) {
  plat::Surface* surface = plat::gui::ws().surface(window);
  if (surface == nullptr || width <= 0 || height <= 0) return;
  plat::Painter painter(*surface);
  painter.fillRect({0, 0, width, height}, plat::rgb(0, 0, 0));
  if (mode == 0) {
    const plat::Surface* clip =
        plat::toollib::ARaw2MemBild(programFolder + "Modules\\ArrangerConstants\\Runtime\\Clip.raw", width, height);
    if (clip != nullptr) painter.blit(*clip, {0, 0, width, height}, {0, 0});
  } else {
    const std::string icon = mode == 1 ? "ICON01" : "ICON02";
    const plat::Surface* source = skin.SamplePool_GetMemDC(poolElement, icon);
    const int32_t line = skin.SamplePool_GetMemDCHeight(poolElement, icon);
    if (source != nullptr) painter.blit(*source, {0, line, width, line + height}, {0, 0});
  }
  plat::toollib::ATempPic(0, 0, 0);
  plat::gui::ws().invalidate(window);
}

}  // namespace

// The sound-archive server is the installation's own copy of the archive
// pages, beside the program: there is no network to reach one.
std::unique_ptr<qB_Archiv> UniMatrix::makeArchivePane() {
  qB_Archiv::Downloader d;
  d.IsActive = [] { return plat::downloader::IsActive(); };
  d.Initialize = [] { return plat::downloader::Initialize(); };
  d.ShowDownloader = [](int32_t show) { return plat::downloader::ShowDownloader(show); };
  d.IsDownloadActive = [](const std::string& url) { return plat::downloader::IsDownloadActive(url); };
  d.IsAlreadyDownloaded = [](const std::string& url) { return plat::downloader::IsAlreadyDownloaded(url); };
  d.AddDownload = [this](const std::string& url, const std::string& description, const std::string& target) {
    const int32_t result = plat::downloader::AddDownload(url, description, target);
    if (result == plat::downloader::kDownloadNotWritten)
      guarded([&] { services_.foundation.toolBox.FileMessage("M_WRITE_FAILED", target); });
    return result;
  };
  const std::string host = "file://" + plat::files::toHost(state().ProgramFolder + "soundarchive").string();
  return std::make_unique<qB_Archiv>(services_.windows.values.downloadQueue, state().ProgramFolder, host, std::move(d));
}

void UniMatrix::wireDragAndDrop() {
  qb_DragDrop::Neighbours drag;
  drag.explorerFile = [this](std::string& buffer) {
    services_.proxy.R_GetExplorerFile(buffer);
    // The engine shows no explorer of its own: the pane's picked file is the one dragged.
    if (dragDrop_->sampleMode != 1) return;
    const std::string picked =
        guardedOr(std::string(), [&] { return services_.windows.explorerHost().qbe().pickedFile(); });
    if (!picked.empty()) buffer = picked + '\0';
  };
  drag.dropWebFile = [this](std::string& item) { DropWebFile(item); };
  drag.iconSize = [this](int32_t mode, int32_t& width, int32_t& height) {
    auto* pool = features().published<skin::scenes::SamplePoolController>();
    if (pool == nullptr) return false;
    (void)mode;
    const std::string w = skinEngine().GetElemetSpecial(pool->SAMPLE_WINDOW_I, "ICONB");
    const std::string h = skinEngine().GetElemetSpecial(pool->SAMPLE_WINDOW_I, "ICONH");
    if (w.empty() || h.empty()) return false;
    width = plat::text::toInt32(plat::text::val(w));
    height = plat::text::toInt32(plat::text::val(h));
    return true;
  };
  drag.drawPicture = [this](int32_t mode, plat::gui::Hwnd window, int32_t width, int32_t height) {
    auto* pool = features().published<skin::scenes::SamplePoolController>();
    drawDragPicture(state().ProgramFolder, skinEngine(), pool != nullptr ? pool->SAMPLE_WINDOW_I : 0, mode, window,
                    width, height);
  };
  drag.followDrag = [this](DragStep step) {
    const ScreenPoint c = state().CursorPos;
    if (FeatureController* owner = shownSceneOwner()) owner->FollowDrag(c.x, c.y, step);
  };
  drag.normalPointer = [this] { services_.foundation.toolBox.ZeigeZeiger(); };
  drag.dragWindowShown = &state().DragWindowShown;
  dragDrop_ = std::make_unique<qb_DragDrop>(std::move(drag));

  OutsideDrops::Neighbours drops;
  drops.download = [](const std::string& url, const std::string& target) {
    const int32_t result = plat::downloader::URLDownloadToFile(url, target);
    return result == 0                                       ? OutsideDrops::Download::Done
           : result == plat::downloader::kDownloadNotWritten ? OutsideDrops::Download::NotWritten
                                                             : OutsideDrops::Download::Failed;
  };
  drops.decode = [this](const std::string& mp3, const std::string& wave) {
    const MP3Decode::Outcome outcome = services_.mp3Decode().DecodeToProgramForm(mp3, wave);
    // Text named .mp3, an empty or a cut file is refused with a word; the user's own Cancel is not.
    if (outcome == MP3Decode::Outcome::NoSound)
      guarded([&] { services_.foundation.toolBox.FileMessage("M_IMPORT_NOT_A_SOUND", mp3); });
    if (outcome == MP3Decode::Outcome::NotWritten)
      guarded([&] { services_.foundation.toolBox.FileMessage("M_WRITE_FAILED", wave); });
    return outcome == MP3Decode::Outcome::Decoded;
  };
  // The place is asked before the file is taken in, and kept: a notice the
  // intake shows (a catalogue that cannot be written) may lie under the pointer.
  drops.accepts = [this](ScreenPoint at) {
    outsideDropTarget_ = dropTarget(at.x, at.y);
    return outsideDropTarget_ != nullptr &&
           guardedOr(false, [&] { return outsideDropTarget_->TakesSoundAt(at.x, at.y); });
  };
  drops.import = [this](const std::string& path) { return features().library().ImportSoundFile(path); };
  drops.cursor = [this] { return readCursor(); };
  drops.place = [this](ScreenPoint at, const CatalogueEntry& sample) {
    if (offerDrop({at.x, at.y, sample.name, sample.item, true}, std::exchange(outsideDropTarget_, nullptr)) !=
        DropAnswer::Clip)
      return;
    const ScreenPoint p = arrangerPoint(at.x, at.y);
    const int32_t answer = layClipReading(app_, true, [&](const auto& goOn) {
      return services_.proxy.R_ArrangerCreateNewClipAt(p.x, p.y, plat::text::toInt32(sample.length), sample.name,
                                                       sample.file, 1, sample.group, 0, 0, 0, 0, -1, goOn);
    });
    if (answer == 2) showNotice("M_PLACE_TAKEN");
    // Below the rows the track window shows (or off them) lies no track to take it.
    if (answer == 1) guarded([&] { services_.foundation.toolBox.FileMessage("M_NO_SAMPLE_DROP", sample.file); });
  };
  drops.pointer = [this](bool wait) {
    if (wait)
      services_.foundation.toolBox.ZeigeUhr();
    else
      services_.foundation.toolBox.ZeigeZeiger();
  };
  drops.refused = [this](const std::string& item, const std::string& reasonKey) {
    services_.foundation.toolBox.FileMessage(reasonKey, item);
  };
  outsideDrops_ = std::make_unique<OutsideDrops>(state(), services_.foundation.toolBox2, std::move(drops));
}

void UniMatrix::PreListenArchiveSample() {
  viewEvents_->PreListenArchiveSample([this] {
    if (dragDrop_ && dragDrop_->isDrag) closeDragWindow();
  });
}
