// The configuration editor's state machine.
#include "src/organizations/configuration/organization_configuration_editor.h"

#include "kit/text/trim.h"
#include "src/core/kernel_argument_error.h"

namespace talvaris {

using Status = OrganizationConfigurationEditorStatus;
using FailureKind = OrganizationConfigurationEditorFailureKind;

// Takes one organization's configuration from a loaded read through drafts and a preview to an
// apply. adopt() is where a read becomes current: it resets the drafts and drops the preview,
// whether the read came from reload(), selectOrganizationFromRead() or a finished apply. An edit
// that takes effect calls draftChanged(), so a new preview is needed before applyPreview() accepts
// the change. The coroutines take tickets from reads_ and selections_ before they wait and compare
// them afterwards, so an overtaken result leaves the state alone.
std::shared_ptr<OrganizationConfigurationEditor> OrganizationConfigurationEditor::create(
    std::shared_ptr<const OrganizationConfigurationCommand> command,
    OrganizationConfigurationCommandActor actor) {
  // The constructor is private, so make_shared cannot reach it. Shared ownership is required:
  // shared_from_this() in the coroutines throws std::bad_weak_ptr on an editor that no shared_ptr
  // owns.
  return std::shared_ptr<OrganizationConfigurationEditor>(
      new OrganizationConfigurationEditor(std::move(command), actor));
}

// The loaded read decides; the pending id answers only while no read is held, as during a first
// load or after it failed.
std::optional<OrganizationId> OrganizationConfigurationEditor::organizationId() const {
  if (read_) return read_->organizationId();
  return pendingOrganizationId_;
}

std::string OrganizationConfigurationEditor::organizationName() const {
  return read_ ? read_->organizationName() : std::string();
}

std::optional<OrganizationModuleAssignmentKind> OrganizationConfigurationEditor::assignmentKind() const {
  if (read_) return read_->assignmentKind();
  return std::nullopt;
}

// Holding a read is not enough: a running load or apply may replace the drafts through adopt(),
// and after a version conflict they rest on an outdated read. After an error, editing goes on if a
// read is still held.
bool OrganizationConfigurationEditor::canEditPreferences() const {
  return read_ != nullptr && status_ != Status::applying && status_ != Status::loading &&
         status_ != Status::versionConflict;
}

bool OrganizationConfigurationEditor::canEditConfiguredModules() const {
  if (!canEditPreferences()) return false;
  // A commercial assignment without moduleConfigurationV1() stays closed even to an actor with
  // mayEditConfiguredModules; in the other cases that flag decides.
  if (read_->moduleConfigurationV1() ||
      read_->assignmentKind() != OrganizationModuleAssignmentKind::commercial) {
    return actor_.mayEditConfiguredModules;
  }
  return false;
}

std::optional<OrganizationConfigurationPreview>
OrganizationConfigurationEditor::configuredModulesDraftValidation() const {
  if (!canEditConfiguredModules()) return std::nullopt;
  return command_->previewReplaceConfiguredModules(actor_, configuredModulesDraft_.items(), read_);
}

bool OrganizationConfigurationEditor::canPreviewConfiguredModules() const {
  const auto validation = configuredModulesDraftValidation();
  return validation && validation->isValid();
}

// baseRead is compared by pointer, so a preview made from an equal but different read is refused.
// versionConflict is not excluded: the kept preview can be sent again, with the same base read.
bool OrganizationConfigurationEditor::canApply() const {
  return preview_ && preview_->isValid() && status_ != Status::applying && read_ != nullptr &&
         preview_->baseRead == read_;
}

std::vector<std::string> OrganizationConfigurationEditor::preferenceOffModuleKeys() const {
  std::vector<std::string> keys;
  if (!read_) return keys;
  for (const auto& state : read_->modules()) {
    if (state.preferenceRecorded && !state.preferenceEnabled) keys.push_back(state.moduleKey);
  }
  return keys;
}

// Drafts restart from the new read, so unsent preferences for all modules are lost, even after an
// apply that sent just one of them.
void OrganizationConfigurationEditor::adopt(Read read) {
  pendingOrganizationId_ = read->organizationId();
  configuredModulesDraft_ = read->configuredModuleKeys();
  read_ = std::move(read);
  preferenceDraft_.clear();
  preview_.reset();
  failure_.reset();
  status_ = Status::editing;
}

void OrganizationConfigurationEditor::clear(std::optional<OrganizationId> pendingOrganizationId) {
  // Makes a running load or apply stale, so that it cannot write into the emptied editor.
  reads_.invalidate();
  pendingOrganizationId_ = std::move(pendingOrganizationId);
  read_.reset();
  preview_.reset();
  failure_.reset();
  configuredModulesDraft_ = {};
  preferenceDraft_.clear();
  status_ = Status::idle;
}

void OrganizationConfigurationEditor::draftChanged() {
  preview_.reset();
  failure_.reset();
  if (status_ == Status::success || status_ == Status::error) status_ = Status::editing;
}

kit::Future<void> OrganizationConfigurationEditor::selectOrganization(std::optional<OrganizationId> id) {
  auto self = shared_from_this();
  if (!id) {
    clear();
    selections_.invalidate();
    co_return;
  }
  // Selecting the organization already held does nothing, even after a failed load; reload() is
  // the way to try again.
  if (id != organizationId() || status_ == Status::idle) {
    // Must come before reload(): it drops the old read and stores the id that reload() gets from
    // organizationId().
    clear(id);
    selections_.invalidate();
    co_await reload();
  }
}

void OrganizationConfigurationEditor::selectOrganizationFromRead(const OrganizationId& id, Read read) {
  // Checked before any change, so a refused call leaves the current read, drafts and preview in
  // place.
  if (read == nullptr || id != read->organizationId()) {
    throw KernelArgumentError("read.organizationId", read ? read->organizationId().value() : std::string(),
                              "Command read must belong to the selected organization.");
  }
  reads_.invalidate();
  selections_.invalidate();
  failure_.reset();
  adopt(std::move(read));
}

kit::Future<void> OrganizationConfigurationEditor::reload() {
  auto self = shared_from_this();
  const std::optional<OrganizationId> id = organizationId();
  if (!id) co_return;
  // Invalidating before taking the tickets overtakes an earlier load and makes this one the
  // latest. With two reloads in flight, the first finds its read ticket stale at the check below,
  // whichever answer arrives first.
  reads_.invalidate();
  const kit::RequestClock<>::Ticket readGeneration = reads_.current();
  const kit::RequestClock<>::Ticket selectionGeneration = selections_.current();
  status_ = Status::loading;
  failure_.reset();
  preview_.reset();
  Read read;
  std::exception_ptr error;
  try {
    read = co_await command_->read(*id);
  } catch (...) {
    error = std::current_exception();
  }
  // Tested before error, so a late failure is dropped just like a late read.
  if (!generationsAre(readGeneration, selectionGeneration)) co_return;
  if (error) {
    failure_ = OrganizationConfigurationEditorFailure{FailureKind::unavailable,
                                                      "Organization configuration could not be read.", error};
    status_ = Status::error;
    co_return;
  }
  if (read->organizationId() == *id) adopt(std::move(read));
}

void OrganizationConfigurationEditor::addConfiguredModule(const std::string& moduleKey) {
  if (!canEditConfiguredModules()) return;
  const std::string key = normalizeModuleKeyText(moduleKey);
  if (key.empty() || configuredModulesDraft_.contains(key)) return;
  std::vector<std::string> keys = configuredModulesDraft_.items();
  keys.push_back(key);
  configuredModulesDraft_ = OrderedKeySet<std::string>(keys);
  draftChanged();
}

// Rebuilds the list without the key and appends it only if the old draft lacked it. From [devices,
// reports], toggling devices gives [reports]; toggling it again gives [reports, devices], so the
// key is now last.
void OrganizationConfigurationEditor::toggleConfiguredModule(const std::string& moduleKey) {
  if (!canEditConfiguredModules()) return;
  const std::string key = normalizeModuleKeyText(moduleKey);
  if (key.empty()) return;
  std::vector<std::string> keys;
  for (const std::string& existing : configuredModulesDraft_) {
    if (existing != key) keys.push_back(existing);
  }
  if (!configuredModulesDraft_.contains(key)) keys.push_back(key);
  configuredModulesDraft_ = OrderedKeySet<std::string>(keys);
  draftChanged();
}

void OrganizationConfigurationEditor::replaceConfiguredModules(const std::vector<std::string>& moduleKeys) {
  if (!canEditConfiguredModules()) return;
  std::vector<std::string> keys;
  for (const std::string& text : moduleKeys) {
    std::string key = normalizeModuleKeyText(text);
    if (!key.empty()) keys.push_back(std::move(key));
  }
  configuredModulesDraft_ = OrderedKeySet<std::string>(keys);
  draftChanged();
}

std::optional<OrganizationConfigurationPreview> OrganizationConfigurationEditor::previewConfiguredModules() {
  // Stores none when editing is not allowed, which also drops an earlier preview;
  // previewModulePreference() leaves that preview standing when it refuses.
  preview_ = configuredModulesDraftValidation();
  return preview_;
}

void OrganizationConfigurationEditor::setModulePreference(bool enabled, const std::string& moduleKey) {
  const std::string key = normalizeModuleKeyText(moduleKey);
  if (!canEditPreferences() || key.empty()) return;
  preferenceDraft_[key] = enabled;
  draftChanged();
}

std::optional<OrganizationConfigurationPreview> OrganizationConfigurationEditor::previewModulePreference(
    const std::string& moduleKey) {
  const std::string key = normalizeModuleKeyText(moduleKey);
  const auto drafted = preferenceDraft_.find(key);
  if (!read_ || drafted == preferenceDraft_.end() || !canEditPreferences()) return std::nullopt;
  preview_ = command_->previewSetModulePreference(actor_, drafted->second, key, read_);
  return preview_;
}

kit::Future<OrganizationConfigurationEditorApplyResult> OrganizationConfigurationEditor::applyPreview() {
  auto self = shared_from_this();
  const std::optional<OrganizationId> id = organizationId();
  if (!id || !preview_ || !canApply()) co_return OrganizationConfigurationEditorApplyResult{false, false};
  const kit::RequestClock<>::Ticket readGeneration = reads_.current();
  const kit::RequestClock<>::Ticket selectionGeneration = selections_.current();
  status_ = Status::applying;
  failure_.reset();
  std::optional<OrganizationConfigurationApplyResult> result;
  std::exception_ptr error;
  try {
    result = co_await command_->apply(*preview_);
  } catch (...) {
    error = std::current_exception();
  }
  // Taken once for success and failure alike: an overtaken apply still reports whether the change
  // was saved, but touches neither failure_ nor status_.
  const bool current = generationsAre(readGeneration, selectionGeneration);
  if (!error) {
    if (current && result->read && result->read->organizationId() == *id) {
      adopt(result->read);
      // adopt() sets editing, so success has to be set after it.
      status_ = Status::success;
      co_return OrganizationConfigurationEditorApplyResult{true, true};
    }
    co_return OrganizationConfigurationEditorApplyResult{true, false};
  }
  try {
    // Rethrown so that the handlers can choose by type. The three named exceptions share the base
    // kit::StateError, so a handler for that base placed first would catch them all.
    std::rethrow_exception(error);
  } catch (const OrganizationConfigurationReadBackException&) {
    if (current) {
      failure_ = OrganizationConfigurationEditorFailure{
          FailureKind::unavailable, "The change was saved, but canonical read-back failed. Reload.", error};
      status_ = Status::error;
    }
    co_return OrganizationConfigurationEditorApplyResult{true, false};
  } catch (const OrganizationConfigurationVersionConflictException&) {
    if (current) {
      failure_ = OrganizationConfigurationEditorFailure{
          FailureKind::versionConflict, "The configuration changed. Reload before applying the draft.",
          error};
      status_ = Status::versionConflict;
    }
  } catch (const OrganizationConfigurationValidationException& validation) {
    if (current) {
      // This issue wins over others in the set: with unknownModule also present, the kind is still
      // commercialConfigurationIsImmutable.
      const bool immutable = validation.issues().contains(
          OrganizationConfigurationValidationIssue::commercialConfigurationIsImmutable);
      failure_ = OrganizationConfigurationEditorFailure{
          immutable ? FailureKind::commercialConfigurationIsImmutable : FailureKind::invalidDraft,
          "The organization configuration draft is invalid.", error};
      status_ = Status::error;
    }
  } catch (...) {
    if (current) {
      failure_ = OrganizationConfigurationEditorFailure{
          FailureKind::unavailable, "Organization configuration could not be applied.", error};
      status_ = Status::error;
    }
  }
  co_return OrganizationConfigurationEditorApplyResult{false, false};
}

}  // namespace talvaris
