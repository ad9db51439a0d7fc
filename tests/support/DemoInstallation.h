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
// Keeps the copy under a root that goes for the next copy of the process,
// which takes it and makes again only what differs from the build's.
void keepDemoInstallation(const std::filesystem::path& root);
// From now on the copies hold the graphics block a first start writes, when
// the build made it (cmake/DemoBlock.cmake): the program starts on them as
// it does every time after its first, without decoding every picture.
void copyGraphicsBlockToo();
// Takes the graphics block out of a program folder, as a fresh installation
// has none: the next start reads every picture file and writes it again.
void forgetGraphicsBlock(const std::filesystem::path& programFolder);

}  // namespace testsupport
