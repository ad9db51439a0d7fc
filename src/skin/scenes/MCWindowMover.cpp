/*
 * Builds one element from its record, keeps the current state number and paints the picture that
 * belongs to it. CreateElement must run first, then LoadGraphics and the canvas assignment,
 * because Paint draws nothing without both a picture and a canvas. Pointer handling rests on one
 * rectangle test, shared by the move, press, release and fade checks. StartFade switches to a
 * rollover picture, and repeated DoFadeControl calls switch back once the pointer has been away
 * long enough. UnloadAll ends this cycle by dropping the canvas, the pictures and the borrowed
 * pointers.
 */
#include "skin/scenes/MCWindowMover.h"

#include "foundation/MCPersistanceMaster2.h"
#include "foundation/MCToolBox2.h"
#include "platform/clock/Clock.h"
#include "platform/text/Text.h"
#include "skin/elements/MCInterface.h"

MCWindowMover::MCWindowMover() {
    MAUSDOWNEVENT = true;
    ActiveElement = false;
}

MCWindowMover::~MCWindowMover() = default;

int32_t MCWindowMover::now() const { return static_cast<int32_t>(plat::clock::now()); }

void MCWindowMover::CreateElement(const ElementCreateArgs& args) {
    interface_ = args.interfaceobject;
    tool_ = args.toolobject;
    elementIndex_ = args.elementindex;
    persistence_ = args.PersistanceMaster;
    buttoncoll_ = args.buttoncoll;
    // Without a record the element keeps the pointers stored above but gets no pictures, modes or
    // specials.
    if (!args.TB) return;
    const MCTransferbutton& tb = *args.TB;
    // The attributes must be copied first: the mode flags, the persistence lookup and the specials
    // below all read the element's own fields.
    CF::CopyElementAttributes(*this, tb);
    modes_ = CF::ReadButtonModes(BSubTyp);

    auto make = [&](const std::string& name) { return skin::cf::CreateElementBitmap(args.bitmapcoll, name); };
    active_ = make(tb.Active);
    invisible_ = make(tb.Invisible);
    activeRollover_ = make(tb.ActiveRollover);
    passive_ = make(tb.Passive);
    passiveRollover_ = make(tb.PassiveRollover);

    std::string word = tb.state;
    if (!BPersistenz.empty() && persistence_) {
        // A stored value beats the record's start state, but an empty one counts as not stored and
        // leaves the record's word in force.
        const std::string stored = persistence_->GetPersistantValue(BName, persistence_->CPersistenz(BPersistenz));
        if (!stored.empty()) word = stored;
    }
    state_ = CF::GetPhaseIndex(word);

    // Shortcuts are only kept: a window mover registers none.
    copyRecordTables(tb, elementIndex_, false, [this](const std::string& k, const std::string& v) { readSpecial(k, v); });
}

void MCWindowMover::readSpecial(const std::string& key, const std::string& value) {
    using plat::text::equalsNoCase;
    // Text that is not a number counts as 0, so the menu then starts at the converted zero offset.
    auto wholeNumber = [](const std::string& text) {
        const auto n = plat::text::parseNumber(text);
        return n ? plat::text::toInt32(*n) : 0;
    };
    if (equalsNoCase(key, "CONTEXTMENU")) {
        // A value that names no element gives no menu.
        const MCTransferbutton* record = buttoncoll_ ? buttoncoll_->find(value) : nullptr;
        if (record && interface_ && interface_->MakeContextMenu) contextMenu_ = interface_->MakeContextMenu(*record, this);
    } else if (equalsNoCase(key, "ContextStartX")) {
        // The offset is converted and added to the scene's left edge once, while the record is
        // read. With a converted offset of 20 and a scene at 300, the stored position is 320.
        if (interface_) contextX_ = interface_->CalcKoord(wholeNumber(value)) + interface_->GetSceneLeft(scene);
    } else if (equalsNoCase(key, "ContextStartY")) {
        if (interface_) contextY_ = interface_->CalcKoord(wholeNumber(value)) + interface_->GetSceneTop(scene);
    }
}

std::string MCWindowMover::GetSpecialValue(const std::string&) { return {}; }

// Returns null both for an unknown state and for a state whose picture was not made, so callers
// must check the result.
MCBitmap* MCWindowMover::picture(int32_t state) const {
    switch (state) {
        case ElementState::Passive: return passive_.get();
        case ElementState::PassiveRollover: return passiveRollover_.get();
        case ElementState::Active: return active_.get();
        case ElementState::ActiveRollover: return activeRollover_.get();
        case ElementState::Invisible: return invisible_.get();
        default: return nullptr;
    }
}

void MCWindowMover::LoadGraphics(MCSourceMaster* sourcemaster) {
    for (MCBitmap* b : {active_.get(), passive_.get(), activeRollover_.get(), passiveRollover_.get(), invisible_.get()})
        if (b) b->LoadGraphics(sourcemaster, false);
}

void MCWindowMover::Paint() {
    // No fall-back to another state's picture.
    if (MCBitmap* b = picture(state_); b && canvas_) b->Paint(canvas_, this, 0, 0, false, true);
}

void MCWindowMover::SetText(const std::string& text, const std::string& Textcolor, const std::string& Buttonstate) {
    SetTextOnStatePictures({passive_.get(), passiveRollover_.get(), active_.get(), activeRollover_.get()}, text, Textcolor,
                           Buttonstate);
}

void MCWindowMover::SetRadioGroup(ElementControl* RGroup, int32_t mindex) {
    radio_ = RGroup;
    radioMember_ = true;
    radioIndex_ = mindex;
}

void MCWindowMover::SetPlayerGroup(ElementControl* Group, int32_t mindex) {
    player_ = Group;
    playerMember_ = true;
    playerIndex_ = mindex;
}

void MCWindowMover::PaintSilent(int32_t elementState) {
    state_ = elementState;
    Paint();
}

// Without the force flag an unchanged state is not painted again. The third parameter has no
// effect here.
void MCWindowMover::SetElementState(int32_t elementState, bool Paintforceflag, bool) {
    if (!Paintforceflag && elementState == state_) return;
    state_ = elementState;
    Paint();
}

// Works only for elements with the invisible mode. The state before hiding is not remembered: an
// active element that is hidden and shown again comes back passive.
void MCWindowMover::SetElementVisible(bool visiblestate) {
    if (!modes_.invisible) return;
    if (visiblestate && state_ == ElementState::Invisible) {
        state_ = ElementState::Passive;
        Paint();
    } else if (!visiblestate && state_ != ElementState::Invisible) {
        state_ = ElementState::Invisible;
        Paint();
    }
}

void MCWindowMover::ResetElement() {
    if (state_ != ElementState::Passive) SetElementState(ElementState::Passive, true);
}

// The group name is compared without regard to case, and only the plain active state is reset; an
// element in active rollover keeps its state.
void MCWindowMover::ResetRadioGroup(const std::string& RadioGroupName) {
    if (plat::text::equalsNoCase(RadioGroupName, BRadiogroup) && state_ == ElementState::Active) ResetElement();
}

// All four edges are exclusive. With BLeft 10 and BWidth 5, x hits from 11 to 14, and a width of 0
// or 1 is never hit.
bool MCWindowMover::HitTest(int32_t x, int32_t y) const {
    return BLeft < x && x < BLeft + BWidth && BTop < y && y < BTop + BHeight;
}

bool MCWindowMover::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t, int32_t) { return HitTest(mausx, mausy); }

bool MCWindowMover::MausDownCheck(int32_t mausx, int32_t mausy, int32_t, int32_t, bool) {
    // This mode blocks presses only; the move and release checks still report hits.
    if (modes_.notouch) return false;
    const bool hit = HitTest(mausx, mausy);
    if (hit) {
        PushMe(true);
        // The menu opens at the position taken from the specials, not at the pointer.
        if (contextMenu_) contextMenu_->ShowContext(contextX_, contextY_);
    }
    return hit;
}

bool MCWindowMover::MausUpCheck(int32_t mausx, int32_t mausy, bool) { return HitTest(mausx, mausy); }

void MCWindowMover::StartFade() {
    if (state_ == ElementState::Active)
        SetElementState(ElementState::ActiveRollover, true);
    else if (state_ == ElementState::Passive)
        SetElementState(ElementState::PassiveRollover, true);
    // The time is set in every state, even when no rollover picture was chosen, because
    // DoFadeControl measures from it.
    BFadestarttime = now();
}

// Returns true while the fade must go on and false once it is over. A pointer inside the element
// restarts the countdown on each call.
bool MCWindowMover::DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) {
    if (HitTest(actualMouseX, actualMouseY)) {
        BFadestarttime = now();
        return true;
    }
    // Moving the start back by 1000 exceeds the limit of 500, so the fade ends on the first call
    // with the pointer outside.
    if (modes_.nofade) BFadestarttime -= 1000;
    const double elapsed = static_cast<double>(now() - BFadestarttime);
    // The result falls from 1000 to 0 over 500 clock units. At 250 elapsed it is 500, at 500 it is
    // 0 and still counts as running, and at 501 it is -2 and the rollover ends.
    const int32_t remaining = plat::text::toInt32((1.0 - elapsed / 500.0) * 1000.0);
    if (remaining >= 0) return true;
    if (state_ == ElementState::PassiveRollover)
        SetElementState(ElementState::Passive, true);
    else if (state_ == ElementState::ActiveRollover)
        SetElementState(ElementState::Active, true);
    return false;
}

void MCWindowMover::UnloadAll() {
    // The menu was created with this element as an argument, so it is unloaded and released before
    // the element's own pointers and pictures go.
    if (contextMenu_) {
        contextMenu_->UnloadAll();
        contextMenu_.reset();
    }
    player_ = nullptr;
    radio_ = nullptr;
    interface_ = nullptr;
    persistence_ = nullptr;
    tool_ = nullptr;
    canvas_ = nullptr;
    unloadPictures({&invisible_, &passive_, &active_, &activeRollover_, &passiveRollover_});
    tables_.clear();
}
