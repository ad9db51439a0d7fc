/*
 * Hosts an animation control in a window of its own and ties that window to a skin element.
 * MCAnimator2 owns one qBAnim, built in CreateElement from the element's rectangle; the qBAnim
 * owns the window and the control on it. Start and stop calls pass down to the host, while timer
 * ticks go out through the communication object and drops come back up to the element. Without a
 * running window system the host has neither window nor control, and its methods check for that.
 * Unloading stops the timer and hides the window before the host is destroyed.
 */
#include "skin/elements/animation/MCAnimator2.h"

#include "foundation/Guarded.h"
#include "foundation/MCToolBox2.h"
#include "platform/animocx/AnimationControl.h"
#include "platform/gui/Gui.h"
#include "skin/elements/AppMasterContract.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/WindowCanvas.h"

namespace {

constexpr std::size_t kBlockBytes = 1048576;
// The area starts 1024 bytes into the block and ends at 1024 + 524288 = 525312, well inside its
// 1048576 bytes. Keep offset plus length within kBlockBytes when changing any of the three.
constexpr int32_t kAreaOffset = 1024;
constexpr int32_t kAreaLength = 524288;

// The folder as given, or the program's own when empty, ending with "\".
std::string folderOf(const std::string& given) {
  std::string folder = given.empty() ? MCToolBox2().FindAppPath() : given;
  // The empty test has to come first, because back() on an empty string is undefined.
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

}  // namespace

// ---------------------------------------------------------------- host form

qBAnim::qBAnim() = default;

// The control goes before the window it was built on. The destructor is defined in this file
// because the header only forward-declares AnimationControl, and unique_ptr needs the full type to
// delete it.
qBAnim::~qBAnim() {
  control_.reset();
  if (window_ && plat::gui::running()) plat::gui::ws().releaseWindow(window_);
}

uint8_t* qBAnim::BLOCKAllocate() { return plat::animocx::allocateProcessBlock(kBlockBytes); }

void qBAnim::CreateElement(MCAnimator2* Animator, const std::string& applikationspfad) {
  folder_ = folderOf(applikationspfad);
  Anim = Animator;
  // Leaving here keeps window_ at 0 and control_ null, the state the other methods test for.
  if (!Animator || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  window_ = ws.createWindow(0, plat::Rect::fromSize(Animator->BLeft, Animator->BTop, 1, 1), 0, "qBAnim");
  // The handler holds a bare this, so the window must not outlive the object; the destructor
  // releases it.
  ws.setHandler(window_, [this](plat::gui::Message& m) { return handle(m); });
  control_ = std::make_unique<plat::animocx::AnimationControl>(window_);
  // Each step has its own guard, so that a control failing in one still gets the others.
  guarded([&] { control_->Place(0, 0, Animator->BWidth, Animator->BHeight); });
  guarded([&] {
    ws.setWindowPos(window_, plat::gui::HwndTop, Animator->BLeft, Animator->BTop, Animator->BWidth, Animator->BHeight,
                    plat::gui::swp::NoActivate);
  });
  // Both loads are made whatever the first one did.
  guarded([&] { control_->LoadAnimationLibrary(folder_ + "animation2.dll", kAnimationTagWord); });
  guarded([&] { control_->LoadAnimationLibrary("animation2.dll", kAnimationTagWord); });
  guarded([&] { control_->SetMemoryArea(BLOCKAllocate() + kAreaOffset, kAreaLength); });
}

// A playing animation shows; the form and the control stay as they are when
// it stops, with the frame they showed.
void qBAnim::StarteAnimation() {
  if (control_) {
    control_->Start();
    control_->SetVisible(true);
  }
  if (!window_ || !plat::gui::running()) return;
  plat::gui::ws().show(window_, true);
  timerOn_ = true;
  plat::gui::ws().setTimer(window_, 1, plat::animocx::kFrameMs);
}

void qBAnim::StoppeAnimation() {
  if (control_) control_->Stop();
  // Cleared as well as killing the timer: handle() checks it, so a tick that still arrives after
  // the stop is swallowed without sending an event.
  timerOn_ = false;
  if (window_ && plat::gui::running()) plat::gui::ws().killTimer(window_, 1);
}

bool qBAnim::handle(plat::gui::Message& m) {
  using plat::gui::MessageType;
  if (m.type == MessageType::Timer && m.timerId == 1) {
    if (timerOn_ && com_) guarded([&] { com_->MCBefehl("AN_TIMEREVENT", "", "", 0, std::nullopt); });
    return true;
  }
  if (m.type == MessageType::DropFiles || m.type == MessageType::DropText) {
    // parent_ is the MCAnimator2 that built this host, so a drop on the animation reaches the
    // element as if it had landed there.
    if (parent_) guarded([&] { parent_->UniversalObjectBefehl("OLEDragDrop", skin::dropEventValues(m)); });
    return true;
  }
  return false;
}

void qBAnim::UnloadAll() {
  // Ends the ticks before com_ is cleared. The window is only hidden here; the destructor releases
  // it.
  StoppeAnimation();
  if (window_ && plat::gui::running()) plat::gui::ws().show(window_, false);
  Anim = nullptr;
  com_ = nullptr;
  interface_ = nullptr;
  parent_ = nullptr;
}

// ---------------------------------------------------------------- element

MCAnimator2::MCAnimator2() { MAUSDOWNEVENT = false; }

MCAnimator2::~MCAnimator2() = default;

void MCAnimator2::CreateElement(const ElementCreateArgs& args) {
  folder_ = folderOf(args.applikationspfad);
  persistence_ = args.PersistanceMaster;
  // Without a record no host is built, and Anim stays null for the methods below to test.
  if (!args.TB) return;
  guarded([&] { pictures_.create(args, *args.TB, true); });
  // Has to come before the host is built, since qBAnim::CreateElement reads its position and size
  // from this element.
  CF::CopyElementAttributes(*this, *args.TB);
  copyRecordTables(*args.TB, 0, false);
  guarded([&] {
    Anim = std::make_unique<qBAnim>();
    Anim->CreateElement(this, folder_);
    Anim->SetParentobject(this);
  });
}

void MCAnimator2::SetInterface(MCInterface* interfaceobject) {
  interface_ = interfaceobject;
  // The host gets the interface only if it already exists, so this call belongs after
  // CreateElement.
  if (Anim) Anim->SetInterface(interfaceobject);
}

bool MCAnimator2::HitTest(int32_t mausx, int32_t mausy) const {
  return BLeft < mausx && mausx < BLeft + BWidth && BTop < mausy && mausy < BTop + BHeight;
}

bool MCAnimator2::MausDownCheck(int32_t mausx, int32_t mausy, int32_t, int32_t, bool) {
  const bool hit = HitTest(mausx, mausy);
  if (hit) PushMe(true);
  return hit;
}

// Placed as a child of the scene window at every paint; whether it shows is
// left as it is.
void MCAnimator2::Paint() {
  if (!Anim || !Anim->hwnd() || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  const auto w = Anim->hwnd();
  // The rectangle is read afresh each time, so a moved or resized element takes its window along
  // at the next paint.
  guarded([&] { ws.setWindowPos(w, plat::gui::HwndTop, BLeft, BTop, BWidth, BHeight, plat::gui::swp::NoActivate); });
  guarded([&] { adoptHostWindow(w, canvas_); });
}

void MCAnimator2::StartAnimation() {
  if (Anim) Anim->StarteAnimation();
}

void MCAnimator2::StopAnimation() {
  if (Anim) Anim->StoppeAnimation();
}

void MCAnimator2::SetComunicationObject(ComObjectContract* kom) {
  // The object is not kept here: a call made before CreateElement has built the host is lost.
  if (Anim) Anim->SetComObject(kom);
}

void MCAnimator2::UnloadAll() {
  pictures_.unload();
  interface_ = nullptr;
  if (Anim) {
    if (Anim->hwnd() && plat::gui::running()) {
      plat::gui::ws().show(Anim->hwnd(), false);
      // Detached from the scene before the host is destroyed: a child window goes down with its
      // parent, which would leave the host holding a dead handle.
      plat::gui::ws().setParent(Anim->hwnd(), 0);
    }
    Anim->UnloadAll();
    Anim.reset();
  }
  persistence_ = nullptr;
  canvas_ = nullptr;
  tables_.clear();
}
