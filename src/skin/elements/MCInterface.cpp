/*
 * Passes calls from skin elements on to the application master and keeps the font checks that the
 * elements share. A call goes from an element through a thin member here to appMaster; while that
 * pointer is null the call is dropped or answered with a neutral value, such as 0 or an empty
 * text. Scene names and missing element indices are turned into numbers on the way. Dropped data
 * takes another road, through ComObject. FillFontCollection has to run before the first CheckFont,
 * since a name missing from FontCollection is remembered as not working.
 */
#include "skin/elements/MCInterface.h"

#include "platform/text/Text.h"
#include "skin/elements/MCBrushManager.h"
#include "skin/elements/MCCalcForm.h"
#include "skin/elements/ShortcutKeys.h"

namespace {

// Stands before each name added to a font cache, so a cache reads "$%$Arial$%$Tahoma". A name that
// held this sequence itself would be split and never found again.
constexpr const char* kFontSeparator = "$%$";

// Whole names only: a cache holding "Arial Black" does not answer for "Arial".
bool cacheHolds(const std::string& cache, const std::string& name) {
  for (const auto& entry : plat::text::split(cache, kFontSeparator))
    if (plat::text::equalsNoCase(entry, name)) return true;
  return false;
}

}  // namespace

// Installs the default font functions. They are public members and may be replaced, but
// FillFontCollection and CheckFont use whatever is installed at the time of the call.
MCInterface::MCInterface() {
  calcSize = [](const std::string& text, int32_t& b, int32_t& h, const std::string& font, float size, bool bold,
                bool italic) {
    // Each measurement builds a form of its own, so no state carries over from one font to the
    // next.
    MCCalcForm form;
    form.CalcSize(text, b, h, font, size, bold, italic);
  };
  installedFonts = [] { return MCCalcForm::InstalledFontNames(); };
}

// Defined here and not in the header, because destroying the unique_ptr needs the complete
// MCBrushManager, which the header only declares.
MCInterface::~MCInterface() = default;

void MCInterface::InitBrushManager() {
  // The manager is stored before Create runs, so BrushManager is already set if Create looks at
  // the facade it is given. A second call destroys the earlier manager.
  BrushManager = std::make_unique<MCBrushManager>();
  BrushManager->Create(this);
}

int32_t MCInterface::GetDBIndex(const std::string& Elementname) {
  return appMaster ? appMaster->GetElementIndex(Elementname) : 0;
}

void MCInterface::SetDefaultFont(const std::string& checkfontname) {
  if (CheckFont(checkfontname)) {
    DefaultFont = checkfontname;
    // NotSchrift changes only when a font passes, so it keeps the last good name when DefaultFont
    // is cleared.
    NotSchrift = checkfontname;
  } else {
    DefaultFont.clear();
  }
}

// Tells whether a font can be used, asking the cheapest source first: the cached answers, then the
// installed names, then a trial measurement. The verdict is added to one of the caches, so a font
// is measured at most once as long as the caches are kept.
bool MCInterface::CheckFont(const std::string& checkfontname) {
  // While a default font is set, no name passes, not even one already cached as working.
  if (!DefaultFont.empty()) return false;
  if (cacheHolds(checkedFontString, checkfontname)) return true;
  if (cacheHolds(checkedFontButNotWorking, checkfontname)) return false;
  if (!FontCollection.contains(checkfontname)) {
    // The refusal is cached too: adding the font to FontCollection later does not change the
    // answer.
    checkedFontButNotWorking += kFontSeparator + checkfontname;
    return false;
  }
  int32_t b = 0, h = 0;
  // Without a measuring function b and h stay 0, and the font counts as not working.
  if (calcSize) calcSize("test", b, h, checkfontname, 10.0f, false, false);
  // The word "test" at 10 points must come out at a believable size. A result of 22 by 16 passes;
  // 0 by 16 or 120 by 16 fails.
  const bool works = b >= 1 && b <= 100 && h >= 1 && h <= 50;
  (works ? checkedFontString : checkedFontButNotWorking) += kFontSeparator + checkfontname;
  return works;
}

void MCInterface::FillFontCollection() {
  if (!installedFonts) return;
  // The name serves as key and value alike, since CheckFont only asks whether the key is there.
  for (const auto& name : installedFonts())
    if (!name.empty()) FontCollection.add(name, name);
}

void MCInterface::UnloadAll() {
  activeContextFormColl.clear();
  // From here on the forwarding members fall back to their neutral answers, so elements that are
  // still alive can go on calling. ComObject is not touched.
  appMaster = nullptr;
  FontCollection.clear();
}

int32_t MCInterface::GetHintergrundHwnd() { return appMaster ? appMaster->GetSceneWindowHwnd(0) : 0; }

std::string MCInterface::GetPicPath() { return appMaster ? appMaster->GetPicturePath() : std::string(); }

std::string MCInterface::GetGrafikstring() { return appMaster ? appMaster->GetGrafikStr() : std::string(); }

int32_t MCInterface::CalcKoord(int32_t Value1280) { return appMaster ? appMaster->CalcKoordinate(Value1280, 0) : 0; }

void MCInterface::AddtoPushCollection(int32_t elementindex) {
  if (appMaster) appMaster->AddToPushColl(elementindex);
}

std::string MCInterface::GetText(const std::string& textconst) {
  // Without a master the caller gets the constant's own name back, not an empty text.
  return appMaster ? appMaster->GetKonstante(textconst) : textconst;
}

// The pointer is kept but not owned: the master must outlive its use here or be taken out, by
// UnloadAll or by passing null.
void MCInterface::SetAppMaster(AppMasterContract* applicationMaster) { appMaster = applicationMaster; }

void MCInterface::BefehlDown(const std::string& befehl, const std::string& befehlvalue, const std::string& Elementname,
                             int32_t elementindex, const std::string& scrollerValue) {
  if (!appMaster) return;
  // -1 and 0 both mean "no element": look the index up by name.
  if (elementindex <= 0) elementindex = appMaster->GetElementIndex(Elementname);
  // A positive index is sent as given and is not compared with Elementname.
  appMaster->SendBefehl(befehl, befehlvalue, Elementname, elementindex, scrollerValue);
}

int32_t MCInterface::MatrixEvent(const std::string& Elementname, int32_t elementindex, int32_t matrixElementX,
                                 int32_t matrixElementY, int32_t elementStatus, int32_t ShortcutEvent) {
  if (!appMaster) return 0;
  // 0 means that no shortcut event was given, so it cannot be sent as an event value; it selects
  // the form without that argument.
  if (ShortcutEvent != 0)
    appMaster->SendMatrixBefehlEvent(Elementname, elementindex, matrixElementX, matrixElementY, elementStatus,
                                     ShortcutEvent);
  else
    appMaster->SendMatrixBefehl(Elementname, elementindex, matrixElementX, matrixElementY, elementStatus);
  return 0;
}

void MCInterface::KeyDown(int32_t KeyCode, int32_t Shift) {
  if (appMaster) appMaster->KeyDown(KeyCode, Shift);
}

void MCInterface::KeyUp(int32_t KeyCode, int32_t Shift) {
  if (appMaster) appMaster->KeyUp(KeyCode, Shift);
}

void MCInterface::LoadImageEvent() {
  if (appMaster) appMaster->Universalereignis("LoadBreak", {});
}

int32_t MCInterface::GetsceneHwnd(const std::string& scenename) {
  // An empty scene name becomes index 0, which gives the same window as GetHintergrundHwnd.
  return appMaster ? appMaster->GetSceneWindowHwnd(GetSceneIndex(scenename)) : 0;
}

int32_t MCInterface::ElementMouse_Move(int32_t Button, int32_t Shift, int32_t x, int32_t y,
                                       const std::string& scenename, int32_t sceneIndex, int32_t elementindex) {
  // The scene index is passed on as given; unlike in GetsceneHwnd, it is not derived from the
  // name.
  return appMaster ? appMaster->ElementMausMove(Button, Shift, x, y, scenename, sceneIndex, elementindex) : 0;
}

int32_t MCInterface::ElementMouse_Up(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string& scenename,
                                     int32_t sceneIndex, int32_t elementindex) {
  return appMaster ? appMaster->ElementMausUp(Button, Shift, x, y, scenename, sceneIndex, elementindex) : 0;
}

int32_t MCInterface::ElementMouse_Down(int32_t Button, int32_t Shift, int32_t x, int32_t y,
                                       const std::string& scenename, int32_t sceneIndex, int32_t elementindex) {
  return appMaster ? appMaster->ElementMausDown(Button, Shift, x, y, scenename, sceneIndex, elementindex) : 0;
}

int32_t MCInterface::GetSceneIndex(const std::string& scenename) {
  // An empty name means scene 0 and is answered without asking the master.
  if (!appMaster || scenename.empty()) return 0;
  return appMaster->GetSceneIndex(scenename);
}

int32_t MCInterface::GetMainLoopMausY() { return appMaster ? appMaster->GetMainLoopMouseY() : 0; }

int32_t MCInterface::GetMainLoopMausX() { return appMaster ? appMaster->GetMainLoopMouseX() : 0; }

int32_t MCInterface::GetSceneTop(const std::string& scenename) {
  return appMaster ? appMaster->GetSceneTop(GetSceneIndex(scenename)) : 0;
}

int32_t MCInterface::GetSceneLeft(const std::string& scenename) {
  return appMaster ? appMaster->GetSceneLeft(GetSceneIndex(scenename)) : 0;
}

void MCInterface::SetShorcut(int32_t sceneIndex, int32_t elementindex, const std::string& message,
                             const std::string& keystring) {
  if (!appMaster) return;
  // The master takes a key code and a modifier mask, so the key text is parsed before it is handed
  // on.
  const skin::ShortcutKey key = skin::parseShortcutKeyString(keystring);
  appMaster->SetShortcut(sceneIndex, elementindex, message, key.code, key.mask);
}

void MCInterface::sendListEvent(const std::string& EventName, skin::VariantList values) {
  if (appMaster) appMaster->Universalereignis(EventName, values);
}

void MCInterface::SendMouseDown(int32_t Button, int32_t Shift, float x, float y, const std::string& scenename,
                                int32_t sceneIndex, int32_t elementindex, const std::string& Elementname,
                                const std::string& EventName, int32_t selectedIndex) {
  // Receivers get a plain list, so the position of a value is its meaning. The selected index
  // comes ninth and last, which leaves the first eight places the same as in SendMouseUp and
  // SendMouseMove.
  sendListEvent(EventName,
                {elementindex, Button, Shift, double(x), double(y), scenename, sceneIndex, Elementname, selectedIndex});
}

void MCInterface::SendMouseUp(int32_t Button, int32_t Shift, float x, float y, const std::string& scenename,
                              int32_t sceneIndex, int32_t elementindex, const std::string& Elementname,
                              const std::string& EventName) {
  sendListEvent(EventName, {elementindex, Button, Shift, double(x), double(y), scenename, sceneIndex, Elementname});
}

void MCInterface::SendMouseMove(int32_t Button, int32_t Shift, float x, float y, const std::string& scenename,
                                int32_t sceneIndex, int32_t elementindex, const std::string& Elementname,
                                const std::string& EventName) {
  sendListEvent(EventName, {elementindex, Button, Shift, double(x), double(y), scenename, sceneIndex, Elementname});
}

void MCInterface::SendKeyDown(int32_t Button, int32_t Shift, const std::string& scenename, int32_t sceneIndex,
                              int32_t elementindex, const std::string& Elementname, const std::string& EventName) {
  // Key events carry no coordinates, so the scene name is the fourth value here and not the sixth
  // as in the mouse events. SendKeyUp uses the same order.
  sendListEvent(EventName, {elementindex, Button, Shift, scenename, sceneIndex, Elementname});
}

void MCInterface::SendKeyUp(int32_t Button, int32_t Shift, const std::string& scenename, int32_t sceneIndex,
                            int32_t elementindex, const std::string& Elementname, const std::string& EventName) {
  sendListEvent(EventName, {elementindex, Button, Shift, scenename, sceneIndex, Elementname});
}

int32_t MCInterface::Get_CenterX() { return appMaster ? appMaster->GetCenterX() : 0; }

int32_t MCInterface::Get_CenterY() { return appMaster ? appMaster->GetCenterY() : 0; }

void MCInterface::DragDropEvent(const std::string& FunctionName, const skin::Variant& data, const skin::Variant& Effect,
                                const skin::Variant& Button, const skin::Variant& Shift, const skin::Variant& x,
                                const skin::Variant& y) {
  // Goes to ComObject and not to appMaster, so it depends on that pointer alone.
  if (ComObject) ComObject->Universalereignis(FunctionName, {data, Effect, Button, Shift, x, y});
}

void MCInterface::TimeAndTuneEvent(const std::string& FunctionName, int32_t elementindex, double X_Value,
                                   double Y_Value) {
  // The element index travels as text here, while the mouse and key events send it as a number.
  if (appMaster) appMaster->Universalereignis(FunctionName, {plat::text::numberToText(elementindex), X_Value, Y_Value});
}

void MCInterface::EnableQuicktip(bool enable) {
  if (appMaster) appMaster->UniversalBefehl(enable ? "UB_QuicktipsOn" : "UB_QuicktipsOff", {});
}

skin::Variant MCInterface::SendUniversalereignis(const std::string& EventName, const skin::VariantList& values) {
  if (appMaster) appMaster->Universalereignis(EventName, skin::givenValues(values));
  // The result is empty whether or not a master was there, so it says nothing about delivery.
  return skin::Variant::empty();
}

void MCInterface::MouseWheelEvent(int32_t, int32_t) {
  // The wheel values are not used; a turn only restarts the quick tip time of the current wheel
  // element. An index of 0 or less means there is none.
  if (appMaster && MouseWheelElement > 0) appMaster->ResetQuickTipStartTime(MouseWheelElement);
}

void MCInterface::SetFocusTo(int32_t sceneIndex) {
  if (appMaster) appMaster->UniversalBefehl("UB_SetFocus", {sceneIndex});
}
