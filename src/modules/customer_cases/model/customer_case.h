// The customer case values as the backend sends them, each read strictly: CustomerCase (the whole case
// object kept), CaseTarget (a shared project a complaint refers to), CaseDetail (a case with one page of its
// messages), CaseDocument (a file of a case and its verified current version) and CasePage. A malformed
// value is a kit::FormatError whose message names the rule it broke ("Invalid customer case", ...).
//
//   talvaris::customer_cases::CustomerCase item =
//   talvaris::customer_cases::CustomerCase::fromJson(reply["case"]); std::string_view subject =
//   item.json()["subject"].asString();
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "src/core/ids.h"
#include "src/modules/customer_cases/model/customer_case_ids.h"

namespace talvaris::customer_cases {

// A failure of a case or case file operation: one code ("denied", "stale", "conflict", "invalid",
// "unconfirmed", or a file code such as "fileQuotaExceeded"), which is also the key of its text.
class CustomerCaseFailure : public kit::Error {
 public:
  explicit CustomerCaseFailure(std::string code) : kit::Error(code), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

// The id form of every case id: a UUID of version 1 to 8, any letter case.
bool isCaseUuid(std::string_view text);
// The value itself when it is a JSON object, else "Invalid case response".
kit::Json caseObject(const kit::Json& value);
// The text of a case UUID, else "Invalid case identity".
std::string caseUuidText(const kit::Json& value);
// A case UUID as the typed id it names, else "Invalid case identity".
template <class Id>
Id caseId(const kit::Json& value) {
  return Id::require(caseUuidText(value));
}

class CaseTarget {
 public:
  // Exactly the keys type ("projects"), id, revision (>= 1), title and number.
  static CaseTarget fromJson(const kit::Json& value);
  const kit::Json& json() const { return json_; }
  const ProjectId& id() const { return id_; }
  std::int64_t revision() const { return revision_; }
  // number · title
  std::string label() const;

 private:
  CaseTarget(kit::Json json, ProjectId id, std::int64_t revision)
      : json_(std::move(json)), id_(std::move(id)), revision_(revision) {}
  kit::Json json_;
  ProjectId id_;
  std::int64_t revision_ = 0;
};

class CustomerCase {
 public:
  static CustomerCase fromJson(const kit::Json& value);
  const kit::Json& json() const { return json_; }
  const CustomerCaseId& id() const { return id_; }
  const OrganizationId& organizationId() const { return organizationId_; }
  const CustomerId& customerId() const { return customerId_; }
  std::int64_t revision() const { return revision_; }
  std::string text(std::string_view key) const;  // a text member, "" when absent or not text
  const std::optional<CaseTarget>& target() const { return target_; }

 private:
  CustomerCase(CustomerCaseId id, OrganizationId organizationId, CustomerId customerId)
      : id_(std::move(id)), organizationId_(std::move(organizationId)), customerId_(std::move(customerId)) {}
  kit::Json json_;
  CustomerCaseId id_;
  OrganizationId organizationId_;
  CustomerId customerId_;
  std::int64_t revision_ = 0;
  std::optional<CaseTarget> target_;
};

// "closed", "rejected" and "cancelled" allow no further change.
bool isTerminalCaseState(std::string_view state);

class CaseDetail {
 public:
  static CaseDetail fromJson(const kit::Json& value);
  CustomerCase item;
  bool canManage = false;
  bool canWrite = false;
  std::vector<kit::Json> messages;          // at most 50, in the backend's order
  std::optional<CaseMessageId> nextCursor;  // the last message's id
};

class CaseDocument {
 public:
  // A present current version must be verified, with a safe file name, a size of at least 1 byte and a
  // lower-case SHA-256; else "Invalid document".
  static CaseDocument fromJson(const kit::Json& value);
  CaseDocumentId id;
  OrganizationId organizationId;
  CustomerCaseId caseIdValue;
  std::optional<DocumentVersionId> versionId;
  std::string name;
  std::optional<std::string> mime;
  // Of the current version, for checking the bytes of a transfer.
  std::int64_t byteSize = 0;
  std::string sha256;
};

// The id of a page's item, which the page's cursor names.
inline const CustomerCaseId& casePageItemId(const CustomerCase& item) {
  return item.id();
}
inline const ProjectId& casePageItemId(const CaseTarget& item) {
  return item.id();
}
inline const CaseDocumentId& casePageItemId(const CaseDocument& item) {
  return item.id;
}

template <class T>
struct CasePage {
  using Id = std::decay_t<decltype(casePageItemId(std::declval<const T&>()))>;
  std::vector<T> items;
  std::optional<Id> nextCursor;  // the last item's id; none on the last page
};

// The page's cursor from its reply's `cursor` member (null or absent: none). Any other cursor must be the
// case UUID of the last item ("Invalid case identity"; another id or an empty page: `message`).
template <class T>
void readCasePageCursor(CasePage<T>& page, const kit::Json* cursor, const char* message) {
  if (cursor == nullptr || cursor->isNull()) return;
  const std::string text = caseUuidText(*cursor);
  if (page.items.empty() || casePageItemId(page.items.back()) != text) throw kit::FormatError(message);
  page.nextCursor = casePageItemId(page.items.back());
}

}  // namespace talvaris::customer_cases
