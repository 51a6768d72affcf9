// The reviewed legal-document file from any bytes: it is taken or refused with a format error, and a
// taken review is of the terms, holds the three texts (none blank, none with a placeholder) whose
// digests it states, and fits the size limit.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/crypto/sha256.h"
#include "kit/text/utf8.h"
#include "src/modules/platform_admin/logic/legal_review_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  const std::string_view bytes = talvaris::fuzz::asText(data, size);
  try {
    const talvaris::LegalDocumentReview review =
        talvaris::platform_admin::readLegalReviewFile(bytes, talvaris::PlatformLegalDocumentKey::terms);
    require(bytes.size() <= talvaris::platform_admin::kLegalReviewFileLimit, "a taken file fits the limit");
    require(kit::text::isValidUtf8(bytes), "a taken file is UTF-8");
    require(review.texts().size() == 3, "three texts");
    for (const auto& [language, text] : review.texts()) {
      require(!text.empty() && !talvaris::legalDocumentContainsTodo(text), "a text is filled in");
    }
    require(kit::sha256Hex(review.polish()) == review.polishSha256(), "the Polish digest is the text's");
    require(!review.versionLabel().empty() && !review.approvalRef().empty(), "a label and an approval");
  } catch (const kit::FormatError&) {
  }
  return 0;
}
