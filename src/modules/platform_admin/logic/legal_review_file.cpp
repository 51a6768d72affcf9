// The review file's size and encoding, then the review itself.
#include "src/modules/platform_admin/logic/legal_review_file.h"

#include "kit/core/errors.h"
#include "kit/text/utf8.h"

namespace talvaris::platform_admin {

LegalDocumentReview readLegalReviewFile(std::string_view bytes, PlatformLegalDocumentKey key) {
  if (bytes.empty() || bytes.size() > kLegalReviewFileLimit) throw kit::FormatError("Invalid review file.");
  if (!kit::text::isValidUtf8(bytes)) throw kit::FormatError("Invalid review file.");
  return LegalDocumentReview::fromJson(bytes, key);
}

}  // namespace talvaris::platform_admin
