// Typed ids: the backend's row ids as small values, checked once where their text enters (a backend row,
// a route, a user's choice) and then passed on as they are. An id's text is never empty and has no
// surrounding (Unicode) whitespace; the check trims it. A UUID-shaped id is asked for by `fromUuid`.
//
//   std::optional<talvaris::OrganizationId> id = talvaris::OrganizationId::from(text);
//   if (!id) throw talvaris::KernelArgumentError("organizationId", text, "...");
//   source->fetchForOrganization(*id);  // no trim, no blank check below this line
//
// TypedSharedId holds the same checked text as a kit::SharedText: read from a reply it keeps the reply's
// bytes, so a page of records costs no copy of its ids. It converts to and from the TypedId of its tag
// without a second check and compares equal to it.
//
//   auto id = talvaris::ProjectSharedId::fromUuid(kit::SharedText::of(row["projectId"]));  // none: refuse
//   store.open(project.projectId);  // a ProjectId, its text copied once here
#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "kit/json/shared_text.h"

namespace talvaris {

template <class Tag>
class TypedSharedId;

namespace ids_detail {
// Where the trimmed text lies in `text`, or none when nothing (or no UUID) is left.
struct IdSpan {
  std::size_t offset = 0;
  std::size_t size = 0;
};
std::optional<IdSpan> checkedIdSpan(std::string_view text);
std::optional<IdSpan> checkedUuidSpan(std::string_view text);
// The trimmed text, or none when nothing is left.
std::optional<std::string> checkedIdText(std::string_view text);
std::optional<std::string> checkedUuidText(std::string_view text);
// A KernelArgumentError naming the argument and the rejected text.
[[noreturn]] void throwInvalidId(std::string_view argumentName, std::string_view text,
                                 std::string_view message);
}  // namespace ids_detail

template <class Tag>
class TypedId {
 public:
  // The id from outside text: Unicode-trimmed; none for a blank text.
  static std::optional<TypedId> from(std::string_view text) {
    std::optional<std::string> checked = ids_detail::checkedIdText(text);
    if (!checked) return std::nullopt;
    return TypedId(std::move(*checked));
  }
  // The same, for a text that must hold a UUID (8-4-4-4-12 hex digits) after trimming.
  static std::optional<TypedId> fromUuid(std::string_view text) {
    std::optional<std::string> checked = ids_detail::checkedUuidText(text);
    if (!checked) return std::nullopt;
    return TypedId(std::move(*checked));
  }
  // The id, or a KernelArgumentError(argumentName, text, message) for a blank text.
  static TypedId require(std::string_view text, std::string_view argumentName = "id",
                         std::string_view message = "must not be blank") {
    std::optional<TypedId> id = from(text);
    if (!id) ids_detail::throwInvalidId(argumentName, text, message);
    return std::move(*id);
  }

  const std::string& value() const { return value_; }

  friend bool operator==(const TypedId&, const TypedId&) = default;
  friend auto operator<=>(const TypedId&, const TypedId&) = default;
  // Comparing with text compares the exact characters (no trimming), as a wire value would.
  friend bool operator==(const TypedId& id, std::string_view text) { return id.value_ == text; }

 private:
  template <class>
  friend class TypedSharedId;
  explicit TypedId(std::string value) : value_(std::move(value)) {}
  std::string value_;
};

template <class Tag>
class TypedSharedId {
 public:
  // Checked as TypedId::from and fromUuid are; a trimmed text is a slice of `text`, sharing its bytes.
  static std::optional<TypedSharedId> from(const kit::SharedText& text) {
    return spanOf(text, ids_detail::checkedIdSpan(text));
  }
  static std::optional<TypedSharedId> fromUuid(const kit::SharedText& text) {
    return spanOf(text, ids_detail::checkedUuidSpan(text));
  }
  static TypedSharedId require(const kit::SharedText& text, std::string_view argumentName = "id",
                               std::string_view message = "must not be blank") {
    std::optional<TypedSharedId> id = from(text);
    if (!id) ids_detail::throwInvalidId(argumentName, text, message);
    return std::move(*id);
  }

  // The checked id of the same tag, its text copied once.
  TypedSharedId(const TypedId<Tag>& id) : value_(std::string_view(id.value())) {}
  operator TypedId<Tag>() const { return typed(); }
  TypedId<Tag> typed() const { return TypedId<Tag>(value_.str()); }

  const kit::SharedText& value() const { return value_; }
  std::string_view view() const { return value_.view(); }

  friend bool operator==(const TypedSharedId&, const TypedSharedId&) = default;
  friend auto operator<=>(const TypedSharedId& a, const TypedSharedId& b) { return a.value_ <=> b.value_; }
  friend bool operator==(const TypedSharedId& a, const TypedId<Tag>& b) { return a.value_ == b.value(); }
  friend bool operator==(const TypedSharedId& id, std::string_view text) { return id.value_ == text; }

 private:
  explicit TypedSharedId(kit::SharedText value) : value_(std::move(value)) {}
  static std::optional<TypedSharedId> spanOf(const kit::SharedText& text,
                                             std::optional<ids_detail::IdSpan> span) {
    if (!span) return std::nullopt;
    if (span->size == text.size()) return TypedSharedId(text);
    return TypedSharedId(text.slice(span->offset, span->size));
  }
  kit::SharedText value_;
};

struct OrganizationIdTag;
struct ProfileIdTag;
struct CustomerIdTag;
struct CustomerLocationIdTag;
struct DeviceIdTag;
struct ServiceRequestIdTag;
struct WorkOrderIdTag;
struct ProjectIdTag;
struct ResourceIdTag;
struct MaintenancePlanIdTag;
struct WorkOrderReportIdTag;
struct DocumentVersionIdTag;
struct LegalDocumentVersionIdTag;
struct PriceVersionIdTag;
struct PresetVersionIdTag;
struct ProjectPartIdTag;
struct ToolResultIdTag;
struct ToolArtifactIdTag;

// A service company (organization); the backend's service_company_id / organization_id.
using OrganizationId = TypedId<OrganizationIdTag>;
using OrganizationSharedId = TypedSharedId<OrganizationIdTag>;
// A person's profile; equal to the backend auth user's id.
using ProfileId = TypedId<ProfileIdTag>;
using CustomerId = TypedId<CustomerIdTag>;
using CustomerSharedId = TypedSharedId<CustomerIdTag>;
using CustomerLocationId = TypedId<CustomerLocationIdTag>;
using DeviceId = TypedId<DeviceIdTag>;
using ServiceRequestId = TypedId<ServiceRequestIdTag>;
using WorkOrderId = TypedId<WorkOrderIdTag>;
using ProjectId = TypedId<ProjectIdTag>;
using ProjectSharedId = TypedSharedId<ProjectIdTag>;
using ResourceId = TypedId<ResourceIdTag>;
// A device's recurring maintenance plan; work orders made from one name it.
using MaintenancePlanId = TypedId<MaintenancePlanIdTag>;
// A work order's completion report; the service history entries it produced name it.
using WorkOrderReportId = TypedId<WorkOrderReportIdTag>;
// One stored file version, shared by every document family (projects, workers, resources, cases, rentals):
// the document transfer layer reads and sends them.
using DocumentVersionId = TypedId<DocumentVersionIdTag>;
// One version (draft or published) of a platform legal document, the privacy notice among them; the backend
// may send it as a number.
using LegalDocumentVersionId = TypedId<LegalDocumentVersionIdTag>;
// A published price version of a catalogue product (commerce, and the public offer a sign-in carries).
using PriceVersionId = TypedId<PriceVersionIdTag>;
// A published preset version (a set of products offered together).
using PresetVersionId = TypedId<PresetVersionIdTag>;
// One part of a project's parts list; the part result download and the CAD comparison name it too.
using ProjectPartId = TypedId<ProjectPartIdTag>;
// A durable result of a tool run (the personal result history), and one file (artifact) of it: the tools
// SDK checks their texts (src/tools/platform/sdk/tool_ids.h); a project part made from a result names both.
using ToolResultId = TypedId<ToolResultIdTag>;
using ToolArtifactId = TypedId<ToolArtifactIdTag>;

}  // namespace talvaris

template <class Tag>
struct std::hash<talvaris::TypedId<Tag>> {
  std::size_t operator()(const talvaris::TypedId<Tag>& id) const noexcept {
    return std::hash<std::string>()(id.value());
  }
};

template <class Tag>
struct std::hash<talvaris::TypedSharedId<Tag>> {
  std::size_t operator()(const talvaris::TypedSharedId<Tag>& id) const noexcept {
    return std::hash<std::string_view>()(id.view());
  }
};
