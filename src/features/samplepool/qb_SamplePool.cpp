#include "features/samplepool/qb_SamplePool.h"

#include "platform/files/Files.h"
#include "platform/text/Text.h"

void qb_SamplePool::FirstInit() {
  resolve({
      {"SP_SAMPLE_WINDOW", &SAMPLE_WINDOW_I},
      {"SP_EXPLORER", &EXPLORER_I},
  });
  FillExplorer();
}

// Until the pool's own lists are built, the explorer pane lists the sound
// files of the sample folder: name, type and size, in the first font with
// the first icon.
void qb_SamplePool::FillExplorer() {
  if (EXPLORER_I <= 0) return;
  SkinEngineFacade& facade = app_.skinEngine();
  const std::string folder = app_.state.SoundLibraryFolder;
  int32_t row = 0;
  for (const std::string& name : plat::files::list(folder + "*.wav")) {
    const std::size_t dot = name.rfind('.');
    const int64_t bytes = plat::files::fileLength(folder + name);
    facade.ListView_InsertListItem(EXPLORER_I, row, name.substr(0, dot), 0, 1);
    facade.ListView_SetListItemText(EXPLORER_I, row, 1, plat::text::toUpper(name.substr(dot + 1)));
    facade.ListView_SetListItemText(EXPLORER_I, row, 2, std::to_string((bytes + 1023) / 1024) + " KB");
    ++row;
  }
}
