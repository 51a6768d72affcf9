// OrganizationConfigurationEditor: one organization's configuration read, a draft of the configured set and
// of module preferences, the current preview and the last failure; load and apply drop results that a
// newer load, clear or selection overtook (two generation counters). It notifies nobody: its owner reads
// it again after each call. Made shared, so that a running load or apply keeps it alive.
//
//   auto editor = talvaris::OrganizationConfigurationEditor::create(command, actor);
//   co_await editor->selectOrganization("org-1");
//   editor->setModulePreference(false, "devices");
//   if (editor->previewModulePreference("devices")) co_await editor->applyPreview();
#pragma once

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "src/core/ids.h"
#include "src/organizations/configuration/organization_configuration_command.h"

namespace talvaris {

enum class OrganizationConfigurationEditorStatus {
  idle,
  loading,
  editing,
  applying,
  success,
  error,
  versionConflict
};

enum class OrganizationConfigurationEditorFailureKind {
  unavailable,
  versionConflict,
  invalidDraft,
  commercialConfigurationIsImmutable
};

struct OrganizationConfigurationEditorFailure {
  OrganizationConfigurationEditorFailureKind kind = OrganizationConfigurationEditorFailureKind::unavailable;
  std::string message{};  // English
  std::exception_ptr cause{};
};

// (true, true), (true, false) or (false, false).
struct OrganizationConfigurationEditorApplyResult {
  bool committed = false;
  bool adopted = false;
  friend bool operator==(const OrganizationConfigurationEditorApplyResult&,
                         const OrganizationConfigurationEditorApplyResult&) = default;
};

class OrganizationConfigurationEditor : public std::enable_shared_from_this<OrganizationConfigurationEditor> {
 public:
  using Read = std::shared_ptr<const OrganizationConfigurationCommandRead>;

  static std::shared_ptr<OrganizationConfigurationEditor> create(
      std::shared_ptr<const OrganizationConfigurationCommand> command,
      OrganizationConfigurationCommandActor actor);

  // Queries.
  std::optional<OrganizationId> organizationId() const;
  std::string organizationName() const;
  std::optional<OrganizationModuleAssignmentKind> assignmentKind() const;
  bool canEditPreferences() const;
  bool canEditConfiguredModules() const;
  // Computed afresh on every call; none unless canEditConfiguredModules.
  std::optional<OrganizationConfigurationPreview> configuredModulesDraftValidation() const;
  bool canPreviewConfiguredModules() const;
  bool canApply() const;
  std::vector<std::string> preferenceOffModuleKeys() const;

  const Read& read() const { return read_; }
  const OrderedKeySet<std::string>& configuredModulesDraft() const { return configuredModulesDraft_; }
  const std::map<std::string, bool>& preferenceDraft() const { return preferenceDraft_; }
  const std::optional<OrganizationConfigurationPreview>& preview() const { return preview_; }
  const std::optional<OrganizationConfigurationEditorFailure>& failure() const { return failure_; }
  OrganizationConfigurationEditorStatus status() const { return status_; }
  std::int64_t readGeneration() const { return reads_.generation(); }
  std::int64_t selectionGeneration() const { return selections_.generation(); }
  const std::optional<OrganizationId>& pendingOrganizationId() const { return pendingOrganizationId_; }

  // Operations (keys are trimmed and lower-cased).
  // None selects nothing.
  kit::Future<void> selectOrganization(std::optional<OrganizationId> organizationId);
  // KernelArgumentError "read.organizationId" unless the id is the read's.
  void selectOrganizationFromRead(const OrganizationId& organizationId, Read read);
  kit::Future<void> reload();
  void addConfiguredModule(const std::string& moduleKey);
  void toggleConfiguredModule(const std::string& moduleKey);
  void replaceConfiguredModules(const std::vector<std::string>& moduleKeys);
  std::optional<OrganizationConfigurationPreview> previewConfiguredModules();
  void setModulePreference(bool enabled, const std::string& moduleKey);
  std::optional<OrganizationConfigurationPreview> previewModulePreference(const std::string& moduleKey);
  // Never throws: failures become `failure`.
  kit::Future<OrganizationConfigurationEditorApplyResult> applyPreview();

 private:
  OrganizationConfigurationEditor(std::shared_ptr<const OrganizationConfigurationCommand> command,
                                  OrganizationConfigurationCommandActor actor)
      : command_(std::move(command)), actor_(actor) {}
  void adopt(Read read);
  void clear(std::optional<OrganizationId> pendingOrganizationId = std::nullopt);
  void draftChanged();
  bool generationsAre(kit::RequestClock<>::Ticket readGeneration,
                      kit::RequestClock<>::Ticket selectionGeneration) const {
    return reads_.isLatest(readGeneration) && selections_.isLatest(selectionGeneration);
  }

  std::shared_ptr<const OrganizationConfigurationCommand> command_{};
  OrganizationConfigurationCommandActor actor_{};
  Read read_{};
  OrderedKeySet<std::string> configuredModulesDraft_{};
  std::map<std::string, bool> preferenceDraft_{};
  std::optional<OrganizationConfigurationPreview> preview_{};
  std::optional<OrganizationConfigurationEditorFailure> failure_{};
  OrganizationConfigurationEditorStatus status_ = OrganizationConfigurationEditorStatus::idle;
  kit::RequestClock<> reads_;
  kit::RequestClock<> selections_;
  std::optional<OrganizationId> pendingOrganizationId_{};
};

}  // namespace talvaris
