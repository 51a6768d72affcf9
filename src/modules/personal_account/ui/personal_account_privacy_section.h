// PersonalAccountPrivacySection: the platform's current privacy notice (read it, record having read this
// version), the cookie policy on the maker's site and the person's own data requests.
//
//   make<PersonalAccountPrivacySection>()
#pragma once

#include <string>
#include <string_view>

#include "kit/ui/consumer.h"

namespace talvaris::personal_account {

// The cookie policy on the host of `publicSiteUrl`: "https://<host>/polityka-cookies", with "/de" in
// front for German and "/en" for any other language but Polish.
std::string cookiePolicyUrl(std::string_view publicSiteUrl, std::string_view languageCode);

class PersonalAccountPrivacySection final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

}  // namespace talvaris::personal_account
