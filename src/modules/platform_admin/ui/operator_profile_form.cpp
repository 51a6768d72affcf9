// The operator data form's profile.
#include "src/modules/platform_admin/ui/operator_profile_form.h"

#include "kit/text/trim.h"
#include "src/shared/address/postal_address_draft.h"

namespace talvaris::platform_admin {
namespace {

// Converts between the form's plain strings and the stored profile, whose optional fields tell an
// absent value from a text. Saving turns blank into none and loading turns none into an empty
// string, so an absent field left untouched is saved as absent again. Street line and components
// come from the address draft, while postal code, city and country come from the texts.
std::optional<std::string> trimmedOrNone(const std::string& text) {
  std::string trimmed(kit::text::trim(text));
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

}  // namespace

PlatformOperatorProfile operatorProfileToSave(const OperatorProfileTexts& texts,
                                              const PostalAddressDraft& address) {
  PlatformOperatorProfile profile;
  // The legal name has no absent form: a text of spaces becomes an empty string here, not none.
  profile.legalName = std::string(kit::text::trim(texts.legalName));
  // The fallback applies after trimming, so a field of three spaces gets it just as a cleared one
  // does.
  profile.tradeName = trimmedOrNone(texts.tradeName).value_or("Talvaris");
  profile.legalForm = trimmedOrNone(texts.legalForm);
  profile.addressLine = address.streetLine();
  profile.addressComponents = address.components();
  profile.postalCode = trimmedOrNone(texts.postalCode);
  profile.city = trimmedOrNone(texts.city);
  profile.country = trimmedOrNone(texts.country);
  profile.nip = trimmedOrNone(texts.nip);
  profile.regon = trimmedOrNone(texts.regon);
  profile.krs = trimmedOrNone(texts.krs);
  profile.contactEmail = trimmedOrNone(texts.contactEmail);
  profile.privacyEmail = trimmedOrNone(texts.privacyEmail);
  profile.supportEmail = trimmedOrNone(texts.supportEmail);
  return profile;
}

// Copies without trimming, so outer spaces in a stored text are shown and go only with the next
// save.
OperatorProfileTexts operatorProfileTexts(const PlatformOperatorProfile& p) {
  return {.legalName = p.legalName,
          .tradeName = p.tradeName,
          .legalForm = p.legalForm.value_or(""),
          .postalCode = p.postalCode.value_or(""),
          .city = p.city.value_or(""),
          .country = p.country.value_or(""),
          .nip = p.nip.value_or(""),
          .regon = p.regon.value_or(""),
          .krs = p.krs.value_or(""),
          .contactEmail = p.contactEmail.value_or(""),
          .privacyEmail = p.privacyEmail.value_or(""),
          .supportEmail = p.supportEmail.value_or("")};
}

}  // namespace talvaris::platform_admin
