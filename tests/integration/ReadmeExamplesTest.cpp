// Every input script the README shows runs as printed: each line is read,
// and the program is left as the example says, with no dialog still open.
#include <fstream>
#include <functional>

#include "ProgramFixture.h"
#include "features/message/qb_Message.h"

using namespace programtest;

namespace {

// The README's code blocks (lines indented by four blanks) that begin with a
// script command.
std::vector<std::string> scriptExamples() {
  std::ifstream in(testsupport::sourceDir() / "README.md");
  std::vector<std::string> out;
  std::string block;
  auto close = [&] {
    if (block.rfind("wait ", 0) == 0) out.push_back(block);
    block.clear();
  };
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("    ", 0) == 0)
      block += line.substr(4) + "\n";
    else if (!line.empty())
      close();
  }
  close();
  return out;
}

class ReadmeExamples : public DemoSongProgramTest {};

TEST_F(ReadmeExamples, EachScriptRunsAsPrinted) {
  const std::vector<std::string> examples = scriptExamples();
  ASSERT_FALSE(examples.empty()) << "the README shows its input scripts";
  // What an example says it does, known by a line of it.
  struct Outcome {
    const char* line;
    std::function<void()> check;
  };
  const Outcome outcomes[] = {
      {"type my song.mix",
       [&] {
         EXPECT_TRUE(std::filesystem::exists(root.path() / "c/Quelbo/Mix/my song.mix")) << "saved";
         EXPECT_EQ(main->state().CurrentMixPath, "C:\\Quelbo\\Mix\\my song.mix") << "and opened again";
       }},
  };
  for (const std::string& example : examples) {
    SCOPED_TRACE(example);
    std::vector<plat::gui::ScriptError> errors;
    plat::gui::InputScript::parse(example, &errors);
    EXPECT_TRUE(errors.empty()) << "every line is read";
    // Run as the program runs: from its very start, the intro included,
    // until the script's end closes it.
    UniMatrix& m = make(false);
    plat::gui::ws().setInputScript(std::make_unique<plat::gui::InputScript>(plat::gui::InputScript::parse(example)));
    m.Main();
    EXPECT_FALSE(main->features().find<qb_Message>()->messageInUse) << "no question left open";
    EXPECT_FALSE(main->state().FileDialogPending) << "no file dialog left open";
    for (const Outcome& o : outcomes)
      if (example.find(o.line) != std::string::npos) o.check();
    main.reset();
  }
}

}  // namespace
