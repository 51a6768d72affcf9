// The result candidates, their page and the reuse preview.
#include "src/modules/project_parts/model/project_part_candidate.h"

#include <cmath>
#include <set>

#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "src/modules/project_parts/model/project_part.h"
#include "src/modules/project_parts/model/project_part_output.h"
#include "src/modules/projects/model/project_values.h"

namespace talvaris::project_parts {
namespace {

// Reads result candidates and reuse previews from JSON and checks a page of candidates, refusing
// the whole value at the first broken rule. ProjectPartCandidate::fromJson judges one item alone,
// while ProjectPartCandidatePage::of takes items already read and checks only what holds between
// them: their number, repeats and the cursor. The preview hands its snapshot to partObject and
// parseProjectPartOutput and each suggested field to suggestionFits.
constexpr std::size_t kSuggestedMaterialLimit = 120;

// Each branch tests the kind before it reads the value. A new suggested field needs its own branch
// here, or its values reach the final false and the whole preview is refused.
bool suggestionFits(std::string_view key, const kit::Json& value) {
  if (value.isNull()) return true;
  if (key == "name")
    return value.isString() && kit::text::isValidUtf8(value.asString()) &&
           !kit::text::isBlank(value.asString()) &&
           kit::text::utf16Length(value.asString()) <= kPartNameLimit;
  if (key == "quantity")
    return value.kind() == kit::Json::Kind::integer && value.asInt() >= 1 &&
           value.asInt() <= kPartQuantityLimit;
  // Unlike the name, a material may be blank; only its encoding and length count.
  if (key == "material")
    return value.isString() && kit::text::isValidUtf8(value.asString()) &&
           kit::text::utf16Length(value.asString()) <= kSuggestedMaterialLimit;
  // Both ends are included and whole numbers count too: 0.01 and 100000 pass, 0.009 and 100000.5
  // do not.
  if (key == "thickness")
    return value.isNumber() && std::isfinite(value.asDouble()) && value.asDouble() >= 0.01 &&
           value.asDouble() <= 100000;
  return false;
}

}  // namespace

ProjectPartCandidate ProjectPartCandidate::fromJson(const kit::Json& value) {
  constexpr const char* kInvalid = "Invalid project result candidate";
  if (!value.isObject()) throw kit::FormatError(kInvalid);
  // Runs first because everything below reads these members as text; a missing key is refused here
  // as well.
  for (const char* key : {"resultId", "sourceKey", "productVersion", "origin", "createdAt"})
    if (!value[key].isString()) throw kit::FormatError(kInvalid);
  if (!projects::isProjectUuid(value["resultId"].asString())) throw kit::FormatError(kInvalid);
  ProjectPartCandidate candidate{.resultId = ToolResultId::require(value["resultId"].asString(), "resultId"),
                                 .sourceKey = std::string(value["sourceKey"].asString()),
                                 .productVersion = std::string(value["productVersion"].asString()),
                                 .origin = std::string(value["origin"].asString()),
                                 .createdAt = {}};
  // A time that does not parse is reported with the same message as the other broken rules, not
  // with the parser's own error.
  try {
    candidate.createdAt = kit::parseIso8601(value["createdAt"].asString());
  } catch (const kit::Error&) {
    throw kit::FormatError(kInvalid);
  }
  if (!isPartToolKey(candidate.sourceKey) || !isPartProductVersion(candidate.productVersion) ||
      candidate.origin != "personal_result")
    throw kit::FormatError(kInvalid);
  return candidate;
}

ProjectPartCandidatePage ProjectPartCandidatePage::of(std::vector<ProjectPartCandidate> items,
                                                      std::optional<ToolResultId> nextCursor) {
  constexpr const char* kInvalid = "Invalid project result page";
  if (items.size() > kCandidatePageLimit) throw kit::FormatError(kInvalid);
  std::set<ToolResultId> seen;
  // insert reports false in second for an id already in the set, which is how a repeated result is
  // found.
  for (const ProjectPartCandidate& item : items)
    if (!seen.insert(item.resultId).second) throw kit::FormatError(kInvalid);
  // The empty test must come before items.back(), which is undefined on an empty vector. With
  // results 1 to 50, only the id of result 50 is accepted as cursor; no cursor is accepted on any
  // page.
  if (nextCursor && (items.empty() || !projects::isProjectUuid(nextCursor->value()) ||
                     *nextCursor != items.back().resultId))
    throw kit::FormatError(kInvalid);
  return ProjectPartCandidatePage{.items = std::move(items), .nextCursor = std::move(nextCursor)};
}

ProjectPartReusePreview ProjectPartReusePreview::fromJson(const kit::Json& value) {
  constexpr const char* kInvalid = "Invalid project result preview";
  if (!value.isObject()) throw kit::FormatError(kInvalid);
  const kit::Json& share = value["shareRequired"];
  const kit::Json& execution = value["executionRequired"];
  const kit::Json& suggested = value["suggestedFields"];
  // A true executionRequired is refused, so the preview's own field is never assigned and keeps
  // its default of false.
  if (!share.isBool() || !execution.isBool() || execution.asBool() ||
      !(suggested.isNull() || suggested.isObject()))
    throw kit::FormatError(kInvalid);
  ProjectPartReusePreview preview;
  preview.shareRequired = share.asBool();
  // The order decides the message. A snapshot that is text fails here, before the suggestions are
  // looked at; a snapshot object with a bad file list fails only at the end, after a bad
  // suggestion would have been reported.
  const kit::Json snapshot = partObject(value["snapshot"]);
  if (!suggested.isNull()) {
    const kit::Json fields = partObject(suggested);
    for (const kit::JsonMember& member : fields.members())
      if (!suggestionFits(member.key, member.value))
        throw kit::FormatError("Invalid project result suggestions");
    // Stored as received, null members included, so code that uses a suggestion must treat null
    // like a missing key.
    preview.suggestedFields = fields;
  }
  preview.snapshot = parseProjectPartOutput(snapshot);
  return preview;
}

}  // namespace talvaris::project_parts
