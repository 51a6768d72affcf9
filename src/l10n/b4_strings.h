// B4Strings: the second text table for one language. The language's map (or the English one for any
// other language), then the English map, then the key itself: a lookup never fails.
//
//   talvaris::B4Strings("de").text("adminLegalTerms");       // "Nutzungsbedingungen"
//   talvaris::B4Strings("pl").text("Zdanie spoza tabeli.");   // the key itself
#pragma once

#include <string>
#include <string_view>

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class B4Strings {
 public:
  explicit B4Strings(std::string languageCode) : language_(std::move(languageCode)) {}
  // The language of the nearest localisation scope, which must exist (kit::StateError otherwise).
  static B4Strings of(kit::ui::BuildContext& context);

  const std::string& languageCode() const { return language_; }
  // The returned view lives as long as the table, or as `key` when the key comes back unchanged.
  std::string_view text(std::string_view key) const;
  static bool hasKey(std::string_view key);

 private:
  std::string language_;
};

// The legal document keys, in order.
enum class PlatformLegalDocumentKey { terms, privacyPolicy, cookiePolicy, dataProcessingAgreement };

// The label of a platform legal document through B4Strings.
std::string_view platformLegalDocumentLabel(const B4Strings& strings, PlatformLegalDocumentKey key);
std::string_view platformLegalDocumentLabel(kit::ui::BuildContext& context, PlatformLegalDocumentKey key);

}  // namespace talvaris
