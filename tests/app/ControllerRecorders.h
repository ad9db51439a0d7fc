#pragma once
// Feature controllers of the program's own classes wrapped in recorders that
// log the protocol calls they get before their class handles them, and a
// dialog controller that shows questions by logging them.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "control/AppContext.h"
#include "control/FeatureRow.h"
#include "foundation/MessagesShown.h"
#include "features/arranger/qb_Arranger.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "features/generators/qB_VoiceGenerator.h"
#include "features/generators/qb_BassGenerator.h"
#include "features/generators/qb_HyperGenerator.h"
#include "features/generators/qb_NoiseGenerator.h"
#include "features/groove/qb_DrumMatrix.h"
#include "features/groove/qb_DrumPads.h"
#include "features/mixer/qb_Mixer.h"
#include "features/recording/qb_RecordingStudio.h"
#include "features/samplepool/qb_SamplePool.h"
#include "features/video/qb_3DStudio.h"
#include "features/video/qb_VideoExport.h"
#include "platform/text/Text.h"
#include "features/about/qb_Impressum.h"
#include "features/message/qb_Message.h"
#include "features/options/qb_Options.h"
#include "features/shortcuts/qb_ShortCuts.h"

namespace programtest {

using Log = std::vector<std::string>;

// A controller of the program's own class that logs the protocol calls it gets.
template <class T>
class Recording : public T {
 public:
  Recording(AppContext& app, std::string_view name, Log& log) : T(app), name_(name), log_(log) {}
  void FirstInit() override {
    log_.push_back(std::string("FirstInit ") + name_);
    T::FirstInit();
  }
  void SecondInit() override {
    log_.push_back(std::string("SecondInit ") + name_);
    T::SecondInit();
  }
  int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                      int32_t elementIndex, const std::string& scrollValue) override {
    log_.push_back(std::string("TakeCommand ") + name_ + "|" + befehl + "|" + befehlValue + "|" + elementName + "|" +
                   std::to_string(elementIndex) + "|" + scrollValue);
    return T::TakeCommand(befehl, befehlValue, elementName, elementIndex, scrollValue);
  }
  int32_t TakeEvent(const std::string& eventName, const std::string& elementName, int32_t elementIndex,
                    const skin::VariantList& values) override {
    log_.push_back(std::string("TakeEvent ") + name_ + "|" + eventName + "|" + elementName + "|" +
                   std::to_string(elementIndex));
    return T::TakeEvent(eventName, elementName, elementIndex, values);
  }
  // Noted only when the playheads moved.
  bool FollowPlayback(bool songPlays) override {
    const bool followed = T::FollowPlayback(songPlays);
    if (followed) log_.push_back(std::string("FollowPlayback ") + name_);
    return followed;
  }

 protected:
  std::string name_;
  Log& log_;
};

// The dialog scene as far as these tests need it: it shows a question by
// logging it, with the buttons Enter and Esc press, and then counts as shown;
// a name question it shows.
class RecordingMessage : public Recording<qb_Message> {
 public:
  using Recording::Recording;
  void Ask(Question q) override {
    if (q.name) return qb_Message::Ask(std::move(q));
    log_.push_back("ShowMessage enter " + std::to_string(q.enter) + " esc " + std::to_string(q.esc) + "|" + q.title +
                   "|" + q.text + "|" + q.button1 + "|" + q.button2);
    question_ = std::move(q);
    noteMessageShown();
    messageInUse = true;
  }
};

// A feature of no class of the program's that notes the main loop's points
// and the releases it is told of; `fails` makes both throw after noting.
class LoopProbe : public FeatureController {
 public:
  LoopProbe(std::string name, Log& log, bool fails = false) : name_(std::move(name)), log_(log), fails_(fails) {}
  void EachPass(PassPoint point) override {
    log_.push_back(name_ + " pass " + std::to_string(int(point)));
    if (fails_) throw std::runtime_error("fails");
  }
  void MouseReleased() override {
    log_.push_back(name_ + " released");
    if (fails_) throw std::runtime_error("fails");
  }

 private:
  std::string name_;
  Log& log_;
  bool fails_;
};

// Probes registered after the table's rows: one that answers, one that
// answers nothing, one that fails, and one more that answers.
struct LoopProbes {
  LoopProbes(FeatureRegistry& features, Log& log)
      : first("first", log), failing("failing", log, true), last("last", log) {
    features.add("first", first);
    features.add("silent", silent);
    features.add("failing", failing);
    features.add("last", last);
  }
  LoopProbe first, failing, last;
  FeatureController silent;
};

template <class C>
std::unique_ptr<FeatureController> recording(AppContext& app, std::string_view name, Log& log) {
  return std::make_unique<C>(app, name, log);
}

// The program's own controller of the row, in its recorder; a row of a class
// without a recorder gets its plain controller.
inline std::unique_ptr<FeatureController> makeRecording(const FeatureRow& row, AppContext& app, Log& log) {
  using Make = std::unique_ptr<FeatureController> (*)(AppContext&, std::string_view, Log&);
  static const std::pair<std::string_view, Make> recorders[] = {
      {"qb_3DStudio", recording<Recording<qb_3DStudio>>},
      {"qb_Arranger", recording<Recording<qb_Arranger>>},
      {"qb_BassGenerator", recording<Recording<qb_BassGenerator>>},
      {"qb_DrumMatrix", recording<Recording<qb_DrumMatrix>>},
      {"qb_DrumPads", recording<Recording<qb_DrumPads>>},
      {"qb_HyperGenerator", recording<Recording<qb_HyperGenerator>>},
      {"qb_Impressum", recording<Recording<qb_Impressum>>},
      {"qb_Mixer", recording<Recording<qb_Mixer>>},
      {"qb_RecordingStudio", recording<Recording<qb_RecordingStudio>>},
      {"qb_SampleEditor", recording<Recording<qb_SampleEditor>>},
      {"qb_SamplePool", recording<Recording<qb_SamplePool>>},
      {"qb_VideoExport", recording<Recording<qb_VideoExport>>},
      {"qB_VoiceGenerator", recording<Recording<qB_VoiceGenerator>>},
      {"qb_Message", recording<RecordingMessage>},
      {"qb_NoiseGenerator", recording<Recording<qb_NoiseGenerator>>},
      {"qb_ShortCuts", recording<Recording<qb_ShortCuts>>},
      {"qb_Options", recording<Recording<qb_Options>>},
  };
  for (const auto& [name, make] : recorders)
    if (name == row.name) return make(app, row.name, log);
  return row.make(app);
}

}  // namespace programtest
