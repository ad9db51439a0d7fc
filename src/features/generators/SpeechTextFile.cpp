#include "features/generators/SpeechTextFile.h"

#include <vector>

#include "platform/text/Text.h"

namespace {

namespace text = plat::text;

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kSettingLines = 4;

// The lines as a line-by-line reader sees them: each ends at CR LF (a lone LF
// ends one too); a last line without its end still counts.
std::vector<std::string> linesOf(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < bytes.size()) {
    const std::size_t lf = bytes.find('\n', from);
    const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
    std::string_view line = bytes.substr(from, end - from);
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    from = lf == std::string_view::npos ? bytes.size() : lf + 1;
  }
  return lines;
}

}  // namespace

std::string writeSpeechTextFile(const SpeechSettings& s) {
  std::string out;
  for (int32_t scroller : {s.speed, s.tune, s.volume})
    out += text::numberToText(scroller / 10.0) + std::string(kLineEnd);
  out += std::to_string(s.voice) + std::string(kLineEnd);
  out += text::toCodePage(s.text) + std::string(kLineEnd);
  return out;
}

std::optional<SpeechSettings> readSpeechTextFile(std::string_view bytes) {
  if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
  const std::vector<std::string> lines = linesOf(bytes);
  // A file cut short would set the scrollers and the voice from whatever
  // lines it has left, and its last line again as the text: it is not taken.
  if (lines.size() <= kSettingLines) return std::nullopt;
  double number = 0.0;
  auto numberOf = [&](const std::string& line) {
    if (const std::optional<double> v = text::parseNumber(line)) number = *v;
    return number;
  };
  SpeechSettings s;
  s.speed = text::toInt32(text::roundHalfEven(numberOf(lines[0])) * 10.0);
  s.tune = text::toInt32(text::roundHalfEven(numberOf(lines[1])) * 10.0);
  s.volume = text::toInt32(text::roundHalfEven(numberOf(lines[2])) * 10.0);
  s.voice = text::toInt32(numberOf(lines[3]));
  std::string joined = lines[kSettingLines];
  for (std::size_t i = kSettingLines + 1; i < lines.size(); ++i) joined += std::string(kLineEnd) + lines[i];
  s.text = text::fromCodePage(joined);
  return s;
}
