// The skin engine before the start-up made it: every member of the narrow
// facade answers its default, so callers outside the engine need no check.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "skin/engine/SkinEngineFacade.h"

namespace {

// These overloads turn each return type of the facade into text, so that one table can hold the
// expected answers of all members. The argument type picks the overload: a plain const char* would
// go to the bool one, because that conversion ranks before the one to std::string. A member with a
// new return type therefore needs its own overload here.
std::string shown(int32_t v) { return std::to_string(v); }
std::string shown(bool v) { return v ? "true" : "false"; }
// The quotes make an empty string visible as '' in the table and in a failure message.
std::string shown(const std::string& v) { return "'" + v + "'"; }
// Only compared with null and never followed, so the window type need not be known in full.
std::string shown(const SceneWindow* v) { return v == nullptr ? "nullptr" : "a window"; }
// Tells a missing Variant from one that holds something; the value itself is not looked at.
std::string shown(const skin::Variant& v) { return v.isMissing() ? "missing" : "a value"; }

// One row of the table: the member's name for the failure message, a call with fixed arguments,
// and its answer as text.
struct Case {
  const char* member;
  std::function<std::string(SkinEngineFacade&)> call;
  const char* expected;
};

// Each member is asked about a real-looking index or name, so a stand-in that
// forwarded anywhere would show it.
const std::vector<Case>& cases() {
  // Built on the first call and kept for the whole run, which is what allows a reference to be
  // returned. Members that return nothing use the comma operator: the call runs first, then the
  // lambda yields "done", so such a row checks only that the call comes back. The table is written
  // by hand, so a member added to the facade is not covered until it gets a row.
  static const std::vector<Case> table = {
      {"GetSceneNumber", [](SkinEngineFacade& f) { return shown(f.GetSceneNumber()); }, "0"},
      {"GetSceneName", [](SkinEngineFacade& f) { return shown(f.GetSceneName(1)); }, "''"},
      {"GetSceneIndex", [](SkinEngineFacade& f) { return shown(f.GetSceneIndex("MAIN")); }, "0"},
      {"GetSceneWindowHwnd", [](SkinEngineFacade& f) { return shown(f.GetSceneWindowHwnd(0)); }, "0"},
      {"GetSceneWindow", [](SkinEngineFacade& f) { return shown(f.GetSceneWindow(1)); }, "nullptr"},
      {"LoadSources", [](SkinEngineFacade& f) { return shown(f.LoadSources(0)); }, "0"},
      {"PaintScene", [](SkinEngineFacade& f) { return shown(f.PaintScene(1)); }, "0"},
      {"SetScene",
       [](SkinEngineFacade& f) {
         // The child scenes travel as one SceneChildren value, here 2 and 3, beside the parent
         // scene 1.
         return shown(f.SetScene(1, SceneChildren{2, 3}));
       },
       "0"},
      {"Scene_ResetScenePos", [](SkinEngineFacade& f) { return shown(f.Scene_ResetScenePos(1)); }, "0"},
      {"Scene_SetFreeSceneOnTop", [](SkinEngineFacade& f) { return shown(f.Scene_SetFreeSceneOnTop(1)); }, "0"},
      {"Scene_SetSceneModal", [](SkinEngineFacade& f) { return shown(f.Scene_SetSceneModal(1)); }, "0"},
      {"Scene_ResetSceneModal", [](SkinEngineFacade& f) { return shown(f.Scene_ResetSceneModal()); }, "0"},
      {"CalcKoordinate", [](SkinEngineFacade& f) { return shown(f.CalcKoordinate(1280)); }, "0"},
      {"GetElementIndex", [](SkinEngineFacade& f) { return shown(f.GetElementIndex("MA_PLAY")); }, "0"},
      {"PushButton", [](SkinEngineFacade& f) { return f.PushButton(1), std::string("done"); }, "done"},
      {"GetButtonState", [](SkinEngineFacade& f) { return shown(f.GetButtonState(1)); }, "''"},
      {"SetButtonStateAndSend",
       [](SkinEngineFacade& f) { return f.SetButtonStateAndSend(1, "active"), std::string("done"); }, "done"},
      {"SetButtonStateSilent",
       [](SkinEngineFacade& f) { return f.SetButtonStateSilent(1, "active", false), std::string("done"); }, "done"},
      {"SetElementVisible", [](SkinEngineFacade& f) { return f.SetElementVisible(1, true), std::string("done"); },
       "done"},
      {"SetText", [](SkinEngineFacade& f) { return shown(f.SetText(1, "text", "&HFF", "active")); }, "''"},
      {"RefreshElement", [](SkinEngineFacade& f) { return f.RefreshElement(1), std::string("done"); }, "done"},
      {"GetElemetSpecial", [](SkinEngineFacade& f) { return shown(f.GetElemetSpecial(1, "CAPTION")); }, "''"},
      {"GetElemetLeft", [](SkinEngineFacade& f) { return shown(f.GetElemetLeft(1)); }, "0"},
      {"GetElemetTop", [](SkinEngineFacade& f) { return shown(f.GetElemetTop("1")); }, "0"},
      {"GetElemetWidth", [](SkinEngineFacade& f) { return shown(f.GetElemetWidth(1)); }, "0"},
      {"GetElemetHeight", [](SkinEngineFacade& f) { return shown(f.GetElemetHeight(1)); }, "0"},
      {"GetScrollerValue", [](SkinEngineFacade& f) { return shown(f.GetScrollerValue(1)); }, "0"},
      {"SetScrollerValue", [](SkinEngineFacade& f) { return f.SetScrollerValue(1, 50.0), std::string("done"); },
       "done"},
      {"SetScrollerValueSilent",
       [](SkinEngineFacade& f) { return f.SetScrollerValueSilent(1, 50.0), std::string("done"); }, "done"},
      {"PopupScroller_Popup", [](SkinEngineFacade& f) { return f.PopupScroller_Popup(1), std::string("done"); },
       "done"},
      {"PopupScroller_HidePopUpScroller",
       [](SkinEngineFacade& f) { return shown(f.PopupScroller_HidePopUpScroller(1)); }, "false"},
      {"ContextMenu_PopupContextMenu",
       [](SkinEngineFacade& f) { return f.ContextMenu_PopupContextMenu(1, 2), std::string("done"); }, "done"},
      {"TextEdit_GetText", [](SkinEngineFacade& f) { return shown(f.TextEdit_GetText(1)); }, "''"},
      {"TextEdit_SetTextSilent", [](SkinEngineFacade& f) { return shown(f.TextEdit_SetTextSilent(1, "name")); }, "0"},
      // Without a text table the key stands for its text, as in the engine.
      {"GetKonstante", [](SkinEngineFacade& f) { return shown(f.GetKonstante("M_ENDPROGRAMM")); }, "'M_ENDPROGRAMM'"},
      {"GetGrafikStr", [](SkinEngineFacade& f) { return shown(f.GetGrafikStr()); }, "''"},
      {"GetApplicationSpecialValue",
       [](SkinEngineFacade& f) { return shown(f.GetApplicationSpecialValue("MINRESOLUTION")); }, "''"},
      {"UniversalBefehl",
       [](SkinEngineFacade& f) { return shown(f.UniversalBefehl("UB_UpdateWindow", {skin::Variant(1)})); }, "missing"},
  };
  return table;
}

// One object serves all rows, and each call goes through a SkinEngineFacade reference, as it would
// for a caller that does not know which engine is behind it. EXPECT_EQ lets the loop go on after a
// mismatch, so one run names every member that differs.
TEST(NoSkinEngine, EveryMemberAnswersItsDefault) {
  NoSkinEngine none;
  for (const Case& c : cases()) EXPECT_EQ(c.call(none), c.expected) << c.member;
}

}  // namespace
