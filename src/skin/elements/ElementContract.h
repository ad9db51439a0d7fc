#pragma once
// The element control contract: the members every element class answers,
// under the same names in every kind, and the common public variables they
// carry. The skin engine, the facade's callers and the group elements reach
// an element only through this interface.
//
// Element classes share no behaviour through it: every member defaults to
// "not answered". A kind overrides what it answers; a call of a member that
// a kind lacks does nothing and gives the caller's default (false, 0, "",
// Empty). Kind-specific variables that others read or write by name are
// properties here: the getter answers std::nullopt and the setter false when
// the kind does not have them.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/ElementAttributeContract.h"
#include "foundation/KeyedCollection.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"
#include "skin/database/TransferRecords.h"
#include "skin/elements/EqualizerMembers.h"
#include "skin/elements/ListMembers.h"
#include "skin/elements/TextEditMembers.h"
#include "skin/elements/Variant.h"

class MCPersistanceMaster2;
class MCToolBox2;
class MCSourceMaster;
class MCInterface;
class AppMasterContract;
class ElementControl;

// Element states, held in BStatus. At interfaces the engine says "passive"
// for 0 and 1, "active" for 2 and 3.
struct ElementState {
  static constexpr int32_t Passive = 0;
  static constexpr int32_t PassiveRollover = 1;
  static constexpr int32_t Active = 2;
  static constexpr int32_t ActiveRollover = 3;
  static constexpr int32_t Invisible = 4;
};

namespace skin {

// Records found by name, without regard to case: the first record of a name
// wins, and a name no record has answers nullptr. The skin engine's lookup is
// an index into the records it keeps by position, so that a skin's records
// are held once; records added here (a small skin made in a test) are its own.
template <class T>
class RecordsByName {
 public:
  RecordsByName() { own_.resize(1); }
  // The records and their names live on elsewhere: positions 1..n of `store`,
  // `index` from name to position. Both must outlive the lookup.
  RecordsByName(std::vector<std::unique_ptr<T>>& store, const KeyedCollection<int32_t>& index)
      : store_(&store), index_(&index) {}
  RecordsByName(const RecordsByName&) = delete;
  RecordsByName& operator=(const RecordsByName&) = delete;

  // False when the name is taken; only for a lookup of its own records.
  bool add(std::string_view name, T record) {
    if (store_ != &own_ || ownIndex_.contains(name)) return false;
    own_.push_back(std::make_unique<T>(std::move(record)));
    return ownIndex_.add(name, static_cast<int32_t>(own_.size()) - 1);
  }
  const T* find(std::string_view name) const { return at(name); }
  T* find(std::string_view name) { return at(name); }

 private:
  T* at(std::string_view name) const {
    const int32_t* position = index_->find(name);
    if (position == nullptr || *position < 1 || static_cast<std::size_t>(*position) >= store_->size()) return nullptr;
    return (*store_)[static_cast<std::size_t>(*position)].get();
  }

  std::vector<std::unique_ptr<T>> own_;
  KeyedCollection<int32_t> ownIndex_;
  std::vector<std::unique_ptr<T>>* store_ = &own_;
  const KeyedCollection<int32_t>* index_ = &ownIndex_;
};

// The bitmap records by bitmap name and the element records by element name.
using BitmapCollection = RecordsByName<MCTransferBitmap>;
using ElementRecordCollection = RecordsByName<MCTransferbutton>;

// A list of element indexes keyed by the index as decimal text (the engine's
// fade, animation, push and dragged lists): each index at most once, in the
// order added.
class ElementIndexList {
 public:
  bool contains(int32_t index) const { return std::find(items_.begin(), items_.end(), index) != items_.end(); }
  // Adds the index unless it is there already; answers whether it was added.
  bool add(int32_t index) {
    if (contains(index)) return false;
    items_.push_back(index);
    return true;
  }
  void remove(int32_t index) { items_.erase(std::remove(items_.begin(), items_.end(), index), items_.end()); }
  const std::vector<int32_t>& items() const { return items_; }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void clear() { items_.clear(); }

 private:
  std::vector<int32_t> items_;
};

}  // namespace skin

// What elements draw on: a scene window, or the picture box that hosts a
// shaped element. Both measure in pixels and keep a persistent backing image,
// which is the drawing context elements copy into; a draw then invalidates the
// changed rectangle without erasing. The font properties are set by each text
// draw.
class ElementCanvas {
 public:
  virtual ~ElementCanvas() = default;

  virtual int32_t hWnd() const = 0;
  // The backing image; nullptr when the window has none (nothing is drawn).
  virtual plat::Surface* hDC() = 0;
  // The backing image for a drawing that covers `area` at once; what it
  // held before may be undefined there.
  virtual plat::Surface* hDCToCover(const plat::Rect& area) {
    (void)area;
    return hDC();
  }
  virtual void invalidate(const plat::Rect& r) = 0;
  // Whether what elements draw now would never be seen: a scene off the
  // screen is painted whole when it is first shown, so until then its
  // elements keep their state and draw nothing.
  virtual bool drawsLater() const { return false; }
  // The backing image an element draws on: none while it draws later.
  plat::Surface* drawingSurface() { return drawsLater() ? nullptr : hDC(); }
  plat::Surface* drawingSurfaceToCover(const plat::Rect& area) { return drawsLater() ? nullptr : hDCToCover(area); }
  // Forces the window to repaint at once (UpdateWindow).
  virtual void UpdateWindow() {}
  // The scene window's ChildHwnds collection (keyed by the handle as decimal
  // text); a shape box has none.
  virtual void AddChildHwnd(int32_t hwnd) { (void)hwnd; }
  // Sets the window's shape to the union of the rectangles (window pixels),
  // with redrawing; nullptr takes the shape away (the window is whole).
  virtual void SetWindowRgn(const std::vector<plat::Rect>* rects) { (void)rects; }

  virtual int32_t ScaleWidth() {
    auto* s = hDC();
    return s ? s->width() : 0;
  }
  virtual int32_t ScaleHeight() {
    auto* s = hDC();
    return s ? s->height() : 0;
  }

  int32_t ScaleMode = 3;  // 3 = pixels
  std::string FontName;
  float FontSize = 8.25f;
  bool FontBold = false;
  bool FontItalic = false;
  bool FontUnderline = false;
  uint32_t ForeColor = 0;  // COLORREF 0x00BBGGRR
};

// The common public variables every element kind exposes under these names
// (filled from the element record by the element-definition routines, read
// by the skin engine, the skin bitmap and other elements), plus the two
// every kind sets itself.
struct ElementAttributes : ElementAttributeFields {
  bool MAUSDOWNEVENT = false;
  bool ActiveElement = false;
  std::string Slide;
};

// The arguments of CreateElement. Each kind takes the ones its own argument
// list names and ignores the rest; pointers the engine does not have are null.
struct ElementCreateArgs {
  const MCTransferbutton* TB = nullptr;                // the element's record (transferButton)
  const skin::BitmapCollection* bitmapcoll = nullptr;  // BMPC
  const skin::ElementRecordCollection* buttoncoll = nullptr;
  MCPersistanceMaster2* PersistanceMaster = nullptr;
  MCSourceMaster* sourcemaster = nullptr;
  MCToolBox2* toolobject = nullptr;
  MCInterface* interfaceobject = nullptr;
  AppMasterContract* appmasterobject = nullptr;  // also `caller`
  int32_t elementindex = 0;
  double BPMs = 0;
  std::string applikationspfad;
  // Collections and objects of the engine that only a few kinds use (list
  // collection, matrix collection, animation lists, text master).
  void* listcollection = nullptr;
  void* myCollObject = nullptr;
  skin::ElementIndexList* AnimationOnColl = nullptr;
  skin::ElementIndexList* AnimationOffColl = nullptr;
  void* textMasterobject = nullptr;
};

// The universal file-dialog control (QB_UniDialog on the dialog element's
// form). A member answers Missing when the control cannot answer it.
class UniDialogControl {
 public:
  virtual ~UniDialogControl() = default;
  virtual skin::Variant GetCurrentSelection(const skin::Variant& id) {
    (void)id;
    return {};
  }
  virtual skin::Variant GetFileNameCount() { return {}; }
  virtual skin::Variant GetFileName(const skin::Variant& index) {
    (void)index;
    return {};
  }
  virtual skin::Variant GetSelectedFileName() { return {}; }
  virtual void EndDialog(const std::string& how) { (void)how; }
  virtual void StartDialog() {}
  virtual void SetDefPathAndFile(const skin::Variant& path) { (void)path; }
  virtual void SetCheck(const skin::Variant& id, bool checked) { (void)id, (void)checked; }
  virtual skin::Variant GetText(const skin::Variant& id) {
    (void)id;
    return {};
  }
  virtual void SetText(const skin::Variant& id, const skin::Variant& text) { (void)id, (void)text; }
  virtual void SetInitialDirectory(const skin::Variant& path) { (void)path; }
  // Nothing when the control cannot be asked.
  virtual std::optional<bool> GetCheck(const skin::Variant& id) {
    (void)id;
    return std::nullopt;
  }
};

// The themed member groups (list, combo drop-down, text field, equalizer)
// are declared in their own headers; every element carries them.
class ElementControl : public ElementAttributes,
                       public ListMembers,
                       public ComboListLink,
                       public TextEditMembers,
                       public EqualizerMembers {
 public:
  virtual ~ElementControl() = default;

  // --- Construction, drawing and release ---
  virtual void CreateElement(const ElementCreateArgs& args) { (void)args; }
  virtual void SetSpecialFadeColl(skin::ElementIndexList* coll) { (void)coll; }
  virtual void SetLeinwand(ElementCanvas* F) { (void)F; }
  virtual void LoadGraphics(MCSourceMaster* sourcemaster) { (void)sourcemaster; }
  virtual void Paint() {}
  virtual void UnloadAll() {}
  virtual void SetShapeBox(ElementCanvas* sbox) { (void)sbox; }
  virtual int32_t GetDBIndex() { return 0; }

  // --- Records ---
  virtual void AddShortCut(const std::string& name, const std::string& value) { (void)name, (void)value; }
  virtual void AddSpecial(const std::string& name, const std::string& value) { (void)name, (void)value; }
  virtual std::string GetSpecialValue(const std::string& key) {
    (void)key;
    return {};
  }

  // --- State ---
  virtual std::optional<int32_t> BStatus() { return std::nullopt; }
  virtual bool BStatus(int32_t value) {
    (void)value;
    return false;
  }
  virtual void SetElementState(int32_t elementState, bool Paintforceflag = false, bool fromfade = false) {
    (void)elementState, (void)Paintforceflag, (void)fromfade;
  }
  virtual void SetElementStateLoud(int32_t elementState, bool Paintforceflag) {
    (void)elementState, (void)Paintforceflag;
  }
  virtual void PaintSilent(int32_t elementState) { (void)elementState; }
  virtual void SetElementVisible(bool visiblestate) { (void)visiblestate; }
  // See SkinEngineFacade::SetTextRoom.
  virtual void SetTextRoom(int32_t height) { (void)height; }
  virtual void ResetElement() {}
  virtual void ResetRadioGroup(const std::string& RadioGroupName = {}) { (void)RadioGroupName; }
  virtual void SetRadioGroup(ElementControl* RGroup, int32_t mindex) { (void)RGroup, (void)mindex; }
  virtual void SetPlayerGroup(ElementControl* Group, int32_t mindex) { (void)Group, (void)mindex; }
  // A group's reaction to a member's press (radio group: loud says whether
  // the member sent its command; player control: loud is ignored).
  virtual void Memberpushed(int32_t mindex, bool loud = true) { (void)mindex, (void)loud; }

  // --- Input ---
  virtual bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) {
    (void)mausx, (void)mausy, (void)Button, (void)Shift;
    return false;
  }
  virtual bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift, bool itsme = false) {
    (void)mausx, (void)mausy, (void)Button, (void)Shift, (void)itsme;
    return false;
  }
  virtual bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) {
    (void)mausx, (void)mausy, (void)itsme;
    return false;
  }
  // The click action; DoCalls left out means true (the command is sent).
  virtual void PushMe(bool DoCalls = true) { (void)DoCalls; }
  // What a click shows, without its command and without moving a transport
  // group: the owner does the button's work itself.
  virtual void ShowPushed() { PushMe(false); }
  virtual void ShortcutEvent(const std::string& message, int32_t Button, int32_t Shift, int32_t x, int32_t y) {
    (void)message, (void)Button, (void)Shift, (void)x, (void)y;
  }

  // --- Per-tick members ---
  virtual void StartFade() {}
  virtual bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) {
    (void)actualMouseX, (void)actualMouseY;
    return false;
  }
  virtual void StartAnim() {}
  virtual bool DoAnimControl(int32_t mausx, int32_t mausy) {
    (void)mausx, (void)mausy;
    return false;
  }
  virtual void DoScrollControl(int32_t mausx, int32_t mausy) { (void)mausx, (void)mausy; }
  virtual void SetDeadTime(int32_t msec) { (void)msec; }

  // --- Generic channels ---
  virtual skin::Variant GetValue(const std::string& parameter) {
    (void)parameter;
    return skin::Variant::empty();
  }
  virtual void SetValue(const std::string& parameter, const skin::Variant& value) { (void)parameter, (void)value; }
  virtual skin::Variant UniversalObjectBefehl(const std::string& FunctionName, const skin::VariantList& values) {
    (void)FunctionName, (void)values;
    return skin::Variant::empty();
  }
  // Textcolor: a colour text or ""; Buttonstate: "passive", "passiverollover",
  // "active", "activerollover" or "" for all four.
  virtual void SetText(const std::string& text, const std::string& Textcolor, const std::string& Buttonstate) {
    (void)text, (void)Textcolor, (void)Buttonstate;
  }
  virtual void SetBPMZahl(double BPMs) { (void)BPMs; }
  virtual void ActivateDragDrop(bool dragdrop) { (void)dragdrop; }

  // --- Scroller values (scroller, rotary knob, turntable) ---
  virtual void SetScrollerByPromille(int32_t promille, bool silent, bool Paintforceflag) {
    (void)promille, (void)silent, (void)Paintforceflag;
  }
  virtual int32_t GetScrollerByPromille() { return 0; }
  virtual void SetScrollerByPercent(int32_t percent, bool silent, bool Paintforceflag) {
    (void)percent, (void)silent, (void)Paintforceflag;
  }
  virtual int32_t GetScrollerByPercent() { return 0; }
  virtual void SetScrollerByValue(double value, bool silent, bool Paintforceflag) {
    (void)value, (void)silent, (void)Paintforceflag;
  }
  virtual double GetScrollerByValue() { return 0.0; }
  virtual std::optional<double> StartWert() { return std::nullopt; }
  virtual bool StartWert(double value) {
    (void)value;
    return false;
  }

  // --- Pop-up scroller ---
  virtual void PopScroller(int32_t xStart, int32_t yStart) { (void)xStart, (void)yStart; }
  virtual void PopdownScroller() {}
  virtual void ShowPopUpScrollerAtPos(int32_t left, int32_t top, bool stay, bool poscursor) {
    (void)left, (void)top, (void)stay, (void)poscursor;
  }
  virtual bool HidePopUpScroller() { return false; }
  virtual void SetPopUpPosition(int32_t pleft, int32_t pTop) { (void)pleft, (void)pTop; }
  virtual void GetPopUpPosition(int32_t& left, int32_t& top, int32_t& width, int32_t& height) {
    (void)left, (void)top, (void)width, (void)height;
  }
  virtual void SetSendEventsToObject(ElementControl* element) { (void)element; }

  // --- Button, image and group members the engine calls by name ---
  virtual void PopUpContextmenu(int32_t menuIndex) { (void)menuIndex; }
  // Context menus (their kind is made by its owner element): shows the menu
  // with its top-left corner at screen pixel (x, y) and handles the choice.
  virtual void ShowContext(int32_t x, int32_t y) { (void)x, (void)y; }
  virtual void OrganizeResize(int32_t xRatio_prom, int32_t yRatio_prom) { (void)xRatio_prom, (void)yRatio_prom; }
  virtual int32_t Load_Picture(const std::string& picPath) {
    (void)picPath;
    return 0;
  }
  virtual int32_t ImageSetBGColor(const std::string& newBGColor) {
    (void)newBGColor;
    return 0;
  }
  // Running light (radio group, drum matrix, bar ruler).
  virtual int32_t StartMe(int32_t time) {
    (void)time;
    return 0;
  }
  virtual int32_t StopMe() { return 0; }
  virtual void PlayMe() {}
  virtual void ResetMe() {}
  // Stepping from outside (bar ruler, drum matrix): the position `time`
  // within a bar of `taktbreite` units selects the step to light.
  virtual void PlayMeExtern(double time, double taktbreite) { (void)time, (void)taktbreite; }
  // Lights step `spalte` (bar ruler).
  virtual void PlayElement(int32_t spalte) { (void)spalte; }

  // --- Kind-specific variables, read and written by name ---
  // Button kinds.
  virtual std::optional<int32_t> ActualPhase() { return std::nullopt; }
  virtual bool ActualPhase(int32_t v) {
    (void)v;
    return false;
  }
  virtual std::optional<bool> AnimationActive() { return std::nullopt; }
  virtual bool AnimationActive(bool v) {
    (void)v;
    return false;
  }
  virtual std::optional<int32_t> PushStartTime() { return std::nullopt; }
  virtual std::optional<bool> buttonlocked() { return std::nullopt; }
  virtual bool buttonlocked(bool v) {
    (void)v;
    return false;
  }
  virtual std::optional<bool> ignoreFindWindowCheck() { return std::nullopt; }
  virtual bool ignoreFindWindowCheck(bool v) {
    (void)v;
    return false;
  }
  virtual std::optional<bool> Resizer() { return std::nullopt; }
  virtual std::optional<bool> clickTransparent() { return std::nullopt; }
  // Scroller kinds.
  virtual std::optional<bool> MousewheelEvents() { return std::nullopt; }
  virtual std::optional<bool> PopUpScroller() { return std::nullopt; }
  virtual std::optional<bool> MouseInVisible() { return std::nullopt; }
  virtual std::optional<bool> letVisible() { return std::nullopt; }
  virtual std::optional<double> JumpStep() { return std::nullopt; }
  virtual bool JumpStep(double v) {
    (void)v;
    return false;
  }
  virtual std::optional<std::string> ScrollerOrientation() { return std::nullopt; }
  virtual std::optional<int32_t> MBMPhases() { return std::nullopt; }
  // Turntable only.
  virtual std::optional<int32_t> phasenOffset() { return std::nullopt; }
  // Strip kind.
  virtual std::optional<bool> NoTouch() { return std::nullopt; }

  // --- Members of single kinds (the facade, the universal commands and the
  // tick call them by name)
  virtual void SetInterface(MCInterface* interfaceobject) { (void)interfaceobject; }

  // --- time-and-tune pad (knobs from 1)
  virtual void SetTTValues(double x, double y, int32_t knob) { (void)x, (void)y, (void)knob; }
  virtual void SetTTValuesByPromille(int32_t x, int32_t y, int32_t knob) { (void)x, (void)y, (void)knob; }
  virtual void SetTTValuesByPercent(int32_t x, int32_t y, int32_t knob) { (void)x, (void)y, (void)knob; }
  virtual void GetTTValues(double& x, double& y, int32_t knob) { (void)x, (void)y, (void)knob; }
  virtual void GetTTValuesByPromille(int32_t& x, int32_t& y, int32_t knob) { (void)x, (void)y, (void)knob; }
  virtual void GetTTValuesByPercent(int32_t& x, int32_t& y, int32_t knob) { (void)x, (void)y, (void)knob; }

  // --- scratch window
  virtual void InitScratch(const std::string& waveFile, const std::string& saveFile, const std::string& flowFile,
                           const std::string& tempFile, int32_t cursorPosition, int32_t flowFactor) {
    (void)waveFile, (void)saveFile, (void)flowFile, (void)tempFile, (void)cursorPosition, (void)flowFactor;
  }
  virtual void PaintFadenFlow() {}
  virtual bool LiveScratchStart(int32_t left, int32_t right, int32_t top, int32_t bottom) {
    (void)left, (void)right, (void)top, (void)bottom;
    return false;
  }
  virtual bool LiveScratchStop() { return false; }
  virtual int32_t SetTempFile(const std::string& path) {
    (void)path;
    return 0;
  }
  virtual int32_t SetFadenPosition(int32_t position) {
    (void)position;
    return 0;
  }
  virtual int32_t SetSaveFile(const std::string& path) {
    (void)path;
    return 0;
  }
  // The one-argument form (scratch window, wave editor).
  virtual int32_t LoadSample(const std::string& path) {
    (void)path;
    return 0;
  }
  virtual int32_t SetWaveFile(const std::string& path) {
    (void)path;
    return 0;
  }
  virtual int32_t SetFlowFaktor(int32_t factor) {
    (void)factor;
    return 0;
  }
  virtual int32_t SetFlowFile(const std::string& path) {
    (void)path;
    return 0;
  }
  virtual int32_t DoLiveScratchControl() { return 0; }
  // 0 when written, -1 when the file could not be.
  [[nodiscard]] virtual int32_t SaveScratchFile(const std::string& path) {
    (void)path;
    return 0;
  }
  virtual int32_t SetScratchVolume(int32_t volume) {
    (void)volume;
    return 0;
  }
  virtual int32_t Scratch_StartRecord(std::string path) {
    (void)path;
    return 0;
  }
  virtual int32_t Scratch_StopRecord() { return 0; }
  virtual int32_t GetFadenPosition() { return 0; }

  // --- wave graph: the form that takes the source master by reference
  virtual void LoadSample(const std::string& path, MCSourceMaster*& sourcemaster) { (void)path, (void)sourcemaster; }

  // --- phase strip
  virtual void SetFramesPerSecond(double fps) { (void)fps; }
  virtual void ResetAnimation(const std::string& state) { (void)state; }
  virtual void ResetAnimationLoud(const std::string& state) { (void)state; }
  virtual int32_t GetPhases() { return 0; }
  virtual void SetPhase(int32_t phase) { (void)phase; }

  // --- drum matrix
  virtual int32_t SetMatrixElement(int32_t x, int32_t y, int32_t status) {
    (void)x, (void)y, (void)status;
    return 0;
  }
  virtual int32_t GetMatrixElement(int32_t x, int32_t y) {
    (void)x, (void)y;
    return 0;
  }

  // --- turntable (StartPlaying and StopPlaying are among the per-tick members)
  virtual void SetSpeed(int32_t speed) { (void)speed; }
  virtual std::optional<bool> Playing() { return std::nullopt; }

  // --- context menu entries (0 to 10)
  virtual std::string GetKontextText(int32_t entry) {
    (void)entry;
    return {};
  }
  virtual void SetKontextText(int32_t entry, const std::string& text) { (void)entry, (void)text; }

  // --- universal file dialog
  virtual void ShowUniDialogSave() {}
  virtual skin::Variant GetDialogHwnd() { return {}; }
  virtual void KillDialogByCancel() {}
  virtual void KillDialogByOK() {}
  virtual void DialogSelectAll() {}
  virtual void ResetAddstrings() {}
  virtual void AddAddString(const skin::Variant& id, const skin::Variant& text) { (void)id, (void)text; }
  virtual void AddControlHeight(const skin::Variant& id, const skin::Variant& height) { (void)id, (void)height; }
  virtual void AddCurrentSelection(const skin::Variant& id, const skin::Variant& selection) {
    (void)id, (void)selection;
  }
  // Missing when the element does not answer (an unknown word answers Empty).
  virtual skin::Variant UniversalBefehlAusführenMod(const std::string& word, const std::string& p1,
                                                    const std::string& p2, const std::string& p3,
                                                    const std::string& p4) {
    (void)word, (void)p1, (void)p2, (void)p3, (void)p4;
    return {};
  }
  // The dialog form's file-dialog control; nullptr when there is none.
  virtual UniDialogControl* dialog() { return nullptr; }

  // --- Per-tick members of the strip, step matrix and turntable
  virtual void OrganiseAnimation() {}
  virtual void DoMatrixControl(int32_t x, int32_t y) { (void)x, (void)y; }
  virtual bool DoAnimationOnControl() { return false; }
  virtual bool DoAnimationOffControl() { return false; }
  virtual void animationOnActive(bool v) { (void)v; }
  virtual void animationOffActive(bool v) { (void)v; }
  virtual bool DoPlayControl() { return false; }
  virtual void StartPlaying(double speed) { (void)speed; }
  virtual void StopPlaying() {}
};
