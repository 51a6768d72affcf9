// The deterministic text measurer of tests.
#include "kit/paint/testing/fixed_text_measurer.h"

#include <algorithm>
#include <cmath>

namespace kit::ui {

namespace {

// Splits UTF-8 into code points (kept as byte strings).
std::vector<std::string_view> fixedMeasurerCodePoints(std::string_view s) {
  // The views point into the caller's text, which must outlive them.
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length; a stray continuation byte counts as one character, so the
    // loop always advances.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut off by the end of the text is shortened to the bytes left.
    len = std::min(len, s.size() - i);
    out.push_back(s.substr(i, len));
    i += len;
  }
  return out;
}

std::string joinCodePoints(const std::vector<std::string_view>& cps, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) out += cps[i];
  return out;
}

}  // namespace

TextLayout FixedTextMeasurer::layout(std::string_view text, const TextStyle& style, double maxWidth,
                                     int maxLines, bool ellipsis) {
  // Every code point has the same advance, so fitting a line is counting: width 50 at advance 10
  // holds five. The small amount added below keeps rounding from losing a character at an exact
  // fit.
  const double adv = advance(style);
  TextLayout out;
  out.lineHeight = lineHeight(style);
  // Characters that fit on one line (at least one, so that layout always advances).
  const std::size_t perLine =
      maxWidth >= kInfinity || adv <= 0
          ? std::size_t(-1)
          : std::max<std::size_t>(1, static_cast<std::size_t>(std::floor((maxWidth + 1e-9) / adv)));
  std::vector<std::string_view> cps = fixedMeasurerCodePoints(text);
  std::vector<std::vector<std::string_view>> lines;
  std::vector<std::string_view> cur;
  std::size_t i = 0;
  auto flush = [&] {
    while (!cur.empty() && cur.back() == " ") cur.pop_back();
    lines.push_back(std::move(cur));
    // A moved-from vector has no guaranteed content, so it is emptied before reuse.
    cur.clear();
  };
  while (i < cps.size()) {
    if (cps[i] == "\n") {
      // Flushes even when nothing has been collected, so two newlines in a row produce a blank
      // line.
      flush();
      ++i;
      continue;
    }
    // The next word (up to a space or newline) with the spaces before it.
    std::size_t j = i;
    while (j < cps.size() && cps[j] == " ") ++j;
    std::size_t k = j;
    while (k < cps.size() && cps[k] != " " && cps[k] != "\n") ++k;
    std::size_t spaces = j - i, word = k - j;
    if (cur.size() + spaces + word <= perLine) {
      cur.insert(cur.end(), cps.begin() + static_cast<long>(i), cps.begin() + static_cast<long>(k));
      i = k;
    } else if (!cur.empty() && word <= perLine) {
      flush();
      // Resuming at the word itself drops the spaces at which the line was broken.
      i = j;
    } else {
      // The word does not fit on a line of its own: fill the line character by character.
      std::size_t start = cur.empty() ? j : i;
      // Can be zero when the line is full; the flush below then empties it, and the next pass
      // makes progress. With four per line, "abcdefghij" becomes "abcd", "efgh" and "ij".
      std::size_t room = perLine - cur.size();
      std::size_t take = std::min(room, k - start);
      cur.insert(cur.end(), cps.begin() + static_cast<long>(start),
                 cps.begin() + static_cast<long>(start + take));
      i = start + take;
      // Flushes only if part of the word is left, so later words can still join its final piece.
      if (i < k) flush();
    }
  }
  // Empty text still yields one empty line, and a trailing newline adds an empty last line, so
  // both count towards the height.
  if (!cur.empty() || lines.empty() || (!cps.empty() && cps.back() == "\n")) flush();

  // A maxLines of zero or less means no limit.
  if (maxLines > 0 && lines.size() > static_cast<std::size_t>(maxLines)) {
    lines.resize(static_cast<std::size_t>(maxLines));
    out.didExceedMaxLines = true;
    if (ellipsis) {
      // The ellipsis takes one character cell, so the line is shortened to make room: with five
      // per line, "abcde" becomes "abcd" plus the ellipsis. Spaces before it are dropped.
      auto& last = lines.back();
      while (!last.empty() && last.size() + 1 > perLine) last.pop_back();
      while (!last.empty() && last.back() == " ") last.pop_back();
      last.push_back("\u2026");
    }
  }
  for (const auto& l : lines) {
    // Measured after trimming, so trailing spaces add no width while the ellipsis counts as one
    // character.
    double w = static_cast<double>(l.size()) * adv;
    out.lines.push_back({joinCodePoints(l, 0, l.size()), w});
    out.size.width = std::max(out.size.width, w);
  }
  out.size.height = static_cast<double>(out.lines.size()) * out.lineHeight;
  return out;
}

}  // namespace kit::ui
