// A sound-archive page as the archive pane's page view reads it: any bytes
// give lines and elements, and every line's download addresses end in ";"
// as written or stand as the page wrote them.
#include "fuzz/FuzzSupport.h"
#include "platform/pageview/PageView.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using plat::pageview::PageView;
  const std::string page(fuzz::bytesOf(data, size));
  std::vector<PageView::Line> lines;
  std::vector<PageView::Element> elements;
  PageView::parse(page, "file:///archive/", lines, elements);
  for (const PageView::Line& l : lines) {
    fuzz::require(!l.text.empty(), "no empty line is kept");
    fuzz::require(l.urls.empty() || !l.target.empty(), "download addresses name the element they go to");
  }
  PageView::hostPathOf(page);
  return 0;
}
