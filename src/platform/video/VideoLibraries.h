#pragma once
// Loading the video libraries on another thread while the program starts,
// so that its first video (the preloader) does not wait for the dynamic
// loader. The thread only loads the libraries.

namespace plat::video {

void loadVideoLibrariesAhead();
// True while that thread is still at it: a caller that can do without the
// libraries for now need not wait for them.
bool videoLibrariesLoading();

}  // namespace plat::video
