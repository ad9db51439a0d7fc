#pragma once
// The trace's debug log window (IlvanesDebugger): a sizable top-level window
// titled "Debugger" with one multi-line text box (Liste) that shows the trace
// lines numbered, the newest on top. Around every scene switch it is detached
// (Lösen) and anchored again as a child of scene 1's window (Verankern).
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Neighbours.h"
#include "platform/gfx/Geometry.h"
#include "platform/gui/Types.h"

class WindowServices;

class IlvanesDebugger : public DebugLogWindowCalls {
 public:
  static constexpr int32_t DesignWidthTwips = 4680;
  static constexpr int32_t DesignHeightTwips = 3240;
  static constexpr int32_t ListeWidthTwips = 4695;
  static constexpr int32_t ListeHeightTwips = 9975;
  // The multi-line text box's limit; the oldest lines fall off the end.
  static constexpr std::size_t ListeLimit = 65535;

  explicit IlvanesDebugger(WindowServices& services);
  ~IlvanesDebugger() override;
  IlvanesDebugger(const IlvanesDebugger&) = delete;
  IlvanesDebugger& operator=(const IlvanesDebugger&) = delete;

  // The Load event: the window is made and shown as a top-level window.
  void Load() override;
  void PrintListe(std::string_view text) override;
  // The Resize event (the window's size changed).
  void Resize();
  void Loesen();
  void Verankern();

  bool loaded() const { return hwnd_ != 0; }
  plat::gui::Hwnd hWnd() const { return hwnd_; }
  const std::string& ListeText() const { return liste_; }
  // The text box's rectangle in the window.
  plat::Rect ListeRect() const { return listeRect_; }

 private:
  void draw();

  WindowServices& services_;
  plat::gui::Hwnd hwnd_ = 0;
  int32_t lineCounter_ = 0;
  std::string liste_;
  plat::Rect listeRect_;
};
