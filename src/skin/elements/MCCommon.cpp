#include "skin/elements/MCCommon.h"

MCCommon::MCCommon() { MAUSDOWNEVENT = false; }

skin::Variant MCCommon::GetValue(const std::string&) { return skin::Variant::empty(); }

void MCCommon::SetValue(const std::string&, const skin::Variant&) {}

skin::Variant MCCommon::UniversalObjectBefehl(const std::string& FunctionName, const skin::VariantList& values) {
  return skin::forwardDrop(interface_, dragDrop_, FunctionName, values);
}

void MCCommon::LoadGraphics(MCSourceMaster*) {}

void MCCommon::CreateElement(const ElementCreateArgs& args) {
  interface_ = args.interfaceobject;
  tool_ = args.toolobject;
  elementIndex_ = args.elementindex;
  persistence_ = args.PersistanceMaster;
  if (!args.TB) return;
  CF::CopyElementAttributes(*this, *args.TB);
  std::string name, value;
  for (int32_t i = 1; i <= args.TB->GetShortcutNumber(); ++i) {
    args.TB->GetShortcut(i, name, value);
    AddShortCut(name, value);
  }
  for (int32_t i = 1; i <= args.TB->GetSpecialNumber(); ++i) {
    args.TB->GetSpecial(i, name, value);
    AddSpecial(name, value);
  }
}

std::string MCCommon::GetSpecialValue(const std::string& key) { return tables_.GetSpecialValue(key); }

void MCCommon::AddShortCut(const std::string& name, const std::string& value) { tables_.AddShortCut(name, value); }

void MCCommon::AddSpecial(const std::string& name, const std::string& value) { tables_.AddSpecial(name, value); }

void MCCommon::UnloadAll() {
  interface_ = nullptr;
  persistence_ = nullptr;
  tool_ = nullptr;
  canvas_ = nullptr;
  tables_.clear();
}

void MCCommon::SetLeinwand(ElementCanvas* F) { canvas_ = F; }

void MCCommon::ActivateDragDrop(bool dragdrop) { dragDrop_ = dragdrop; }

void MCCommon::Paint() {}
