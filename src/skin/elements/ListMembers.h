#pragma once
// The list members the command facade calls on list kinds (list box, combo
// box, text list box): entries count from 0, in text lists from 1. Every
// member defaults to "not answered", so a kind answers the ones it has and
// the facade gives its caller's default for the rest.
#include <cstdint>
#include <string>

#include "skin/elements/Variant.h"

class ElementControl;

class ListMembers {
 public:
  virtual ~ListMembers() = default;

  virtual int32_t FillListByScanDir(const std::string& pattern, bool cutExtension, const std::string& filter) {
    (void)pattern, (void)cutExtension, (void)filter;
    return 0;
  }
  virtual int32_t FillListByTextfile(const std::string& path) {
    (void)path;
    return 0;
  }
  virtual int32_t GetSelectedIndex() { return 0; }
  // report left out means true (the selection goes out as a list click).
  virtual int32_t SetSelectedElement(int32_t entry, bool report = true) {
    (void)entry, (void)report;
    return 0;
  }
  virtual int32_t SetSelectedElementSilent(int32_t entry) {
    (void)entry;
    return 0;
  }
  virtual int32_t GetElementsVisible() { return 0; }
  virtual int32_t SetTopElementUp(int32_t step) {
    (void)step;
    return 0;
  }
  virtual int32_t SetTopElementDown(int32_t step) {
    (void)step;
    return 0;
  }
  virtual int32_t SetTopElement(const skin::Variant& entry) {
    (void)entry;
    return 0;
  }
  virtual int32_t GetTopIndex() { return 0; }
  virtual std::string GetElement(int32_t entry) {
    (void)entry;
    return {};
  }
  virtual int32_t GetElementNumber() { return 0; }
  virtual int32_t AddToList(const std::string& text) {
    (void)text;
    return 0;
  }
  virtual int32_t RemoveFromList(int32_t entry) {
    (void)entry;
    return 0;
  }
  // The combo box's one-argument form (the argument is not used).
  virtual std::string GetItemText(int32_t entry) {
    (void)entry;
    return {};
  }
};

// What the skin engine asks of a combo box about its drop-down: the linked
// list scroller, and the keyboard focus for the open list.
class ComboListLink {
 public:
  virtual ~ComboListLink() = default;
  virtual std::string GetListScrollerName() { return {}; }
  virtual void SetListScroller(ElementControl* scroller) { (void)scroller; }
  virtual void List_SetListFocus() {}
};
