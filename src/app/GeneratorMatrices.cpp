#include "app/GeneratorMatrices.h"

#include "engine/EngineWords.h"
#include "engine/qb_AudioProxy.h"
#include "features/arranger/qb_Arranger.h"
#include "features/generators/qb_BassGenerator.h"
#include "features/generators/qb_HyperGenerator.h"
#include "features/generators/qb_NoiseGenerator.h"
#include "features/groove/qb_DrumMatrix.h"
#include "foundation/Guarded.h"
#include "platform/analogsynth/AnalogSynth.h"
#include "platform/text/Text.h"
#include "skin/engine/SkinEngineFacade.h"

namespace {

constexpr int32_t kSteps = 16;
constexpr int32_t kGrooveRows = 16;
constexpr int32_t kKeyRows = 25;  // the hyper and bass patterns: one row per key
constexpr double kBar = 4.0;      // beats of the one bar a pattern spans

// What the three pattern generators share for their playheads and stops.
struct Generator {
  bool* matrixPlay;
  bool* matrixStop;
  bool isLoopy;
  double playStart;
  int32_t MATRIX_I, TAKTLEISTE_I, PLAY_I;
};

template <class C>
std::optional<Generator> generatorOf(C* c) {
  if (!c) return std::nullopt;
  return Generator{&c->matrixPlay, &c->matrixStop, c->isLoopy, c->playStart, c->MATRIX_I, c->TAKTLEISTE_I, c->PLAY_I};
}

}  // namespace

bool GeneratorMatrices::shown(const char* scene) {
  return plat::text::equalsNoCase(app_.organizer().actualScene(), scene);
}

void GeneratorMatrices::FillMatrixDisplay(int32_t elementIndex, const std::vector<int32_t>& buffer, int32_t rows,
                                          int32_t columns) {
  SkinEngineFacade& skin = app_.skinEngine();
  guarded([&] { skin.UniversalBefehl("UB_ResetDrumMatrix", {skin::Variant(elementIndex)}); });
  if (columns != kSteps) return;
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < kSteps; ++c) {
      const std::size_t at = std::size_t(r) * kSteps + std::size_t(c);
      const int32_t value = at < buffer.size() ? buffer[at] : 0;
      guarded([&] { skin.SetDrumMatrixElement(elementIndex, c + 1, r + 1, value); });
    }
}

void GeneratorMatrices::readGroove() {
  std::vector<int32_t>& buffer = app_.state.GrooveMatrixState;
  if (buffer.size() < std::size_t(kGrooveRows * kSteps)) buffer.assign(kGrooveRows * kSteps + 1, 0);
  guarded([&] { proxy_.R_GrooveGetMatrixState(buffer.data(), kGrooveRows, kSteps); });
  if (auto* groove = app_.features.find<qb_DrumMatrix>())
    FillMatrixDisplay(groove->MATRIX_I, buffer, kGrooveRows, kSteps);
}

void GeneratorMatrices::readSynth(int which) {
  const bool hyper = which == kHyper;
  std::vector<int32_t>& buffer = hyper ? app_.state.HyperMatrixState : app_.state.BassMatrixState;
  if (buffer.size() < std::size_t(kKeyRows * kSteps)) buffer.assign(kKeyRows * kSteps + 1, 0);
  if (hyper) {
    guarded([&] { proxy_.R_HyperGetMatrixState(buffer.data(), kKeyRows, kSteps); });
    if (auto* c = app_.features.find<qb_HyperGenerator>()) FillMatrixDisplay(c->MATRIX_I, buffer, kKeyRows, kSteps);
  } else {
    guarded([&] { proxy_.R_BassGetMatrixState(buffer.data(), kKeyRows, kSteps); });
    if (auto* c = app_.features.find<qb_BassGenerator>()) FillMatrixDisplay(c->MATRIX_I, buffer, kKeyRows, kSteps);
  }
}

void GeneratorMatrices::showSynthSound(int which) {
  ProxyAppState& engineState = proxy_.appState();
  DisplayTextRecord& record = app_.state.DisplayTexts[which == kHyper ? 5 : 6];
  guarded([&] {
    const int32_t bar = engineState.CurrentBar;
    if (bar < 0 || bar > 1000) return;
    const auto& perBar = engineState.GeneratorBarSamples[static_cast<std::size_t>(which)];
    CatalogueSample sample;
    if (!proxy_.neighbours().catalogueRecord(perBar[static_cast<std::size_t>(bar)], sample)) return;
    if (!sample.displayName.empty()) {
      record.NameText = sample.displayName;
    } else if (proxy_.neighbours().catalogueRecord(perBar[0], sample)) {
      record.NameText = sample.displayName;
    }
  });
  SkinEngineFacade& skin = app_.skinEngine();
  if (auto* arranger = app_.features.find<qb_Arranger>()) {
    guarded([&] { skin.SetText(arranger->DISPLAY_NAME_I, plat::text::toUpper(record.NameText), "", ""); });
    guarded([&] { skin.RefreshElement(arranger->DISPLAY_NAME_I); });
  }
}

void GeneratorMatrices::UpdateEngineWindows() {
  const bool fullScreen = app_.state.FullScreen3D;
  const auto send = [&](std::string_view word) { guarded([&] { proxy_.R_SendProxyCommand(std::string(word), 0); }); };
  // The scene, asked for once: nothing changes it between these questions.
  const std::string scene = app_.organizer().actualScene();
  const auto is = [&](const char* name) { return plat::text::equalsNoCase(scene, name); };
  if (is("ANIMATOR")) {
    send(SendProxyCommandWords::Update3D);
    if (!fullScreen) send(SendProxyCommandWords::UpdateArranger);
  } else if (is("MAIN") || is("MIXER")) {
    send(SendProxyCommandWords::UpdateArranger);
  } else if (is("HYPERGENERATOR") || is("BASSGENERATOR") || is("DRUMMATRIX")) {
    send(SendProxyCommandWords::UpdateArranger);
    UpdateGeneratorMatrix();
  }
  if (app_.organizer().poolInUse() && !fullScreen) send(SendProxyCommandWords::UpdateSampleWindow);
}

void GeneratorMatrices::UpdateGeneratorMatrix() {
  EngineFlagWords& flags = proxy_.appState().Flags;
  if (shown("HYPERGENERATOR")) {
    if (EngineFlagWords::peek(flags.SceneClipHyper) != 1) return;
    readSynth(kHyper);
    showSynthSound(kHyper);
    flags.SceneClipHyper.store(0);
  } else if (shown("BASSGENERATOR")) {
    if (EngineFlagWords::peek(flags.SceneClipBass) != 1) return;
    readSynth(kBass);
    showSynthSound(kBass);
    flags.SceneClipBass.store(0);
  } else if (shown("DRUMMATRIX") && EngineFlagWords::peek(flags.SceneClipGroove) == 1) {
    flags.SceneClipGroove.store(0);
    readGroove();
  }
}

void GeneratorMatrices::RefreshMatrixDisplays() {
  // The three scenes share the engine's one playback type: the scene shown
  // plays with the metronome its Click shows, whichever scene set it last
  // (at start each scene's stored Click is applied in turn).
  const auto metronome = [&](const auto* c) {
    if (c != nullptr) guarded([&] { proxy_.R_SetPlaybackType(c->isClicky ? 3 : 1); });
  };
  if (shown("HYPERGENERATOR")) {
    readSynth(kHyper);
    metronome(app_.features.find<qb_HyperGenerator>());
  } else if (shown("BASSGENERATOR")) {
    readSynth(kBass);
    metronome(app_.features.find<qb_BassGenerator>());
  } else if (shown("DRUMMATRIX")) {
    readGroove();
    metronome(app_.features.find<qb_DrumMatrix>());
  }
}

void GeneratorMatrices::StopGenerators() {
  SkinEngineFacade& skin = app_.skinEngine();
  const auto stop = [&](auto* c, auto play) {
    if (!c) return;
    c->matrixPlay = false;
    c->matrixStop = true;
    guarded([&] { (proxy_.*play)(0); });
    guarded([&] { skin.SetButtonStateSilent(c->PLAY_I, "passive", true); });
  };
  if (shown("HYPERGENERATOR")) {
    stop(app_.features.find<qb_HyperGenerator>(), &qb_AudioProxy::R_HyperPlay);
  } else if (shown("BASSGENERATOR")) {
    stop(app_.features.find<qb_BassGenerator>(), &qb_AudioProxy::R_BassPlay);
  } else if (shown("DRUMMATRIX")) {
    stop(app_.features.find<qb_DrumMatrix>(), &qb_AudioProxy::R_GroovePlay);
  } else if (auto* noise = app_.features.find<qb_NoiseGenerator>(); noise && noise->matrixPlay) {
    noise->matrixPlay = false;
    noise->matrixStop = true;
    guarded([] { plat::analogsynth::fnStop(); });
    guarded([&] { skin.SetButtonStateSilent(noise->PLAY_I, "passive", true); });
  }
}

namespace {

void follow(AppContext& app, qb_AudioProxy& proxy, const std::optional<Generator>& g) {
  if (!g) return;
  SkinEngineFacade& skin = app.skinEngine();
  auto* arranger = app.features.find<qb_Arranger>();
  double pos = 0;
  double t = 0;
  if (g->isLoopy || (arranger && arranger->isPlaying)) {
    guarded([&] { proxy.R_GetPlayPos(pos); });
    t = pos - (arranger ? arranger->playStart : 0.0);
  } else {
    guarded([&] { proxy.R_GetOfflinePlayPos(pos); });
    t = pos - g->playStart;
    if (t >= kBar) {
      *g->matrixStop = true;
      guarded([&] { proxy.R_MainPlay(0); });
      return;
    }
  }
  guarded([&] { skin.PlayMe(g->TAKTLEISTE_I, t, kBar); });
  guarded([&] { skin.PlayMe(g->MATRIX_I, t, kBar); });
}

}  // namespace

void GeneratorMatrices::FollowHyperPlay() {
  follow(app_, proxy_, generatorOf(app_.features.find<qb_HyperGenerator>()));
}
void GeneratorMatrices::FollowBassPlay() { follow(app_, proxy_, generatorOf(app_.features.find<qb_BassGenerator>())); }
void GeneratorMatrices::FollowGroovePlay() { follow(app_, proxy_, generatorOf(app_.features.find<qb_DrumMatrix>())); }

void GeneratorMatrices::FollowNoisePlay() {
  auto* noise = app_.features.find<qb_NoiseGenerator>();
  if (!noise) return;
  double s = 0;
  guarded([&] { s = plat::analogsynth::fnGetStepPos() + 0.1; });
  guarded([&] { app_.skinEngine().PlayMe(noise->TAKTLEISTE_I, s, 16.0); });
  guarded([&] { app_.skinEngine().PlayMe(noise->MATRIX_I, s, 16.0); });
}

void GeneratorMatrices::OrganizeMatrixStop() {
  SkinEngineFacade& skin = app_.skinEngine();
  const auto end = [&](bool& play, bool& stop, int32_t matrix, int32_t ruler, int32_t button) {
    guarded([&] { skin.StopMe(matrix); });
    guarded([&] { skin.StopMe(ruler); });
    guarded([&] { skin.SetButtonStateSilent(button, "passive", true); });
    stop = false;
    play = false;
  };
  auto* hyper = app_.features.find<qb_HyperGenerator>();
  auto* bass = app_.features.find<qb_BassGenerator>();
  auto* noise = app_.features.find<qb_NoiseGenerator>();
  auto* groove = app_.features.find<qb_DrumMatrix>();
  if (hyper && hyper->matrixStop) {
    end(hyper->matrixPlay, hyper->matrixStop, hyper->MATRIX_I, hyper->TAKTLEISTE_I, hyper->PLAY_I);
  } else if (bass && bass->matrixStop) {
    end(bass->matrixPlay, bass->matrixStop, bass->MATRIX_I, bass->TAKTLEISTE_I, bass->PLAY_I);
  } else if (noise && noise->matrixStop) {
    end(noise->matrixPlay, noise->matrixStop, noise->MATRIX_I, noise->TAKTLEISTE_I, noise->PLAY_I);
  } else if (groove && groove->matrixStop) {
    end(groove->matrixPlay, groove->matrixStop, groove->MATRIX_I, groove->TAKTLEISTE_I, groove->PLAY_I);
  }
}
