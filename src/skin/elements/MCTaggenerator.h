#pragma once
// The lettering-tag editor element: a tag host window (TagForm) placed over
// the element's rectangle in its scene, shown in every state but 4. It reads
// its mark colours, transparent colour and letter limit from its specials
// and hands every tag operation to its host window unchanged. It takes no
// part in the mouse routing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "skin/elements/ElementBase.h"
#include "skin/elements/TagForm.h"
#include "skin/elements/TagMembers.h"

class MCTaggenerator : public ElementBase, public TagMembers {
 public:
  explicit MCTaggenerator(TagControlMaker maker = makeLetterTagControl);
  ~MCTaggenerator() override;

  // ---- tag members
  void Set_Text(const std::string& text, const std::string& textColour = {}, const std::string& buttonState = {});
  void Change_Text(const std::string& text) override { host_->Change_Text(text); }
  void Distort_Concave() override { host_->Distort_Concave(); }
  void Distort(int32_t mode) override { host_->Distort(mode); }
  void ChangeTagColor(int32_t colour) override { host_->ChangeTagColor(colour); }
  void Undo() override { host_->Undo(); }
  void Redo() override { host_->Redo(); }
  void ChangeFontPath(const std::string& path) override { host_->ChangeFontPath(path); }
  void LoadBGPicture(std::string& path) override { host_->LoadBGPic(path); }
  bool SaveTag(const std::string& path, const std::string& tagId) override { return host_->SaveTagAsFile(path, tagId); }
  std::string LoadTag(const std::string& path) override { return host_->LoadTagFromFile(path); }
  void Clear_Tag() override { host_->ClearTag(); }
  void TagSetTempPath(const std::string& path) override { host_->SetTempPath(path); }
  bool Tag_ExportTag(const std::string& path) override { return host_->ExportTag(path); }
  bool Tag_ExportMiniTag(int32_t height, int32_t width, const std::string& path) override {
    return host_->ExportMiniTag(height, width, path);
  }

  // ---- element contract
  std::optional<int32_t> BStatus() override { return state_; }
  bool BStatus(int32_t value) override;
  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  void CreateElement(const ElementCreateArgs& args) override;
  void UnloadAll() override;
  void SetLeinwand(ElementCanvas* F) override { canvas_ = F; }
  void SetElementVisible(bool visiblestate) override { applyVisible(visiblestate); }
  void Paint() override;
  void SetElementState(int32_t elementState, bool Paintforceflag = false, bool fromfade = false) override;
  void SetElementStateLoud(int32_t elementState, bool Paintforceflag) override;

  TagForm& host() { return *host_; }
  // The colour texts and letter limit as the specials left them; a skin's
  // own tag also names its letter strip (below the skin's graphics folder)
  // and the text key of the word it shows from the start.
  struct Settings {
    std::string transparent = "&H1B1A02";
    int32_t maxLetters = 20;
    std::string markOutside = "&HFF0000";
    std::string markInside = "&HD7C88A";
    std::string markPoint = "&HD7C88A";
    std::string fontPath;
    std::string text;
  };
  const Settings& settings() const { return settings_; }

 private:
  std::unique_ptr<TagForm> host_;
  ElementCanvas* canvas_ = nullptr;
  std::string applicationFolder_;
  int32_t state_ = 0;
  Settings settings_;
  HostedPictures pictures_;
};

// A colour special's value as a colour text: "&H" put in front of a value
// longer than one character that lacks it, then the tool box's normalising.
std::string tagColourText(const std::string& value);
