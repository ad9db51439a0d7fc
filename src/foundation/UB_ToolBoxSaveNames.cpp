// Save names for new samples, file-name cleaning, the file messages and the wait cursor.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "foundation/FoundationContext.h"
#include "foundation/UB_ToolBox.h"
#include "platform/files/Failures.h"
#include "platform/files/Changes.h"
#include "platform/files/Files.h"
#include "platform/files/NameFaults.h"
#include "platform/text/Text.h"

namespace files = plat::files;
namespace text = plat::text;

namespace {

struct SaveKind {
  const char* word;
  const char* folder;
};
constexpr SaveKind kSaveKinds[] = {
    {"time", "..\\..\\TIMESAV"}, {"effect", "..\\..\\EFFECSAV"}, {"scratch", "..\\..\\SCRATCHSAV"},
    {"rap", "..\\..\\RAPSAV"},   {"record", "..\\..\\RECSAV"},   {"voice", "..\\..\\RECSAV"},
    {"bass", "..\\..\\RECSAV"},  {"groove", "..\\..\\RECSAV"},   {"chord", "..\\..\\RECSAV"},
    {"hyper", "..\\..\\RECSAV"}, {"moph", "..\\..\\NOISESAV"},
};

}  // namespace

namespace save_names {

// `folder` (ending in its separator) and every folder above it that is missing.
void makeFolders(const std::string& folder) {
  if (folder.empty() || files::folderExists(folder)) return;
  const std::string trimmed = folder.substr(0, folder.size() - 1);
  makeFolders(files::folderOf(trimmed));
  static_cast<void>(files::createFolder(folder));  // a refusal is told by the write that follows
}

}  // namespace save_names

std::string UB_ToolBox::saveFolderOf(std::string_view kind) {
  for (const SaveKind& k : kSaveKinds) {
    if (text::equalsNoCase(kind, k.word)) return k.folder;
  }
  return {};
}

std::string UB_ToolBox::SearchSavePath(std::string_view /*sampleName*/, std::string_view scene, std::string& line2,
                                       std::string_view endung) {
  const std::string extension = endung.empty() ? ".wav" : std::string(endung);
  const MCToolBox2& tb = context_.toolBox2;
  const std::string relative = saveFolderOf(scene);
  const std::string folder =
      relative.empty() ? std::string() : tb.NormalizePath(tb.AddPaths(context_.values.ProgramFolder, relative));
  // A refusal is told by the save's write into the folder.
  if (!folder.empty() && !tb.CheckDir(folder)) static_cast<void>(files::createFolder(folder));
  for (int32_t n = 1; n <= 999; ++n) {
    const std::string number = text::zeroPadded(n, 3);
    const std::string path = folder + std::string(scene) + "_" + number + extension;
    if (!tb.CheckFile(path)) {
      line2 = number + " [" + std::string(scene) + "]";
      return path;
    }
  }
  return {};
}

UB_ToolBox::TypedSaveName UB_ToolBox::CheckFile4Ext(std::string_view proposedPath, std::string_view typed) const {
  const MCToolBox2& tb = context_.toolBox2;
  const std::string proposed = tb.FindFile(proposedPath);
  if (typed.empty() || text::equalsNoCase(typed, proposed) || text::equalsNoCase(std::string(typed) + ".wav", proposed))
    return {std::string(proposedPath), {}};
  std::string folder = tb.FindPath(proposedPath);
  std::string name(typed);
  // A typed path is taken only into one of the save folders: "..\" and the
  // folders a person types never lead anywhere else.
  if (typed.find_first_of("\\/") != std::string_view::npos) {
    const std::string typedFolder = tb.NormalizePath(tb.FindPath(typed));
    name = tb.FindFile(typed);
    folder.clear();
    for (const SaveKind& k : kSaveKinds) {
      const std::string saveFolder = tb.NormalizePath(tb.AddPaths(context_.values.ProgramFolder, k.folder));
      if (text::equalsNoCase(typedFolder, saveFolder)) folder = saveFolder;
    }
    if (folder.empty() || name.empty()) return {{}, "M_NAME_HOLDS_FOLDERS"};
  }
  if (std::string trouble = Check4Mist(name); !trouble.empty()) return {{}, std::move(trouble)};
  std::string path = folder + name;
  if (!text::endsWithNoCase(path, ".wav")) path += ".wav";
  if (files::nameTooLong(path)) return {{}, "M_NAME_TOO_LONG"};
  // A file of that name stays until a whole new one replaces it: a save that
  // fails must not have taken the old one with it.
  return {std::move(path), {}};
}

UB_ToolBox::TypedSaveName UB_ToolBox::SaveNameFor(std::string_view proposedPath, std::string_view typed) {
  TypedSaveName name = CheckFile4Ext(proposedPath, typed);
  if (!name.trouble.empty()) return name;
  // A folder of that name (in any case) is no file that could be replaced:
  // the write would fail, and be told as a full disk.
  if (files::folderExists(name.path)) return {{}, "M_NAME_IS_FOLDER"};
  // The save folder, made at the start, may have been removed since (a
  // person tidying up): it is made again, as the start would have.
  save_names::makeFolders(files::folderOf(name.path));
  if (OverwriteFile(name.path)) return name;
  return {{}, "M_NAME_KEPT"};
}

std::string UB_ToolBox::Check4Mist(std::string_view name) const {
  // Every other character a person types ("?", ":", "*", ...) is one a Linux
  // file name takes, and is kept.
  switch (files::nameFault(name)) {
    case files::NameFault::HoldsFolders:
      return "M_NAME_HOLDS_FOLDERS";
    case files::NameFault::HoldsControl:
      return "M_NAME_HOLDS_CONTROL";
    case files::NameFault::Hidden:
      return "M_NAME_HIDDEN";
    case files::NameFault::Blank:
      return "M_NAME_BLANK";
    case files::NameFault::None:
      break;
  }
  return {};
}

void UB_ToolBox::NoFileFound(std::string_view pfad) { FileMessage("M_WAVE_SAMLEPOOL_DELETED", pfad); }

void UB_ToolBox::FileMessage(std::string_view textKey, std::string_view pfad) {
  SkinEngineCalls& skin = context_.neighbours.skinEngine();
  MessageDialogCalls& dialog = context_.neighbours.messageDialog();
  dialog.Ask(Question::notice(skin.GetKonstante("M_TITLE"), skin.GetKonstante(textKey) + "\r\n" + std::string(pfad),
                              skin.GetKonstante("M_OK")));
}

void UB_ToolBox::WriteFailed(std::string_view pfad) {
  for (const std::string& told : writeFailuresTold_)
    if (text::equalsNoCase(told, pfad)) {
      files::noteFailureToldBefore();
      return;
    }
  writeFailuresTold_.emplace_back(pfad);
  const std::string said = context_.neighbours.skinEngine().GetKonstante("M_WRITE_FAILED");
  std::fprintf(stderr, "%s %s\n", said.c_str(), std::string(pfad).c_str());
  FileMessage("M_WRITE_FAILED", pfad);
}

void UB_ToolBox::WritesFailed(std::string_view pfad, uint64_t count) {
  if (count == 0) return;
  const bool toldBefore = std::any_of(writeFailuresTold_.begin(), writeFailuresTold_.end(),
                                      [&](const std::string& told) { return text::equalsNoCase(told, pfad); });
  // The notice shown now tells every failure of this step.
  if (!toldBefore) return WriteFailed(pfad);
  while (count-- > 0) files::noteFailureToldBefore();
}

void UB_ToolBox::WorkCopyFailed(uint64_t count) {
  if (std::exchange(workCopyFailureTold_, true)) {
    while (count-- > 0) files::noteFailureToldBefore();
    return;
  }
  const std::string folder = files::toHost(files::tempFolder()).string();
  const std::string said = context_.neighbours.skinEngine().GetKonstante("M_WORK_COPY_FAILED");
  std::fprintf(stderr, "%s %s\n", said.c_str(), folder.c_str());
  FileMessage("M_WORK_COPY_FAILED", folder);
}

bool UB_ToolBox::OverwriteFile(std::string_view Path) {
  if (Path.empty()) return false;
  // The question's own loop runs the program's events, which may replace the
  // caller's text the path views (the video export's path, read again when
  // its field loses the focus): the path asked about is kept here.
  const std::string path(Path);
  const MCToolBox2& tb = context_.toolBox2;
  // The name the person gave, and their answer, confirm writing exactly that file.
  if (!tb.CheckFile(path)) return files::confirmChange(path), true;
  // The name the file has there: one typed in other capitals finds it too.
  const std::string there = files::toHost(path).filename().string();
  SkinEngineCalls& skin = context_.neighbours.skinEngine();
  // A skin that names no task-bar title has the program's message title over the question.
  std::string title = skin.GetApplicationSpecialValue("TASKBARNAME");
  if (title.empty()) title = skin.GetKonstante("M_TITLE");
  const MessageBoxAnswer answer = context_.neighbours.windowSystem().MsgBox(
      skin.GetKonstante("K_OVERWRITE_FILE1") + "\r\n" + there + "\r\n" + skin.GetKonstante("K_OVERWRITE_FILE2"),
      MessageBoxButtons::YesNo, title);
  if (answer != MessageBoxAnswer::Yes) return false;
  files::confirmReplace(path);
  return true;
}

void UB_ToolBox::waitCursor(std::string_view command, int32_t value, std::string_view traceText) {
  context_.neighbours.skinEngine().UniversalBefehl(command);
  context_.neighbours.engineProxy().R_SendProxyCommand("MousePointerWait", value);
  if (context_.trace.TraceOn) MakeMSG(traceText, false, false, true, false);
}

void UB_ToolBox::ZeigeUhr() { waitCursor("UB_MausUhr", 1, "MausUhr"); }

void UB_ToolBox::ZeigeZeiger() { waitCursor("UB_MausZeiger", 0, "MausZeiger"); }
