#pragma once
// The tool library's recording side, for its own files only.
namespace plat::toollib::detail {
// Closes the input, drops a take in progress and puts the levels and lines back.
void resetRecording();
}  // namespace plat::toollib::detail
