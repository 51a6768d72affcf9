// The imported outline's check.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>

#include "kit/json/document.h"
#include "kit/text/utf8.h"
#include "src/tools/platform/launch/sheet_codes.h"
#include "src/tools/platform/launch/sheet_specification.h"

namespace talvaris::sheet_metal {
namespace {

// Checks an imported outline's JSON record and stops at the first broken rule; the failures raised
// here share the one code kSheetProfile. Small predicates answer yes or no about a number, vector,
// id or file name, and profileRequire turns a no into the failure. validateSheetProfile goes from
// the top-level keys to the source and the frame, then through the outer contour and the holes,
// handing their segments to checkProfileSegment. The contour ids and the running segment total are
// shared by the outer contour and the holes, while segment ids start afresh for each contour.
void profileRequire(bool holds) {
  if (!holds) sheetFail(kSheetProfile);
}

// Both limits are included: 100000 and -100000 pass, 100001 fails. The finite test comes first, so
// asDouble is read from a value that has passed it.
bool isProfileNumber(const kit::Json& value) {
  return sheetIsFinite(value) && std::fabs(value.asDouble()) <= 100000;
}

bool isProfileVector(const kit::Json& value, std::size_t size) {
  return value.isArray() && value.size() == size &&
         std::all_of(value.elements().begin(), value.elements().end(), isProfileNumber);
}

bool isWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// "cut_" alone is refused because at least one word character has to follow, and the longest id
// has 80 characters. The id "outer" cannot pass, so a hole cannot take the outer contour's id.
bool isProfileHoleId(std::string_view text) {
  return text.starts_with("cut_") && text.size() > 4 && text.size() <= 4 + 76 &&
         std::all_of(text.begin() + 4, text.end(), isWordChar);
}

// Unlike a hole id, a segment id needs no prefix and may hold a hyphen; the length runs from 1 to
// 80.
bool isSegmentId(std::string_view text) {
  return !text.empty() && text.size() <= 80 &&
         std::all_of(text.begin(), text.end(), [](char c) { return isWordChar(c) || c == '-'; });
}

// ^[A-Za-z0-9][A-Za-z0-9_.-]{0,114}\.(step|stp)$, case-insensitive, without "..".
bool isStepFileName(std::string_view text) {
  // The character test below lets dots through, so "a..b.step" would pass without this separate
  // search.
  if (text.find("..") != std::string_view::npos) return false;
  // Folding A to Z by hand keeps the result free of the locale, and the tests after it need to
  // know lower-case letters alone.
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  std::size_t stem = 0;
  if (lower.ends_with(".step")) {
    stem = lower.size() - 5;
  } else if (lower.ends_with(".stp")) {
    stem = lower.size() - 4;
  } else {
    return false;
  }
  // 115 is the first character plus up to 114 more. A bare ".step" gives a stem of 0 and stops
  // here, so the first-character test below looks at a real stem character.
  if (stem < 1 || stem > 115) return false;
  const auto isAlnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
  if (!isAlnum(lower[0])) return false;
  // Starts at the second character because the first has the stricter rule above, and stops before
  // the ending. A stem of one character leaves an empty range, which passes.
  return std::all_of(lower.begin() + 1, lower.begin() + static_cast<std::ptrdiff_t>(stem),
                     [&](char c) { return isAlnum(c) || c == '_' || c == '.' || c == '-'; });
}

bool isLowerHex64(const kit::Json& value) {
  if (!value.isString() || value.asString().size() != 64) return false;
  const std::string_view text = value.asString();
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void checkSource(const kit::Json& source) {
  profileRequire(sameKeys(source, {"safeFileName", "mimeType", "byteLength", "sha256", "sourceUnits"}));
  profileRequire(source["mimeType"] == kit::Json("model/step"));
  profileRequire(source["safeFileName"].isString() && isStepFileName(source["safeFileName"].asString()));
  const kit::Json& length = source["byteLength"];
  // The integer test guards asInt. The upper limit is 2 MiB and is itself allowed.
  profileRequire(sheetIsInteger(length) && length.asInt() >= 1 && length.asInt() <= 2097152);
  profileRequire(isLowerHex64(source["sha256"]));
  const kit::Json& units = source["sourceUnits"];
  profileRequire(units.isArray() && !units.empty() && units.size() <= 4);
  for (const kit::Json& unit : units.elements()) {
    // Length is counted in UTF-16 units, not bytes, so a character outside the basic plane counts
    // as two of the 40.
    profileRequire(unit.isString() && !unit.asString().empty() &&
                   kit::text::utf16Length(unit.asString()) <= 40);
  }
}

// The kind is read before the keys are compared because it decides which key set applies. The id's
// content is left to the caller, which also knows the ids already used in the contour.
void checkProfileSegment(const kit::Json& segment, std::size_t segmentsInContour) {
  profileRequire(segment.isObject());
  const kit::Json& kind = segment["kind"];
  profileRequire(kind.isString());
  const auto positive = [](const kit::Json& value) { return isProfileNumber(value) && value.asDouble() > 0; };
  if (kind.asString() == "line") {
    profileRequire(sameKeys(segment, {"id", "kind", "start", "end"}));
    profileRequire(isProfileVector(segment["start"], 2) && isProfileVector(segment["end"], 2));
    // The points are compared as compact JSON text, not as numbers: [3, 3] and [3.0, 3.0] count as
    // different points and pass.
    profileRequire(kit::json::compact(segment["start"]) != kit::json::compact(segment["end"]));
  } else if (kind.asString() == "circle") {
    profileRequire(sameKeys(segment, {"id", "kind", "center", "radius"}));
    profileRequire(isProfileVector(segment["center"], 2) && positive(segment["radius"]));
    // A circle is closed by itself, so it has to be its contour's one segment.
    profileRequire(segmentsInContour == 1);
  } else if (kind.asString() == "arc") {
    profileRequire(
        sameKeys(segment, {"id", "kind", "center", "radius", "startAngle", "endAngle", "clockwise"}));
    profileRequire(isProfileVector(segment["center"], 2) && positive(segment["radius"]));
    // Angles are held to the general number range, not to 0 through 360, so an end angle of 450 is
    // accepted.
    profileRequire(isProfileNumber(segment["startAngle"]) && isProfileNumber(segment["endAngle"]));
    profileRequire(segment["clockwise"].isBool());
  } else {
    sheetFail(kSheetProfile);
  }
}

}  // namespace

void validateSheetProfile(const kit::Json& profile) {
  profileRequire(sameKeys(profile, {"schemaVersion", "units", "outer", "holes", "source", "frame"}));
  profileRequire(profile["schemaVersion"] == kit::Json(1) && profile["units"] == kit::Json("mm"));
  const kit::Json& holes = profile["holes"];
  profileRequire(holes.isArray() && holes.size() <= 40);
  checkSource(profile["source"]);
  const kit::Json& frame = profile["frame"];
  profileRequire(sameKeys(frame, {"originMm", "xAxis", "yAxis", "normal"}));
  // The key check above has fixed the names, so the loop can go over the members without naming
  // the four vectors again.
  for (const kit::JsonMember& member : frame.members()) profileRequire(isProfileVector(member.value, 3));
  // Lives outside the lambda so that an id used by one hole is remembered when the next one is
  // checked.
  std::set<std::string, std::less<>> contourIds;
  std::size_t total = 0;
  const auto checkContour = [&](const kit::Json& contour, bool outer) {
    profileRequire(sameKeys(contour, {"id", "segments"}));
    const kit::Json& id = contour["id"];
    profileRequire(id.isString());
    profileRequire(outer ? id.asString() == "outer" : isProfileHoleId(id.asString()));
    // insert reports false in second when the id is already there, which makes a repeated id a
    // failure.
    profileRequire(contourIds.insert(std::string(id.asString())).second);
    const kit::Json& segments = contour["segments"];
    profileRequire(segments.isArray() && !segments.empty());
    // A new set for each contour: "s0" may appear in two holes but not twice in one.
    std::set<std::string, std::less<>> segmentIds;
    for (const kit::Json& segment : segments.elements()) {
      // Counted before the segment is looked at, across the whole profile: 4 outer segments and
      // 196 in holes pass, and one more fails.
      profileRequire(++total <= 200);
      checkProfileSegment(segment, segments.size());
      const kit::Json& segmentId = segment["id"];
      profileRequire(segmentId.isString() && isSegmentId(segmentId.asString()));
      profileRequire(segmentIds.insert(std::string(segmentId.asString())).second);
    }
  };
  checkContour(profile["outer"], true);
  for (const kit::Json& hole : holes.elements()) checkContour(hole, false);
}

}  // namespace talvaris::sheet_metal
