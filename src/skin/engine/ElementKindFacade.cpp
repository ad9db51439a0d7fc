// The facade of the specialised element kinds: scratch window, phase strip,
// drum matrix, lettering tag, image, list view, list-view combo box and
// time-and-tune pad. Each member forwards its arguments, after the element
// index, to the element member of the stated name.
#include "foundation/Guarded.h"
#include "platform/text/Text.h"
#include "skin/elements/TagMembers.h"
#include "skin/engine/FacadeForward.h"
#include "skin/engine/MCAppMaster2.h"

// ---- scratch window

void MCAppMaster2::InitScratchWindow(int32_t elementindex, const std::string& waveFile, const std::string& saveFile,
                                     const std::string& flowFile, const std::string& tempFile, int32_t cursorPosition,
                                     int32_t flowFactor) {
  // The element index only selects the receiver; the other arguments go on in the same order. Four
  // of them are paths of the same type, so a swapped pair would still compile.
  FORWARD_VOID(InitScratch(waveFile, saveFile, flowFile, tempFile, cursorPosition, flowFactor));
}

void MCAppMaster2::ScratchRefresh(int32_t elementindex) { FORWARD_VOID(PaintFadenFlow()); }

bool MCAppMaster2::ScratchStartLiveScratch(int32_t elementindex, int32_t left, int32_t right, int32_t top,
                                           int32_t bottom) {
  // The area comes in the scene window's pixels; each lookup of the window's
  // screen corner is its own step, so a failing one leaves the area unshifted.
  int32_t dx = 0;
  // Both offsets start at 0 and are set one after the other. If reading the top fails after the
  // left was read, only the horizontal shift is applied.
  int32_t dy = 0;
  ElementControl* el = element(elementindex);
  guarded([&] {
    if (!el) return;
    // The element knows its scene by name only, so the way to the window goes from name to scene
    // index to SceneWindow. A miss at either step leaves the area as given.
    const int32_t* s = SceneIndexByName.find(el->scene);
    SceneWindow* w = s ? sceneWindow(*s) : nullptr;
    if (!w) return;
    dx = w->GetMyLeft();
    dy = w->GetMyTop();
  });
  // Both edges of an axis get the same offset, so position changes and size does not: with the
  // window at left 200, an area from 10 to 110 becomes 210 to 310.
  FORWARD(false, LiveScratchStart(left + dx, right + dx, top + dy, bottom + dy));
}

bool MCAppMaster2::ScratchStopLiveScratch(int32_t elementindex) { FORWARD(false, LiveScratchStop()); }

int32_t MCAppMaster2::SetScratchTempFile(int32_t elementindex, const std::string& path) {
  FORWARD(0, SetTempFile(path));
}

int32_t MCAppMaster2::SetScratchFadenPosition(int32_t elementindex, int32_t position) {
  FORWARD(0, SetFadenPosition(position));
}

int32_t MCAppMaster2::SetScratchSaveFile(int32_t elementindex, const std::string& path) {
  FORWARD(0, SetSaveFile(path));
}

int32_t MCAppMaster2::ScratchLoadSample(int32_t elementindex, const std::string& path) { FORWARD(0, LoadSample(path)); }

int32_t MCAppMaster2::SetScratchWaveFile(int32_t elementindex, const std::string& path) {
  FORWARD(0, SetWaveFile(path));
}

int32_t MCAppMaster2::SetScratchFlowFaktor(int32_t elementindex, int32_t factor) { FORWARD(0, SetFlowFaktor(factor)); }

int32_t MCAppMaster2::SetScratchFlowFile(int32_t elementindex, const std::string& path) {
  FORWARD(0, SetFlowFile(path));
}

int32_t MCAppMaster2::Scratch_DoLiveScratchControl(int32_t elementindex) { FORWARD(0, DoLiveScratchControl()); }

int32_t MCAppMaster2::ScratchSaveFile(int32_t elementindex, const std::string& path) {
  FORWARD(0, SaveScratchFile(path));
}

int32_t MCAppMaster2::ScratchSetVolume(int32_t elementindex, int32_t volume) { FORWARD(0, SetScratchVolume(volume)); }

int32_t MCAppMaster2::Scratch_StartRecord(int32_t elementindex, std::string path) {
  // The path is held by value, so if the element writes to its argument, only this copy changes
  // and not the caller's string.
  FORWARD(0, Scratch_StartRecord(path));
}

int32_t MCAppMaster2::Scratch_StopRecord(int32_t elementindex) { FORWARD(0, Scratch_StopRecord()); }

int32_t MCAppMaster2::GetScratchFadenPosition(int32_t elementindex) { FORWARD(0, GetFadenPosition()); }

// ---- phase strip

int32_t MCAppMaster2::Animation_SetFramesPerSecond(int32_t elementindex, double fps) {
  // The element's answer is not passed on: the return value is 0 in every case and does not show
  // whether the rate was accepted. The reset and phase members below work the same way.
  FORWARD_VOID(SetFramesPerSecond(fps));
  return 0;
}

int32_t MCAppMaster2::Animation_ResetAnimation(int32_t elementindex, const std::string& state) {
  FORWARD_VOID(ResetAnimation(state));
  return 0;
}

// The element is not asked. The answer is whether its index is in AnimationOnList, the list the
// factory hands to elements as AnimationOnColl, so it is only as current as their entries there.
bool MCAppMaster2::Animation_IsAnimationOnRunning(int32_t elementindex) {
  if (AnimationOnList.empty()) return false;
  return AnimationOnList.contains(elementindex);
}

// Mirror of the member above on AnimationOffList. The two lists are independent, so one answer
// cannot be derived from the other.
bool MCAppMaster2::Animation_IsAnimationOffRunning(int32_t elementindex) {
  if (AnimationOffList.empty()) return false;
  return AnimationOffList.contains(elementindex);
}

int32_t MCAppMaster2::Animation_ResetAnimationLoud(int32_t elementindex, const std::string& state) {
  FORWARD_VOID(ResetAnimationLoud(state));
  return 0;
}

int32_t MCAppMaster2::Animation_GetPhases(int32_t elementindex) { FORWARD(0, GetPhases()); }

int32_t MCAppMaster2::Animation_SetPhase(int32_t elementindex, int32_t phase) {
  FORWARD_VOID(SetPhase(phase));
  return 0;
}

// ---- drum matrix

int32_t MCAppMaster2::DrumMatrix_SetMatrixElement(int32_t elementindex, int32_t x, int32_t y, int32_t value) {
  // A second name for SetDrumMatrixElement, which does the forwarding; change the behaviour there
  // and not here.
  return SetDrumMatrixElement(elementindex, x, y, value);
}

int32_t MCAppMaster2::DrumMatrix_GetMatrixElement(int32_t elementindex, int32_t x, int32_t y) {
  return GetDrumMatrixElement(elementindex, x, y);
}

void MCAppMaster2::DrumMatrix_SetNoEndConnect(int32_t elementindex, bool on) {
  // There is no dedicated member for this switch: it travels as a named value, so the key must
  // match the one the element compares with.
  if (ElementControl* el = element(elementindex)) el->SetValue("noendconnect", skin::Variant(on));
}

// ---- lettering tag

// The tag members of the element in that slot, when it is a lettering tag.
#define FORWARD_TAG(call)                                                    \
  do {                                                                       \
    if (auto* p = dynamic_cast<TagMembers*>(element(elementindex))) p->call; \
  } while (false)

void MCAppMaster2::Tag_Distort_Concave(int32_t elementindex) { FORWARD_TAG(Distort_Concave()); }

void MCAppMaster2::Tag_Change_Text(int32_t elementindex, int32_t textElementindex) {
  // Both slots are looked up first; the text goes over only when it could be read.
  auto* tag = dynamic_cast<TagMembers*>(element(elementindex));
  // The text may come from any element, since only the target has to be a tag.
  ElementControl* text = element(textElementindex);
  if (!tag || !text) return;
  guarded([&] {
    // An empty optional means the text could not be read and leaves the tag unchanged. An empty
    // string that was read is a valid text and does replace the old one.
    if (const std::optional<std::string> t = text->GetTEText()) tag->Change_Text(*t);
  });
}

// Takes the text from the caller, where Tag_Change_Text fetches it from another element.
void MCAppMaster2::Tag_Change_TextDirect(int32_t elementindex, const std::string& text) {
  FORWARD_TAG(Change_Text(text));
}

void MCAppMaster2::Tag_Distort(int32_t elementindex, int32_t mode) { FORWARD_TAG(Distort(mode)); }
void MCAppMaster2::Tag_Undo(int32_t elementindex) { FORWARD_TAG(Undo()); }
void MCAppMaster2::Tag_Redo(int32_t elementindex) { FORWARD_TAG(Redo()); }
void MCAppMaster2::Tag_ChangeTagColor(int32_t elementindex, int32_t colour) { FORWARD_TAG(ChangeTagColor(colour)); }

void MCAppMaster2::Tag_ChangeFontPath(int32_t elementindex, const std::string& path) {
  FORWARD_TAG(ChangeFontPath(path));
}

void MCAppMaster2::Tag_LoadBackgroundPicture(int32_t elementindex, const std::string& path) {
  // The element gets this local copy, so the caller's path stays as it is even if the element's
  // member alters its argument.
  std::string picture = path;
  FORWARD_TAG(LoadBGPicture(picture));
}

bool MCAppMaster2::Tag_SaveTag(int32_t elementindex, const std::string& path, const std::string& tagId) {
  auto* p = dynamic_cast<TagMembers*>(element(elementindex));
  // false has two meanings: the slot holds no tag, or the tag reported that saving failed. The two
  // export members below answer in the same way.
  return p != nullptr && p->SaveTag(path, tagId);
}

std::string MCAppMaster2::Tag_LoadTag(int32_t elementindex, const std::string& path) {
  auto* p = dynamic_cast<TagMembers*>(element(elementindex));
  // An empty text comes back when the slot holds no tag.
  return p ? p->LoadTag(path) : std::string();
}

void MCAppMaster2::Tag_ClearTag(int32_t elementindex) { FORWARD_TAG(Clear_Tag()); }

void MCAppMaster2::Tag_SetTempPath(int32_t elementindex, const std::string& path) { FORWARD_TAG(TagSetTempPath(path)); }

void MCAppMaster2::Tag_Paint(int32_t elementindex, int32_t sceneIndex, const std::string& path, int32_t left,
                             int32_t top, int32_t width, int32_t height) {
  // The target scene is chosen by the caller and need not be the scene the element belongs to. An
  // index out of range ends the call before anything is drawn.
  SceneWindow* w = sceneInRange(sceneIndex);
  if (!w) return;
  // The tag draws straight into the window's device context, and the refresh follows as a step of
  // its own. With separate guards the window is refreshed even if the drawing failed.
  guarded([&] { FORWARD_TAG(Tag_TagBlt(w->hDC(), path, left, top, width, height)); });
  guarded([&] { w->Refresh(); });
}

bool MCAppMaster2::Tag_ExportTagAsBmp(int32_t elementindex, const std::string& path) {
  auto* p = dynamic_cast<TagMembers*>(element(elementindex));
  return p != nullptr && p->Tag_ExportTag(path);
}

bool MCAppMaster2::Tag_ExportMiniTagAsBMP(int32_t elementindex, int32_t height, int32_t width,
                                          const std::string& path) {
  auto* p = dynamic_cast<TagMembers*>(element(elementindex));
  // Height comes before width here, the reverse of Tag_Paint. Both are int32_t, so the compiler
  // will not notice a swap.
  return p != nullptr && p->Tag_ExportMiniTag(height, width, path);
}

#undef FORWARD_TAG

// ---- image

void MCAppMaster2::Image_LoadPicture(int32_t elementindex, const std::string& path) {
  // The file is checked before the element is touched, so a bad path leaves the current picture in
  // place. Without a ToolBox the check cannot be made and nothing is loaded.
  if (!ToolBox || !ToolBox->CheckFile(path)) return;
  if (ElementControl* el = element(elementindex)) el->Load_Picture(path);
}

void MCAppMaster2::Image_SetBGColor(int32_t elementindex, const std::string& colour) {
  // Only colours written with the "&H" prefix are accepted, in either case: "&HFF" passes, while
  // "FF", "&" and an empty text are ignored and the old background stays.
  if (colour.size() < 2 || !plat::text::startsWithNoCase(colour, "&H")) return;
  // The ToolBox brings the colour into its own form; without one the text goes on exactly as it
  // was given.
  const std::string normalised = ToolBox ? ToolBox->RGBHexen(colour) : colour;
  if (ElementControl* el = element(elementindex)) el->ImageSetBGColor(normalised);
}

// ---- list view

void MCAppMaster2::ListView_SetListItemText(int32_t elementindex, int32_t item, int32_t subItem,
                                            const std::string& text) {
  // The list-view members go through the list-view macros and not the plain FORWARD, because these
  // operations belong to ListViewMembers and not to every element.
  FORWARD_LISTVIEW_VOID(ListViewSetListItemText(item, subItem, text));
}

std::string MCAppMaster2::ListView_GetListItemText(int32_t elementindex, int32_t item, int32_t subItem) {
  FORWARD_LISTVIEW(std::string(), ListViewGetListItemText(item, subItem));
}

void MCAppMaster2::ListView_DeleteColumn(int32_t elementindex, int32_t column) {
  FORWARD_LISTVIEW_VOID(ListViewDeleteColumn(column));
}

void MCAppMaster2::ListView_DeleteListItem(int32_t elementindex, int32_t item) {
  FORWARD_LISTVIEW_VOID(ListViewDeleteListItem(item));
}

void MCAppMaster2::ListView_SelectListItem(int32_t elementindex, int32_t item) {
  FORWARD_LISTVIEW_VOID(ListViewSelectListItem(item));
}

int32_t MCAppMaster2::ListView_InsertColumn(int32_t elementindex, const std::string& title, int32_t width,
                                            int32_t fontIndex, const std::string& picturePath, int32_t pictureHeight,
                                            int32_t pictureWidth, int32_t blue, int32_t green, int32_t red) {
  // The colour parts run blue, green, red here, but red, green, blue in ListView_SetListItemColor.
  // The picture's height also precedes its width. All are int32_t, so a wrong order compiles and
  // only shows on screen.
  FORWARD_LISTVIEW(
      0, ListViewInsertColumn(title, width, fontIndex, picturePath, pictureHeight, pictureWidth, blue, green, red));
}

int32_t MCAppMaster2::ListView_GetSelectedListItem(int32_t elementindex) {
  FORWARD_LISTVIEW(0, ListViewGetSelectedListItem());
}

int32_t MCAppMaster2::ListView_LastClickedListItem(int32_t elementindex) {
  FORWARD_LISTVIEW(0, ListViewLastClickedListItem());
}

void MCAppMaster2::ListView_SetListItemFont(int32_t elementindex, int32_t item, int32_t fontIndex) {
  FORWARD_LISTVIEW_VOID(ListViewSetListItemFont(item, fontIndex));
}

void MCAppMaster2::ListView_SetListItemColor(int32_t elementindex, int32_t item, int32_t red, int32_t green,
                                             int32_t blue) {
  // Red comes first here, unlike in ListView_InsertColumn.
  FORWARD_LISTVIEW_VOID(ListViewSetListItemColor(item, red, green, blue));
}

void MCAppMaster2::ListView_InsertListItem(int32_t elementindex, int32_t item, const std::string& text,
                                           int32_t iconIndex, int32_t fontIndex) {
  // item, iconIndex and fontIndex are all plain numbers, so their order has to be kept;
  // ComboBox_AddListEntry uses the same one.
  FORWARD_LISTVIEW_VOID(ListViewInsertListItem(item, text, iconIndex, fontIndex));
}

void MCAppMaster2::ListView_ScrollListPixels(int32_t elementindex, int32_t x, int32_t y) {
  FORWARD_LISTVIEW_VOID(ListViewScrollListPixels(x, y));
}

int32_t MCAppMaster2::ListView_GetListItemCount(int32_t elementindex) {
  FORWARD_LISTVIEW(0, ListViewGetListItemCount());
}

int32_t MCAppMaster2::ListView_GetListItemsPerPage(int32_t elementindex) {
  FORWARD_LISTVIEW(0, ListViewGetListItemsPerPage());
}

void MCAppMaster2::ListView_ScrollListToBottom(int32_t elementindex) {
  FORWARD_LISTVIEW_VOID(ListViewScrollListToBottom());
}
void MCAppMaster2::ListView_ScrollListToTop(int32_t elementindex) { FORWARD_LISTVIEW_VOID(ListViewScrollListToTop()); }
void MCAppMaster2::ListView_ScrollListLineUp(int32_t elementindex) {
  FORWARD_LISTVIEW_VOID(ListViewScrollListLineUp());
}
void MCAppMaster2::ListView_ScrollListLineDown(int32_t elementindex) {
  FORWARD_LISTVIEW_VOID(ListViewScrollListLineDown());
}

// ---- combo box with a list-view drop-down (the plain combo box answers SetText only)

void MCAppMaster2::ComboBox_SetText(int32_t elementindex, const std::string& text, const std::string& Textcolor) {
  // Goes to the element itself and not through the list-view members, so it reaches the plain
  // combo box as well. The empty last argument is the button state, which a combo box call does
  // not supply.
  if (ElementControl* el = element(elementindex)) el->SetText(text, Textcolor, {});
}

void MCAppMaster2::ComboBox_AddListEntry(int32_t elementindex, int32_t item, const std::string& text, int32_t iconIndex,
                                         int32_t fontIndex) {
  // From here on the combo box members need the list-view interface, and the element's members
  // carry shorter names than those of the list view itself: AddListEntry, not
  // ListViewInsertListItem.
  FORWARD_LISTVIEW_VOID(AddListEntry(item, text, iconIndex, fontIndex));
}

void MCAppMaster2::ComboBox_SetItemText(int32_t elementindex, int32_t item, int32_t subItem, const std::string& text) {
  FORWARD_LISTVIEW_VOID(SetItemText(item, subItem, text));
}

std::string MCAppMaster2::ComboBox_GetItemText(int32_t elementindex, int32_t item, int32_t subItem) {
  FORWARD_LISTVIEW(std::string(), GetItemText(item, subItem));
}

void MCAppMaster2::ComboBox_DeleteItem(int32_t elementindex, int32_t item) { FORWARD_LISTVIEW_VOID(DeleteItem(item)); }
void MCAppMaster2::ComboBox_SelectItem(int32_t elementindex, int32_t item) { FORWARD_LISTVIEW_VOID(SelectItem(item)); }
// The selected and the last clicked entry are separate questions to the element. An entry chosen
// by ComboBox_SelectItem was not necessarily clicked, so do not replace one call with the other.
int32_t MCAppMaster2::ComboBox_GetSelectedItem(int32_t elementindex) { FORWARD_LISTVIEW(0, GetSelectedItem()); }
int32_t MCAppMaster2::ComboBox_LastClickedItem(int32_t elementindex) { FORWARD_LISTVIEW(0, LastClickedItem()); }

void MCAppMaster2::ComboBox_SetItemFont(int32_t elementindex, int32_t item, int32_t fontIndex) {
  FORWARD_LISTVIEW_VOID(SetItemFont(item, fontIndex));
}

void MCAppMaster2::ComboBox_SetItemColor(int32_t elementindex, int32_t item, int32_t red, int32_t green, int32_t blue) {
  // Keeps the red, green, blue order of ListView_SetListItemColor.
  FORWARD_LISTVIEW_VOID(SetItemColor(item, red, green, blue));
}

// ---- time-and-tune pad

void MCAppMaster2::TimeAndTune_SetValues(int32_t elementindex, double x, double y, int32_t knob) {
  // knob is handed on unchecked, as it is in the five members below, so its valid range is up to
  // the element.
  FORWARD_VOID(SetTTValues(x, y, knob));
}

void MCAppMaster2::TimeAndTune_SetValuesByPromille(int32_t elementindex, int32_t x, int32_t y, int32_t knob) {
  // Per mille and percent are whole numbers of different scale: the middle of an axis is 500 here
  // but 50 in the percent member. Mixing the two puts the pad at a tenth or ten times the intended
  // position.
  FORWARD_VOID(SetTTValuesByPromille(x, y, knob));
}

void MCAppMaster2::TimeAndTune_SetValuesByPercent(int32_t elementindex, int32_t x, int32_t y, int32_t knob) {
  FORWARD_VOID(SetTTValuesByPercent(x, y, knob));
}

void MCAppMaster2::TimeAndTune_GetValues(int32_t elementindex, double& x, double& y, int32_t knob) {
  // x and y are pure outputs filled by the element through the references. Nothing is assigned to
  // them here, so give them a starting value before the call in case no element is reached.
  FORWARD_VOID(GetTTValues(x, y, knob));
}

void MCAppMaster2::TimeAndTune_GetValuesByPromille(int32_t elementindex, int32_t& x, int32_t& y, int32_t knob) {
  // Whole-number counterpart of the getter above, with the same rule: the variables are not reset
  // here before the element is asked.
  FORWARD_VOID(GetTTValuesByPromille(x, y, knob));
}

void MCAppMaster2::TimeAndTune_GetValuesByPercent(int32_t elementindex, int32_t& x, int32_t& y, int32_t knob) {
  // Percent steps are ten times coarser than per mille, so a position read here and written back
  // can move slightly; use the double values for an exact round trip.
  FORWARD_VOID(GetTTValuesByPercent(x, y, knob));
}
