#pragma once
// Feature controllers of the program's own classes wrapped in recorders that
// log the protocol calls they get before their class handles them, and a
// dialog controller that shows questions by logging them.
#include <memory>
#include <string>
#include <vector>

#include "app/AppContext.h"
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
#include "ui/qb_Impressum.h"
#include "ui/qb_Message.h"
#include "ui/qb_Options.h"
#include "ui/qb_ShortCuts.h"

namespace programtest {

using Log = std::vector<std::string>;

inline const char* nameOf(ControllerId id) {
  static const char* const names[] = {"qb_3DStudio",       "qb_Arranger",     "qb_BassGenerator", "qb_DrumMatrix",
                                      "qb_DrumPads",       "qb_HyperGenerator", "qb_Impressum",   "qb_Mixer",
                                      "qb_RecordingStudio", "qb_SampleEditor", "qb_SamplePool",   "qb_VideoExport",
                                      "qB_VoiceGenerator", "qb_Message",      "qb_NoiseGenerator", "qb_ShortCuts",
                                      "qb_Options",        "UniMatrix"};
  return names[static_cast<int>(id)];
}

// A controller of the program's own class that logs the protocol calls it gets.
template <class T>
class Recording : public T {
 public:
  Recording(AppContext& app, ControllerId id, Log& log) : T(app), id_(id), log_(log) {}
  void FirstInit() override {
    log_.push_back(std::string("FirstInit ") + nameOf(id_));
    T::FirstInit();
  }
  void SecondInit() override {
    log_.push_back(std::string("SecondInit ") + nameOf(id_));
    T::SecondInit();
  }
  int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                      int32_t elementIndex, const std::string& scrollValue) override {
    log_.push_back(std::string("TakeCommand ") + nameOf(id_) + "|" + befehl + "|" + befehlValue + "|" + elementName +
                   "|" + std::to_string(elementIndex) + "|" + scrollValue);
    return T::TakeCommand(befehl, befehlValue, elementName, elementIndex, scrollValue);
  }

 protected:
  ControllerId id_;
  Log& log_;
};

// The dialog scene as far as these tests need it: it shows a question by
// logging it and then counts as shown.
class RecordingMessage : public Recording<qb_Message> {
 public:
  using Recording::Recording;
  void ShowMessage(const std::string& title, const std::string& text, const std::string& button1,
                   const std::string& button2, const std::string&, const std::string&, bool) override {
    log_.push_back("ShowMessage " + std::to_string(answerTo) + "|" + title + "|" + text + "|" + button1 + "|" +
                   button2);
    messageInUse = true;
  }
};

inline std::unique_ptr<FeatureController> makeRecording(ControllerId id, AppContext& app, Log& log) {
  switch (id) {
    case ControllerId::qb_3DStudio: return std::make_unique<Recording<qb_3DStudio>>(app, id, log);
    case ControllerId::qb_Arranger: return std::make_unique<Recording<qb_Arranger>>(app, id, log);
    case ControllerId::qb_BassGenerator: return std::make_unique<Recording<qb_BassGenerator>>(app, id, log);
    case ControllerId::qb_DrumMatrix: return std::make_unique<Recording<qb_DrumMatrix>>(app, id, log);
    case ControllerId::qb_DrumPads: return std::make_unique<Recording<qb_DrumPads>>(app, id, log);
    case ControllerId::qb_HyperGenerator: return std::make_unique<Recording<qb_HyperGenerator>>(app, id, log);
    case ControllerId::qb_Impressum: return std::make_unique<Recording<qb_Impressum>>(app, id, log);
    case ControllerId::qb_Mixer: return std::make_unique<Recording<qb_Mixer>>(app, id, log);
    case ControllerId::qb_RecordingStudio: return std::make_unique<Recording<qb_RecordingStudio>>(app, id, log);
    case ControllerId::qb_SampleEditor: return std::make_unique<Recording<qb_SampleEditor>>(app, id, log);
    case ControllerId::qb_SamplePool: return std::make_unique<Recording<qb_SamplePool>>(app, id, log);
    case ControllerId::qb_VideoExport: return std::make_unique<Recording<qb_VideoExport>>(app, id, log);
    case ControllerId::qB_VoiceGenerator: return std::make_unique<Recording<qB_VoiceGenerator>>(app, id, log);
    case ControllerId::qb_Message: return std::make_unique<RecordingMessage>(app, id, log);
    case ControllerId::qb_NoiseGenerator: return std::make_unique<Recording<qb_NoiseGenerator>>(app, id, log);
    case ControllerId::qb_ShortCuts: return std::make_unique<Recording<qb_ShortCuts>>(app, id, log);
    case ControllerId::qb_Options: return std::make_unique<Recording<qb_Options>>(app, id, log);
    case ControllerId::UniMatrix: break;
  }
  return nullptr;
}

}  // namespace programtest
