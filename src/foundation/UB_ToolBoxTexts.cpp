// Time texts, text replacement, array reshaping and random numbers of the application tool box.
#include <cmath>
#include <cstdlib>

#include "foundation/FoundationContext.h"
#include "foundation/UB_ToolBox.h"
#include "platform/text/Text.h"

namespace text = plat::text;

namespace {

// Plain decimal, padded with zeros to `digits` (BASIC's Format(n, "00")).
std::string padded(int64_t value, int digits) {
  std::string digitsText = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(digitsText.size()) < digits) digitsText.insert(0, digits - digitsText.size(), '0');
  return value < 0 ? "-" + digitsText : digitsText;
}

// Seconds made whole to the nearest, halves to the even neighbour.
int64_t nearestSeconds(int64_t milliseconds) {
  return static_cast<int64_t>(text::roundHalfEven(static_cast<double>(milliseconds) / 1000.0));
}

// Whole seconds, ".", tenths (both cut), as "1.2".
std::string secondsAndTenths(int64_t milliseconds) {
  return std::to_string(milliseconds / 1000) + "." + std::to_string((milliseconds % 1000) / 100);
}

// Replaces the first occurrence (found without case, searched from the start
// each time) until none is left or `limit` replacements are made.
std::string replaceFromStart(std::string_view original, std::string_view find, std::string_view with, long limit) {
  std::string out(original);
  for (long done = 0; done < limit; ++done) {
    const std::size_t at = text::findNoCase(out, find, 0);
    if (at == std::string::npos) break;
    out.replace(at, find.size(), with);
  }
  return out;
}

}  // namespace

std::string UB_ToolBox::TimeToString(int32_t milliSekunden, int32_t bis, bool cdGrab) const {
  const bool negative = milliSekunden < 0;
  const int64_t ms = std::llabs(static_cast<int64_t>(milliSekunden));
  std::string out;
  if (cdGrab) {
    const int64_t s = nearestSeconds(ms);
    out = padded(s / 60, 2) + ":" + padded(s % 60, 2);
  } else if (bis != 0) {
    out = secondsAndTenths(ms) + " s - " + secondsAndTenths(bis) + " s";
  } else {
    out = secondsAndTenths(ms) + " s";
  }
  return negative ? "-" + out : out;
}

std::string UB_ToolBox::TimeToString2(int32_t milliSekunden) const {
  const int64_t s = nearestSeconds(milliSekunden);
  return std::to_string(s / 3600) + ":" + padded((s / 60) % 60, 2) + ":" + padded(s % 60, 2);
}

std::string UB_ToolBox::Ersetzen(std::string_view Orginal, std::string_view zuersetzen,
                                 std::string_view ersetztendurch) const {
  return replaceFromStart(Orginal, zuersetzen, ersetztendurch, 100);
}

std::string UB_ToolBox::SubstituteString(std::string_view textIn, std::string_view lookFor,
                                         std::string_view useInstead) const {
  // A search text that the replacement brings back would never end: such
  // arguments stop after 100 replacements, as Ersetzen does.
  if (lookFor.empty() || text::findNoCase(useInstead, lookFor) != std::string::npos) {
    return replaceFromStart(textIn, lookFor, useInstead, 100);
  }
  return replaceFromStart(textIn, lookFor, useInstead, 10'000'000);
}

std::string UB_ToolBox::TrimNull(std::string_view MyString) const {
  return std::string(MyString.substr(0, MyString.find('\0')));
}

void UB_ToolBox::SwitchDim(const std::vector<int32_t>& oneArray, Int32Table& twoArray, int32_t rows,
                           int32_t Columns) const {
  twoArray = Int32Table{};
  if (rows <= 0 || Columns <= 0) return;
  twoArray.rows = rows;
  twoArray.columns = Columns;
  twoArray.cells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(Columns), 0);
  // The engine writes its pattern rows 16 steps apart, whatever the column count.
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < Columns; ++c) {
      const std::size_t source = static_cast<std::size_t>(c) + 16 * static_cast<std::size_t>(r);
      if (source < oneArray.size()) twoArray.at(r, c) = oneArray[source];
    }
  }
}

int32_t UB_ToolBox::Zufall(int32_t max) {
  const double r = context_.random.Rnd();
  return static_cast<int32_t>(std::floor(r * max + 2));
}

int32_t UB_ToolBox::ZufallMinusMax2MaxQUAD(int32_t max, bool neg) {
  const double r = context_.random.Rnd();
  const int32_t m = text::toInt32(r * r * max);
  if (!neg) return m;
  return context_.random.Rnd() <= 0.5f ? -m : m;
}

int32_t UB_ToolBox::ZufallMin2Max(int32_t min, int32_t max) {
  if (static_cast<int64_t>(max) - min <= 0) return 0;
  const double r = context_.random.Rnd();
  return static_cast<int32_t>(std::floor(r * (static_cast<double>(max) - min + 1)) + min);
}
