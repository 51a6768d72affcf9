// The operator data form's texts and the profile it saves: every text trimmed, a blank trade name
// "Talvaris", a blank optional text none, the address's street line (else the legacy line) as the
// one-line address and its components (none when all are blank).
//
//   PlatformOperatorProfile profile = operatorProfileToSave(texts, *addressDraft);
#pragma once

#include <string>

#include "src/legal/platform_settings_store.h"

namespace talvaris {
class PostalAddressDraft;
}

namespace talvaris::platform_admin {

struct OperatorProfileTexts {
  std::string legalName, tradeName, legalForm, postalCode, city, country, nip, regon, krs, contactEmail,
      privacyEmail, supportEmail;
};

PlatformOperatorProfile operatorProfileToSave(const OperatorProfileTexts& texts,
                                              const PostalAddressDraft& address);
// The texts a profile shows (absent ones empty).
OperatorProfileTexts operatorProfileTexts(const PlatformOperatorProfile& profile);

}  // namespace talvaris::platform_admin
