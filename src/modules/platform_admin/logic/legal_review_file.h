// The reviewed legal-document file the operator imports: at most 524288 bytes of UTF-8 holding a review
// of this document (LegalDocumentReview's rules). Anything else is a kit::FormatError.
//
//   LegalDocumentReview review = readLegalReviewFile(bytes, PlatformLegalDocumentKey::terms);
#pragma once

#include <cstddef>
#include <string_view>

#include "src/legal/platform_settings_store.h"

namespace talvaris::platform_admin {

inline constexpr std::size_t kLegalReviewFileLimit = 524288;

LegalDocumentReview readLegalReviewFile(std::string_view bytes, PlatformLegalDocumentKey key);

}  // namespace talvaris::platform_admin
