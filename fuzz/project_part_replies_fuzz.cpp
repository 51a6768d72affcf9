// The project part replies from any input: a part, a tool-result snapshot, a CAD review, a history version,
// a result candidate and a reuse preview are read or refused with a FormatError (an unknown review state,
// verdict or layer name with an ArgumentError), and a part card is decoded or refused; what is accepted
// keeps the rules callers rely on.
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "src/modules/project_parts/model/brevanto_part_card.h"
#include "src/modules/project_parts/model/project_part.h"
#include "src/modules/project_parts/model/project_part_candidate.h"
#include "src/modules/project_parts/model/project_part_output.h"

namespace {

using talvaris::fuzz::require;
namespace parts = talvaris::project_parts;

// Shared by the three ways a snapshot arrives below: a part's output, a bare output and a reuse
// preview. A refusal thrown by outputFiles passes through to the readOrRefuse around the caller.
void checkSnapshot(const kit::Json& snapshot) {
  std::int64_t total = 0;
  const std::vector<parts::ProjectPartOutputFile> files = parts::outputFiles(snapshot);
  for (const parts::ProjectPartOutputFile& file : files) {
    require(file.byteLength >= 1 && file.byteLength <= parts::kOutputFileByteLimit,
            "a file's size is in range");
    require(parts::isPartSafeFileName(file.safeFileName), "a file's name is safe");
    total += file.byteLength;
  }
  // An empty list skips the loop and leaves total at 0, so it has to be caught here and not by the
  // per-file checks.
  require(!files.empty() && files.size() <= parts::kOutputFileLimit, "a snapshot has 1 to 16 files");
  // Files of 300 and 700 bytes, for example, need retainedBytes to be exactly 1000.
  require(total == snapshot["retainedBytes"].asInt(), "the sizes add up to the retained bytes");
}

// Runs one reader together with its checks. A throw ends the callable at once, so the checks after
// a read see accepted values only; exception types other than these two escape and fail the run.
template <class Read>
void readOrRefuse(const Read& read) {
  try {
    read();
  } catch (const kit::FormatError&) {
  } catch (const kit::ArgumentError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = talvaris::fuzz::asText(data, size);
  // The card reader takes the raw text and runs before the JSON parse, so input that is not JSON
  // still reaches it.
  readOrRefuse([&] {
    const kit::Json values = parts::decodeBrevantoPartCard(text);
    const std::string name(values["name"].asString());
    // The limit counts UTF-16 units, so a character outside the basic plane, such as an emoji,
    // uses two.
    require(!kit::text::isBlank(name) && kit::text::utf16Length(name) <= parts::kPartNameLimit,
            "a card's name is one a part accepts");
    require(values["quantity"].asInt() >= 1 && values["quantity"].asInt() <= parts::kPartQuantityLimit,
            "a card's quantity is in range");
  });
  std::optional<kit::Json> reply = kit::json::tryParse(text);
  if (!reply) return 0;
  // Each reader gets its own readOrRefuse, so a refusal by one does not keep the same reply from
  // the next.
  readOrRefuse([&] {
    const parts::ProjectPart part = parts::ProjectPart::fromJson(*reply);
    require(!kit::text::isBlank(part.name()) && kit::text::utf16Length(part.name()) <= parts::kPartNameLimit,
            "an accepted part has a name");
    require(part.quantity() >= 1 && part.quantity() <= parts::kPartQuantityLimit, "its quantity is in range");
    // A missing thickness is allowed; zero is not.
    require(!part.thickness() || *part.thickness() > 0, "its thickness is positive");
    // A part without output skips the snapshot check, but its CAD review is still read.
    if (const std::optional<kit::Json> output = part.output()) checkSnapshot(*output);
    (void)part.cadReview();
  });
  readOrRefuse([&] { checkSnapshot(parts::parseProjectPartOutput(*reply)); });
  readOrRefuse([&] {
    const parts::ProjectPartCadReview review = parts::ProjectPartCadReview::fromJson(*reply);
    // The two state checks are independent: an approved review needs both the match and the three
    // versions, while an unavailable one needs neither.
    if (review.state == parts::ProjectCadReviewState::ready ||
        review.state == parts::ProjectCadReviewState::approved)
      require(review.verdict == parts::ProjectCadVerdict::match, "a ready or approved review is a match");
    if (review.state != parts::ProjectCadReviewState::unavailable)
      require(review.dxf && review.step && review.report, "a review pins its three versions");
  });
  readOrRefuse([&] {
    const parts::ProjectPartVersion version = parts::ProjectPartVersion::fromJson(*reply);
    require(version.revision >= 1 && !kit::text::isBlank(version.name),
            "a version has a revision and a name");
  });
  // No rule is checked on a candidate; reading it must just succeed or refuse.
  readOrRefuse([&] { (void)parts::ProjectPartCandidate::fromJson(*reply); });
  readOrRefuse([&] { checkSnapshot(parts::ProjectPartReusePreview::fromJson(*reply).snapshot); });
  return 0;
}
