#pragma once
// What the element kinds of the kit answer alike: the specials and shortcut
// tables, dropped data forwarded while drag-and-drop is on, and the generic
// channels that take nothing. Kinds derive from it and override the rest.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "skin/elements/ElementContract.h"
#include "skin/elements/ElementRoutines.h"

class MCBitmap;

// The pictures of a window-hosted element (list box, text field, lettering
// tag): the invisible one, the passive one when asked for (with a text
// overlay), and the four resize patterns (passive, active, passive rollover,
// active rollover), made from the record's names and loaded in that order.
struct HostedPictures {
  HostedPictures();
  ~HostedPictures();
  void create(const ElementCreateArgs& args, const MCTransferbutton& record, bool withPassive = false);
  void load(MCSourceMaster* sourcemaster);
  void unload();
  std::unique_ptr<MCBitmap> invisible, passive, patternP, patternA, patternPR, patternAR;
};

class ElementBase : public ElementControl {
 public:
  ~ElementBase() override;

  std::string GetSpecialValue(const std::string& key) override;
  void AddShortCut(const std::string& name, const std::string& value) override;
  void AddSpecial(const std::string& name, const std::string& value) override;
  skin::Variant UniversalObjectBefehl(const std::string& FunctionName, const skin::VariantList& values) override;
  void ActivateDragDrop(bool dragdrop) override;
  skin::Variant GetValue(const std::string& parameter) override;
  void SetValue(const std::string& parameter, const skin::Variant& value) override;
  void SetBPMZahl(double BPMs) override;

  const skin::ElementRecordTables& tables() const { return tables_; }

 protected:
  // The opening of every kind's CreateElement: keeps the objects it is handed
  // and copies the record's common attributes. The record, or null when there
  // is none (the element then stays as made).
  const MCTransferbutton* takeCreateArgs(const ElementCreateArgs& args);
  // Appends the record's shortcuts (registering each with the element's scene
  // through the facade when `registerKeys`) and then its specials, handing
  // each special to `interpret` right after it is appended.
  void copyRecordTables(const MCTransferbutton& record, int32_t elementIndex, bool registerKeys,
                        const std::function<void(const std::string&, const std::string&)>& interpret = {});
  // The state an element starts in: the word kept under its name in the
  // settings group of its record when it has one, else the record's state.
  int32_t startState(const MCTransferbutton& record) const;
  // Keeps the state's word ("passive", "invisible", and "active" when
  // `keepsActive`) in the element's settings group, when it has one.
  void keepStateWord(int32_t state, bool keepsActive) const;
  // SetElementState and SetElementStateLoud of kinds that keep their state
  // behind BStatus: a forced or different state is set and painted; `loud`
  // then sends the element's command.
  void applyState(int32_t state, bool force, bool loud);
  // SetElementVisible of those kinds: an invisible element shown becomes
  // passive, a shown one hidden becomes invisible, each then painted.
  void applyVisible(bool visible);
  // UnloadAll of every present picture, then releases it.
  static void unloadPictures(std::initializer_list<std::unique_ptr<MCBitmap>*> pictures);

  MCInterface* interface_ = nullptr;
  MCToolBox2* tool_ = nullptr;
  MCPersistanceMaster2* persistence_ = nullptr;
  AppMasterContract* appMaster_ = nullptr;
  int32_t elementIndex_ = 0;
  skin::ElementRecordTables tables_;
  bool dragDrop_ = false;
};
