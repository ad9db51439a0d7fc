#pragma once
// The wave-editor element: a rectangle of its scene covered by a borderless
// host window (qBEditor, or qBEditorNew when the special "NEWEditor" is
// "true") that carries the wave-editor control editCtrl. Controllers fetch
// the element by name and drive the control; the host turns the control's
// events into the element's commands ("WE_..." values) and hands the keys
// pressed in it to the interface.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/gui/Types.h"
#include "skin/elements/ElementBase.h"

namespace plat::waveeditor {
class WaveEditor;
}

class MCWaveEditor2;

// The older host: forwards scroll-position and zoom changes.
class qBEditor {
 public:
  qBEditor();
  virtual ~qBEditor();
  qBEditor(const qBEditor&) = delete;
  qBEditor& operator=(const qBEditor&) = delete;

  void UnloadAll();
  void CreateElement(MCWaveEditor2* element, MCPersistanceMaster2* persistence, MCInterface* interfaceobject);
  void SetParentobject(MCWaveEditor2* element) { parentObject_ = element; }

  plat::gui::Hwnd hwnd() const { return window_; }
  plat::waveeditor::WaveEditor* editCtrl() const { return control_.get(); }

 protected:
  virtual void connect();
  void command(const std::string& value, int32_t elementIndex, const std::string& scrollValue);

  plat::gui::Hwnd window_ = 0;
  std::unique_ptr<plat::waveeditor::WaveEditor> control_;
  MCWaveEditor2* element_ = nullptr;
  MCInterface* interface_ = nullptr;
  MCWaveEditor2* parentObject_ = nullptr;
  int filter_ = 0;
};

// The newer host: forwards the named changes and the scroll position.
class qBEditorNew : public qBEditor {
 protected:
  void connect() override;
};

class MCWaveEditor2 : public ElementBase {
 public:
  MCWaveEditor2();
  ~MCWaveEditor2() override;

  // ---- element contract
  void CreateElement(const ElementCreateArgs& args) override;
  void SetLeinwand(ElementCanvas* F) override { canvas_ = F; }
  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  void Paint() override;
  void UnloadAll() override;
  bool MausMoveCheck(int32_t x, int32_t y, int32_t = 0, int32_t = 0) override { return IsInside(x, y); }
  bool MausDownCheck(int32_t x, int32_t y, int32_t, int32_t, bool = false) override;
  bool MausUpCheck(int32_t x, int32_t y, bool = false) override { return IsInside(x, y); }
  void PushMe(bool DoCalls = true) override;
  void StartFade() override;
  bool DoFadeControl(int32_t, int32_t) override { return false; }
  void ResetRadioGroup(const std::string& = {}) override {}
  void ResetElement() override {}
  void DoScrollControl(int32_t, int32_t) override {}
  int32_t GetDBIndex() override { return dbIndex; }

  // Sets the sample path and loads it into the control; takes the path
  // alone and answers 0.
  using ElementControl::LoadSample;
  int32_t LoadSample(const std::string& path) override;
  const std::string& Samplepath() const { return samplePath_; }
  void Samplepath(const std::string& path) { samplePath_ = path; }

  int32_t dbIndex = 0;
  std::unique_ptr<qBEditor> editor;

  MCInterface* interfaceObject() const { return interface_; }

 private:
  bool IsInside(int32_t x, int32_t y) const {
    return BLeft < x && x < BLeft + BWidth && BTop < y && y < BTop + BHeight;
  }
  void ReloadSample();
  void childStyle();

  ElementCanvas* canvas_ = nullptr;
  std::string appPath_;
  std::string samplePath_;
  HostedPictures pictures_;
};
