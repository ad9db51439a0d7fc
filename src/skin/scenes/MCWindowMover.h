#pragma once
// The WINDOWMOVER element: the drag handle of a free-moveable scene window.
// It shows the picture of its state, answers the hit tests and opens its
// context menu when it has one; the skin engine moves the window while a
// press that hit it is held. It sends no command and keeps its specials to
// itself (the engine's special lookup gets "" from it).
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/CF.h"
#include "skin/elements/ElementBase.h"
#include "skin/elements/MCBitmap.h"

class MCWindowMover : public ElementBase {
public:
    MCWindowMover();
    ~MCWindowMover() override;

    void CreateElement(const ElementCreateArgs& args) override;
    void SetLeinwand(ElementCanvas* F) override { canvas_ = F; }
    void LoadGraphics(MCSourceMaster* sourcemaster) override;
    void Paint() override;
    void UnloadAll() override;
    int32_t GetDBIndex() override { return elementIndex_; }

    std::string GetSpecialValue(const std::string& key) override;
    void SetText(const std::string& text, const std::string& Textcolor, const std::string& Buttonstate) override;
    void SetRadioGroup(ElementControl* RGroup, int32_t mindex) override;
    void SetPlayerGroup(ElementControl* Group, int32_t mindex) override;

    std::optional<int32_t> BStatus() override { return state_; }
    bool BStatus(int32_t value) override {
        state_ = value;
        return true;
    }
    void PaintSilent(int32_t elementState) override;
    void SetElementState(int32_t elementState, bool Paintforceflag = true, bool fromfade = false) override;
    void SetElementVisible(bool visiblestate) override;
    void ResetElement() override;
    void ResetRadioGroup(const std::string& RadioGroupName = {}) override;

    bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
    bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift, bool itsme = false) override;
    bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
    void PushMe(bool DoCalls = true) override { (void)DoCalls; }

    void StartFade() override;
    bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) override;

    // What the mover was built with, for tests.
    bool hasContextMenu() const { return contextMenu_ != nullptr; }
    plat::Point contextStart() const { return {contextX_, contextY_}; }
    MCBitmap* picture(int32_t state) const;
    const ButtonModeFlags& modes() const { return modes_; }

private:
    bool HitTest(int32_t x, int32_t y) const;
    void readSpecial(const std::string& key, const std::string& value);
    int32_t now() const;

    MCToolBox2* tool_ = nullptr;
    MCPersistanceMaster2* persistence_ = nullptr;
    const skin::ElementRecordCollection* buttoncoll_ = nullptr;
    int32_t elementIndex_ = 0;
    int32_t state_ = 0;
    ButtonModeFlags modes_;
    std::unique_ptr<MCBitmap> passive_, passiveRollover_, active_, activeRollover_, invisible_;
    ElementCanvas* canvas_ = nullptr;
    std::unique_ptr<ElementControl> contextMenu_;
    int32_t contextX_ = 0;
    int32_t contextY_ = 0;
    ElementControl* radio_ = nullptr;
    bool radioMember_ = false;
    int32_t radioIndex_ = 0;
    ElementControl* player_ = nullptr;
    bool playerMember_ = false;
    int32_t playerIndex_ = 0;
};
