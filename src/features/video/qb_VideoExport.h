#pragma once
// Feature controller of the video export ("VIDEOEXPORT" with the sub-scene
// "VIDEOEXPORTADVANCED"): the export's settings (AVI or media mode,
// compressor or encoder profile, size, frame rate, sound track, target path),
// the lists of compressors and profiles, and the export run itself, which
// has the engine render the 3D view into an AVI, joins the mix with it as its
// sound track and, in media mode, has the media encoder convert the result.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "skin/scenes/FeatureViews.h"

class FoundationContext;
class qb_AudioProxy;
class WorkInSteps;
namespace plat::video {
class MediaEncoder;
}

class qb_VideoExport : public ControllerOf<skin::scenes::VideoExportController> {
 public:
  explicit qb_VideoExport(AppContext& app);
  ~qb_VideoExport() override;

  void FirstInit() override;
  void SecondInit() override;
  int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                      int32_t elementIndex, const std::string& scrollValue) override;
  // The path, size and rate fields lost the focus.
  int32_t TakeEvent(const std::string& eventName, const std::string& elementName, int32_t elementIndex,
                    const skin::VariantList& values) override;
  // A field lost the focus: the size and rate are rounded and clamped, the path tested.
  virtual void TakeValues(int32_t elementIndex);

  // The target path rule: an existing folder keeps the typed name with the
  // mode's ending; a missing one gives the default name in the remembered folder.
  void CheckFinalPath() override;
  void UpdateInfoText();
  // Polled while an encode is marked running.
  virtual void UpdateProgress();
  void EachPass(PassPoint point) override;

  // The progress bar of an AVI with its sound track: the pictures fill it
  // up to kPicturesPart, the join with the sound up to kSoundTrackPart, each
  // its share of the export's time, so that the time left the window says
  // from the pace so far holds for the whole export. The pictures are
  // nearly all of it: a picture costs its encoder milliseconds (Cinepak a
  // tenth of a second of a core), while the join mixes and copies a minute
  // of the song in a few hundredths of a second.
  static constexpr double kPicturesPart = 0.94;
  static constexpr double kSoundTrackPart = 0.95;

  // ---- the compressor and profile lists
  void FillKompressorList();
  void LoadVideoProfiles();
  void FillProfileList();
  // The chosen profile and its description in the settings scene.
  void showProfile();
  void markInList(const std::string& entry);
  void ClearProfileList();
  // The compressor enumerator: made by init, category 1 lists the video compressors.
  bool init();
  int32_t Enumerate(int32_t category);
  std::string GetFilter(int32_t index);
  void Unload();

  // ---- the run
  // Tries the fixed compressors in turn until one renders; the one that did, if any.
  std::optional<std::string> ExportAviWithCodecFallback();
  bool EncodeMedia();
  void StopEncoder();
  void CancelEncoder();
  void EncoderHasStopped();
  // As the browse button, starting in the folder of rendered mixes.
  void ShowAviExportDialog();

  static std::string ConvertMSToTime(double milliseconds, bool includeHours);
  static std::string PadString(const std::string& value, int32_t width, int32_t side, const std::string& fill);

  // ---- the rules behind the fields and lists, without the scene
  // A typed width or height: to the nearest multiple of 16 within the limits,
  // the default when it is not a number.
  static int32_t RoundedSize(const std::string& text, int32_t fallback, int32_t low, int32_t high);
  // A typed frame rate: 1 to 50, 12 when it is not a number.
  static int32_t ClampedFrameRate(const std::string& text);
  // The compressors media mode tries, in order.
  static const std::vector<std::string>& FallbackCompressors();
  // Tries them with `renders` (true: rendered); the first that rendered.
  static std::optional<std::string> FirstThatRenders(const std::function<bool(const std::string&)>& renders);
  // Whether the compressor list offers a compressor of that name.
  static bool OfferedCompressor(const std::string& name);
  // Adds a profile of the media encoder to the kept ones when it is a video
  // profile whose name (without case) is not there yet.
  static void KeepProfile(std::vector<std::string>& kept, const std::string& name, const std::string& type);
  // Asks the encoder for its profiles 0 to count - 1 (name and type word of
  // each; false for one it cannot give) and keeps the video ones.
  using ProfileAt = std::function<bool(int32_t index, std::string& name, std::string& type)>;
  static void ReadVideoProfiles(std::vector<std::string>& kept, int32_t count, const ProfileAt& profileAt);
  // The list scroller's step for that many entries and visible rows; the
  // previous step when they are equal.
  static int32_t ScrollStep(int32_t entries, int32_t visibleRows, int32_t previous);

  // ---- public state
  bool exportingVideo = false;  // a media encode is marked running
  int32_t userFPS = 0;
  bool mediaMode = false;
  bool audioOn = true;
  std::string chosenProfile;
  int32_t sceneHwndVE = 0, sceneHwndVA = 0;
  // List bookkeeping.
  int32_t listCount = 0, visibleRows = 0, topEntry = 0, selectedEntry = 0, scrollStep = 0;
  // The kept video profiles of the media encoder.
  std::vector<std::string> profiles;

 private:
  using Handler = void (qb_VideoExport::*)(const std::string& scrollValue);
  struct Route {
    int32_t qb_VideoExport::*index;
    Handler handler;
  };
  static const Route kRoutes[];

  SkinEngineFacade& facade() { return app_.skinEngine(); }
  qb_AudioProxy& proxy();
  FoundationContext& foundation();
  // The dialog through which the export tells and asks.
  skin::scenes::MessageController& message();
  void waitCursor();
  void normalCursor();
  // The run's own file `name` in the temporary folder (the installation may
  // be read-only); what a killed run left there goes at the next start.
  std::string workingFile(const char* name);
  // The remembered folder + the mix's file name without its ending + "_Video" + the mode's ending.
  std::string defaultPath();
  const char* ending() const { return mediaMode ? ".wmv" : ".avi"; }
  void showPath();
  bool fileExists(const std::string& path);
  void tellEnd(bool written);
  // The progress window while the run lasts: moved on after each step, and
  // after each picture, where its Cancel stops the run.
  void showProgress(double fraction);
  bool goOn(double fraction);
  void endProgress();
  // Renders the song's pictures into `video` with the bar going from `from`
  // to `to`: true when written; a Cancel sets stopped_.
  bool renderPictures(const std::string& video, std::string& compressor, double from, double to);
  // `joined` becomes `video` with the song's sound track, the bar moving
  // from `from` to `to` as it is mixed: true when written; a Cancel sets stopped_.
  bool joinSoundTrack(const std::string& joined, const std::string& video, double from, double to);

  // Element commands.
  void nothing(const std::string&) {}
  void startCommand(const std::string&);
  void closeCommand(const std::string&);
  void advancedCommand(const std::string&);
  void browseCommand(const std::string&);
  void pathCommand(const std::string&);
  void aviModeCommand(const std::string&);
  void mediaModeCommand(const std::string&);
  // The export's kind chosen for the person, its button shown chosen as a click leaves it.
  void chooseMode(bool media);
  void listCommand(const std::string&);
  void listScrollCommand(const std::string&);
  void widthCommand(const std::string&);
  void heightCommand(const std::string&);
  void frameRateCommand(const std::string&);
  void audioCommand(const std::string&);
  void okCommand(const std::string&);
  void advancedCloseCommand(const std::string&);
  // The size and rate fields checked as when they lose the focus.
  void takeFieldValues(const std::string& = {});

  // The run: true when the target was written.
  bool runAvi();
  bool runMedia();
  void closingSteps();
  void listBookkeeping();

  std::unique_ptr<plat::video::MediaEncoder> encoder_;
  std::vector<std::string> enumerated_;   // the enumerator's names while it lives
  std::vector<std::string> listEntries_;  // what "VA_LIST" holds
  bool enumeratorMade_ = false;
  bool cancelled_ = false;
  std::unique_ptr<WorkInSteps> work_;  // the run's progress window
  bool stopped_ = false;               // the run was stopped by Cancel
  bool olderThere_ = false;            // a file of the target's name was there when the run began
  std::string encodeSource_, encodeTarget_, encodeProfile_;
  int32_t progress_[3] = {0, 0, 0};

 public:
  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t A_WIDTH_I = 0, A_HEIGHT_I = 0, A_FRAMERATE_I = 0, PATH_I = 0;
  int32_t START_I = 0, CLOSE_I = 0, ADVANCED_I = 0, BROWSE_I = 0, TEXT_I = 0, BACKGROUND_I = 0, INFO_TEXT_I = 0;
  int32_t VIDEOEXPORT_I = 0, MEDIAEXPORT_I = 0, LIST_I = 0, LIST_SCROLL_I = 0, AUDIOCHECKBOX_I = 0, WIDTH_TEXT_I = 0,
          HEIGHT_TEXT_I = 0, FRAMERATE_TEXT_I = 0, AUDIO_TEXT_I = 0, PROFILE_TEXT02_I = 0, PROFILE_TEXT03_I = 0,
          INVISIBLE_I = 0, OK_I = 0, A_CLOSE_I = 0, A_BACKGROUND_I = 0, KOMPRESSOR_TEXT_I = 0, PROFILE_TEXT01_I = 0,
          SCENEGROUP_I = 0;
};
