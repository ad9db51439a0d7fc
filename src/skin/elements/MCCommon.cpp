/*
 * Takes an element's fields and tables from its record and otherwise does nothing; after UnloadAll
 * the pointers and tables are gone until CreateElement runs again.
 */
#include "skin/elements/MCCommon.h"

MCCommon::MCCommon() { MAUSDOWNEVENT = false; }

void MCCommon::LoadGraphics(MCSourceMaster*) {}

void MCCommon::CreateElement(const ElementCreateArgs& args) {
  if (!takeCreateArgs(args)) return;
  // The common element registers none of its shortcuts.
  copyRecordTables(*args.TB, elementIndex_, false);
}

void MCCommon::UnloadAll() {
  interface_ = nullptr;
  persistence_ = nullptr;
  tool_ = nullptr;
  canvas_ = nullptr;
  tables_.clear();
}

void MCCommon::SetLeinwand(ElementCanvas* F) { canvas_ = F; }

void MCCommon::Paint() {}
