// PlatformSettingsStore: the platform operator's profile and the legal documents (drafts, published
// versions, reviewed translations), one backend RPC per call, nothing cached. The public legal pages use
// only getPublishedLegalDocument.
//
//   auto store = ref.read(talvaris::platformSettingsStoreProvider);
//   std::optional<talvaris::PublicLegalDocument> doc =
//       co_await store->getPublishedLegalDocument(talvaris::PlatformLegalDocumentKey::terms, "de");
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/legal/platform_legal_documents.h"
#include "src/shared/values/postal_address.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

// The wire values ("terms", "privacy_policy", "cookie_policy", "dpa") and public paths ("/regulamin",
// "/polityka-prywatnosci", "/polityka-cookies", "/dpa") of the legal document keys.
struct PlatformLegalDocumentKeyRpc {
  static std::string_view rpcValue(PlatformLegalDocumentKey key);
  static std::string_view publicPath(PlatformLegalDocumentKey key);
  // The trimmed text matched exactly; anything else is a kit::ArgumentError "document_key: <text>".
  static PlatformLegalDocumentKey parse(std::string_view text);
  // One trailing slash dropped (unless the path is "/"), then compared exactly.
  static std::optional<PlatformLegalDocumentKey> fromPublicPath(std::string_view path);
};

// True when the text still holds a "LEGAL_TODO_" placeholder.
bool legalDocumentContainsTodo(std::string_view text);

// The starting template of a document (Polish in every language: it is document content).
std::string_view legalDocumentTemplate(PlatformLegalDocumentKey key);

struct PlatformOperatorProfile {
  std::string legalName{};
  std::string tradeName = "Talvaris";
  std::optional<std::string> legalForm{}, addressLine{};
  std::optional<PostalAddress> addressComponents{};
  std::optional<std::string> postalCode{}, city{}, country{}, nip{}, regon{}, krs{}, contactEmail{},
      privacyEmail{}, supportEmail{};
  friend bool operator==(const PlatformOperatorProfile&, const PlatformOperatorProfile&) = default;
};

struct PlatformLegalDocumentSummary {
  PlatformLegalDocumentKey documentKey = PlatformLegalDocumentKey::terms;
  std::optional<LegalDocumentVersionId> draftVersionId{};
  std::optional<std::string> draftVersionLabel{};
  std::optional<kit::DateTime> draftUpdatedAt{};
  std::optional<LegalDocumentVersionId> publishedVersionId{};
  std::optional<std::string> publishedVersionLabel{};
  std::optional<kit::DateTime> effectiveAt{};
  bool isPublished() const { return publishedVersionId.has_value(); }
};

struct PlatformLegalDocumentDraft {
  std::string versionLabel = "v1.0";
  std::string contentMarkdown{};
  std::optional<LegalDocumentVersionId> versionId{};
  std::optional<std::string> publishedVersionLabel{};
};

struct PublicLegalDocument {
  std::string displayName{};
  std::string versionLabel{};
  std::string contentMarkdown{};
  friend bool operator==(const PublicLegalDocument&, const PublicLegalDocument&) = default;
};

// A reviewed Polish text with its English and German translations, read from a review file.
class LegalDocumentReview {
 public:
  // Format errors: "Unexpected reviewed legal document.", "Invalid legal review.", "Reviewed text
  // checksum differs." (or the JSON reader's own for a syntax error).
  static LegalDocumentReview fromJson(std::string_view text, PlatformLegalDocumentKey key);

  const std::string& versionLabel() const { return versionLabel_; }
  const std::string& approvalRef() const { return approvalRef_; }
  const std::string& polishSha256() const { return polishSha256_; }
  const std::map<std::string, std::string>& texts() const { return texts_; }
  const std::string& polish() const { return texts_.at("pl"); }
  const std::string& english() const { return texts_.at("en"); }
  const std::string& german() const { return texts_.at("de"); }

 private:
  std::string versionLabel_, approvalRef_, polishSha256_;
  std::map<std::string, std::string> texts_{};
};

class PlatformSettingsStore {
 public:
  virtual ~PlatformSettingsStore() = default;
  virtual kit::Future<PlatformOperatorProfile> getOperatorProfile() = 0;
  virtual kit::Future<PlatformOperatorProfile> saveOperatorProfile(PlatformOperatorProfile profile) = 0;
  virtual kit::Future<std::vector<PlatformLegalDocumentSummary>> listLegalDocuments() = 0;
  virtual kit::Future<PlatformLegalDocumentDraft> getLegalDocumentDraft(PlatformLegalDocumentKey key) = 0;
  virtual kit::Future<PlatformLegalDocumentDraft> saveLegalDocumentDraft(PlatformLegalDocumentKey key,
                                                                         std::string contentMarkdown,
                                                                         std::string versionLabel) = 0;
  virtual kit::Future<std::vector<PlatformLegalDocumentSummary>> publishLegalDocument(
      PlatformLegalDocumentKey key, std::string versionLabel, kit::DateTime effectiveAt) = 0;
  virtual kit::Future<std::vector<PlatformLegalDocumentSummary>> publishReviewedLegalDocument(
      PlatformLegalDocumentKey key, LegalDocumentVersionId draftId, LegalDocumentReview review,
      kit::DateTime effectiveAt) = 0;
  // Nothing when no version in that language is published.
  virtual kit::Future<std::optional<PublicLegalDocument>> getPublishedLegalDocument(
      PlatformLegalDocumentKey key, std::string languageCode) = 0;
};

class SupabasePlatformSettingsStore final : public PlatformSettingsStore {
 public:
  explicit SupabasePlatformSettingsStore(std::shared_ptr<kit::backend::Client> client);
  kit::Future<PlatformOperatorProfile> getOperatorProfile() override;
  kit::Future<PlatformOperatorProfile> saveOperatorProfile(PlatformOperatorProfile profile) override;
  kit::Future<std::vector<PlatformLegalDocumentSummary>> listLegalDocuments() override;
  kit::Future<PlatformLegalDocumentDraft> getLegalDocumentDraft(PlatformLegalDocumentKey key) override;
  kit::Future<PlatformLegalDocumentDraft> saveLegalDocumentDraft(PlatformLegalDocumentKey key,
                                                                 std::string contentMarkdown,
                                                                 std::string versionLabel) override;
  kit::Future<std::vector<PlatformLegalDocumentSummary>> publishLegalDocument(
      PlatformLegalDocumentKey key, std::string versionLabel, kit::DateTime effectiveAt) override;
  kit::Future<std::vector<PlatformLegalDocumentSummary>> publishReviewedLegalDocument(
      PlatformLegalDocumentKey key, LegalDocumentVersionId draftId, LegalDocumentReview review,
      kit::DateTime effectiveAt) override;
  kit::Future<std::optional<PublicLegalDocument>> getPublishedLegalDocument(
      PlatformLegalDocumentKey key, std::string languageCode) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// The reply readers, for the adapter and its tests.
PlatformOperatorProfile readPlatformOperatorProfile(const kit::Json& reply);
std::vector<PlatformLegalDocumentSummary> readPlatformLegalDocumentSummaries(const kit::Json& reply);
PlatformLegalDocumentDraft readPlatformLegalDocumentDraft(const kit::Json& reply);
// `effective_at_input`: UTC, milliseconds, "Z".
std::string legalEffectiveAtWire(const kit::DateTime& effectiveAt);

// A SupabasePlatformSettingsStore over backendClientProvider.
extern const kit::Provider<std::shared_ptr<PlatformSettingsStore>> platformSettingsStoreProvider;

}  // namespace talvaris
