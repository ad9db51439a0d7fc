#pragma once
// The feature controllers of one run, as the start-up made them from the
// feature table: found by their row, by the scene a row owns or as the view
// they publish; a feature reaches another only through that view. A view
// nobody publishes is a stand-in of its class, which handles nothing and
// publishes 0, false and "".
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "control/FeatureController.h"
#include "control/FeatureRow.h"
#include "platform/text/Text.h"

class FeatureRegistry {
 public:
  struct Entry {
    const FeatureRow* row = nullptr;  // nullptr: registered without a table row (tests)
    std::string_view name;
    FeatureController* controller = nullptr;
    const void* classTag = nullptr;
    const void* viewTag = nullptr;
  };

  FeatureRegistry() = default;
  FeatureRegistry(const FeatureRegistry&) = delete;
  FeatureRegistry& operator=(const FeatureRegistry&) = delete;

  // The controller made for the row (nullptr: none was made, the row still
  // owns its prefixes); it is of the row's class or derived from it.
  void add(const FeatureRow& row, FeatureController* controller) {
    entries_.push_back({&row, row.name, controller, row.classTag, row.viewTag});
  }
  // A controller under a row of its own that is not the program's (tests),
  // found as its class and the view it publishes.
  template <class C>
  void add(const FeatureRow& row, C& controller) {
    entries_.push_back({&row, row.name, &controller, typeTag<C>(), typeTag<typename C::PublishedView>()});
  }
  // A controller without a table row, under its class and the view it publishes.
  template <class C>
  void add(std::string_view name, C& controller) {
    entries_.push_back({nullptr, name, &controller, typeTag<C>(), typeTag<typename C::PublishedView>()});
  }
  void clear() {
    entries_.clear();
    initialised_.clear();
  }

  // A controller's SecondInit, its scenes' set-up, which takes what the
  // feature keeps from one run to the next: every caller runs it here, so
  // that a feature never set up in a run writes back nothing of its own
  // and leaves what it keeps as it was read.
  void secondInit(FeatureController& controller) {
    if (std::find(initialised_.begin(), initialised_.end(), &controller) == initialised_.end())
      initialised_.push_back(&controller);
    controller.SecondInit();
  }
  bool initialised(const FeatureController* controller) const {
    return std::find(initialised_.begin(), initialised_.end(), controller) != initialised_.end();
  }
  const std::vector<Entry>& entries() const { return entries_; }

  // The controller made for a table row; nullptr when none was.
  FeatureController* of(const FeatureRow& row) {
    for (const Entry& e : entries_)
      if (e.row == &row) return e.controller;
    return nullptr;
  }
  // As its own class; nullptr when no controller of that class was made.
  // For tests, which look inside a controller; the program reaches it
  // through the view it publishes.
  template <class T>
  T* find() {
    for (const Entry& e : entries_)
      if (e.controller != nullptr && e.classTag == typeTag<T>()) return static_cast<T*>(e.controller);
    return nullptr;
  }
  // The controller publishing view V; nullptr when none was made.
  template <class V>
  V* published() {
    for (const Entry& e : entries_)
      if (e.controller != nullptr && e.viewTag == typeTag<V>()) return static_cast<V*>(e.controller);
    return nullptr;
  }
  // The controller publishing view V, or V's stand-in.
  template <class V>
  V& view() {
    if (V* controller = published<V>()) return *controller;
    for (auto& [tag, standIn] : standIns_)
      if (tag == typeTag<V>()) return *static_cast<V*>(standIn.get());
    auto made = std::make_unique<V>();
    V& standIn = *made;
    standIns_.emplace_back(typeTag<V>(), std::move(made));
    return standIn;
  }

  // The entry whose row owns the scene (any case); nullptr when no row does.
  const Entry* ownerOfScene(std::string_view scene) const { return rowOfScene(scene).first; }
  // The scene as its owner's row describes it; nullptr when no row owns it.
  const SceneOfFeature* scene(std::string_view name) const { return rowOfScene(name).second; }
  // The scene a row shows as that kind of overlay, and the scene every screen
  // is composed over; "" when no row has one.
  std::string_view sceneShowing(SceneShows kind) const {
    for (const Entry& e : entries_)
      if (e.row != nullptr)
        for (const SceneOfFeature& s : e.row->scenes)
          if (s.shows == kind && !s.name.empty()) return s.name;
    return {};
  }
  std::string_view baseScene() const {
    for (const Entry& e : entries_)
      if (e.row != nullptr)
        for (const SceneOfFeature& s : e.row->scenes)
          if (s.base) return s.name;
    return {};
  }
  // The controller that keeps the sample catalogue, or a stand-in that keeps none.
  FeatureController& library() {
    for (const Entry& e : entries_)
      if (e.row != nullptr && e.row->keepsSamples && e.controller != nullptr) return *e.controller;
    return nobody_;
  }

 private:
  std::pair<const Entry*, const SceneOfFeature*> rowOfScene(std::string_view scene) const {
    if (scene.empty()) return {nullptr, nullptr};
    for (const Entry& e : entries_)
      if (e.row != nullptr)
        for (const SceneOfFeature& s : e.row->scenes)
          if (!s.name.empty() && plat::text::equalsNoCase(s.name, scene)) return {&e, &s};
    return {nullptr, nullptr};
  }

  std::vector<Entry> entries_;
  std::vector<const FeatureController*> initialised_;
  std::vector<std::pair<const void*, std::unique_ptr<FeatureController>>> standIns_;
  FeatureController nobody_;
};
