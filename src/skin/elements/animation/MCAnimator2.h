#pragma once
// The animation element (sub-type ANIMATION): it draws nothing itself but
// hosts the animation control on a borderless form (qBAnim) laid as a child
// window over its rectangle in the scene. The host makes the control load
// its animation library from the program folder and hands it a memory area;
// while the animation runs, a 100 ms timer sends "AN_TIMEREVENT" through the
// communication object. Nothing in the program starts it, so it loads and
// stays stopped.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/Types.h"
#include "skin/elements/ElementBase.h"

namespace plat::animocx {
class AnimationControl;
}

class ComObjectContract;
class MCAnimator2;

// The word the host hands the control with each library load.
inline constexpr const char* kAnimationTagWord = "Morvel4";

class qBAnim {
 public:
  qBAnim();
  ~qBAnim();
  qBAnim(const qBAnim&) = delete;
  qBAnim& operator=(const qBAnim&) = delete;

  MCAnimator2* Anim = nullptr;

  void UnloadAll();
  // The memory block's address (1,048,576 zeroed bytes, never released).
  uint8_t* BLOCKAllocate();
  void SetParentobject(ElementControl* caller) { parent_ = caller; }
  void SetInterface(MCInterface* facade) { interface_ = facade; }
  void CreateElement(MCAnimator2* Animator, const std::string& applikationspfad);
  void StarteAnimation();
  void StoppeAnimation();
  void SetComObject(ComObjectContract* komobject) { com_ = komobject; }

  plat::gui::Hwnd hwnd() const { return window_; }
  plat::animocx::AnimationControl* control() const { return control_.get(); }
  bool timerRunning() const { return timerOn_; }
  const std::string& applicationFolder() const { return folder_; }

 private:
  bool handle(plat::gui::Message& m);

  plat::gui::Hwnd window_ = 0;
  std::unique_ptr<plat::animocx::AnimationControl> control_;
  bool timerOn_ = false;
  ComObjectContract* com_ = nullptr;
  MCInterface* interface_ = nullptr;
  ElementControl* parent_ = nullptr;
  std::string folder_;
};

class MCAnimator2 : public ElementBase {
 public:
  MCAnimator2();
  ~MCAnimator2() override;

  std::unique_ptr<qBAnim> Anim;

  void CreateElement(const ElementCreateArgs& args) override;
  void SetInterface(MCInterface* interfaceobject) override;
  void SetLeinwand(ElementCanvas* F) override { canvas_ = F; }
  void LoadGraphics(MCSourceMaster* sourcemaster) override { pictures_.load(sourcemaster); }
  void Paint() override;
  void UnloadAll() override;

  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t = 0, int32_t = 0) override { return HitTest(mausx, mausy); }
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift, bool itsme = false) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool = false) override { return HitTest(mausx, mausy); }
  // Places the host window again; no command.
  void PushMe(bool = true) override { Paint(); }

  void StartAnimation();
  void StopAnimation();
  void SetComunicationObject(ComObjectContract* kom);

  ElementCanvas* canvas() const { return canvas_; }

 private:
  bool HitTest(int32_t mausx, int32_t mausy) const;

  ElementCanvas* canvas_ = nullptr;
  std::string folder_;
  HostedPictures pictures_;
};
