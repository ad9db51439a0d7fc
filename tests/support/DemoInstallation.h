#pragma once
// The demo installation the build assembles (<build>/demo-root), copied into
// a test's own root folder so the test may write into it.
#include <filesystem>

namespace testsupport {

// The program folder C:\Quelbo\Morvel4\Program\ under a root (drive C at root/c).
std::filesystem::path demoProgramFolder(const std::filesystem::path& root);
// Copies the assembled program folder and Windows folder under the root;
// false, and nothing copied, when the build has not assembled it.
bool copyDemoInstallation(const std::filesystem::path& root);

}  // namespace testsupport
