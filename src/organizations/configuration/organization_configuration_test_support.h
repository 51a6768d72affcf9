// Test helpers of the configuration package (included by its tests only): replies, a registry
// (customers; devices needs customers; reports needs devices; rentals) and a port that records.
#pragma once

#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/async/manual_event_loop.h"
#include "src/organizations/configuration/organization_configuration_command.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::testing {

// Builds test input from the bottom up: moduleJson makes one module entry, configurationReply
// wraps the entries in a whole reply, and ConfigurationFixture::readOf parses that reply into the
// read object the tests work with. ConfigurationFixture also wires a small registry and a
// RecordingConfigurationPort into a real command. The port answers from fields that a test fills
// beforehand, and keeps what it was asked so that the test can check it afterwards.
inline kit::Json moduleJson(const std::string& key, bool configured, bool entitled = true,
                            bool preferenceOff = false, bool preferenceRecorded = false) {
  // Switching the preference off also marks it as recorded, whatever preferenceRecorded says:
  // moduleJson("rentals", true, true, true) gives preference_recorded true and preference_enabled
  // false.
  return kit::Json{{"module_key", key},
                   {"commercially_entitled", entitled},
                   {"is_configured", configured},
                   {"preference_recorded", preferenceRecorded || preferenceOff},
                   {"preference_enabled", !preferenceOff}};
}

inline kit::Json configurationReply(const std::string& organizationId, std::vector<kit::Json> modules,
                                    bool v1 = false, const std::string& version = "v-1") {
  kit::JsonArrayBuilder list;
  for (kit::Json& m : modules) list.push(std::move(m));
  kit::JsonObjectBuilder b;
  b.set("organizationId", organizationId);
  b.set("organizationName", "Serwis Północ");
  b.set("assignmentKind", "commercial");
  b.set("modules", std::move(list).build());
  b.set("configurationVersion", version);
  b.set("currentSnapshotId", "snap-1");
  // Without v1 the key is absent from the reply, not present with a null or zero value.
  if (v1) b.set("moduleConfigurationVersion", 1);
  return b.build();
}

// Only direct dependencies are given here: reports names devices alone and reaches customers
// through the registry's closure. customers is the one module whose preference is not writable,
// and devices the one with an optional integration.
inline std::shared_ptr<const ModuleRegistry> configurationTestRegistry() {
  auto def = [](const std::string& key, std::vector<ModuleKey> deps, bool writable,
                std::vector<ModuleKey> optional = {}) -> std::shared_ptr<const TalvarisModule> {
    return std::make_shared<const TalvarisModuleDefinition>(
        "module." + key, ModuleKey(key),
        TalvarisModuleDefinition::Options{.dependencies = OrderedKeySet<ModuleKey>(deps),
                                          .optionalIntegrationKeys = OrderedKeySet<ModuleKey>(optional),
                                          .preferenceWritable = writable});
  };
  return std::make_shared<const ModuleRegistry>(std::vector<std::shared_ptr<const TalvarisModule>>{
      def("customers", {}, false), def("devices", {module_keys::customers()}, true, {module_keys::rentals()}),
      def("reports", {module_keys::devices()}, true), def("rentals", {}, true)});
}

class RecordingConfigurationPort final : public OrganizationConfigurationCommandPort {
 public:
  kit::Future<OrganizationConfigurationCommandRead> read(OrganizationId organizationId) override {
    // Counted before an outcome is chosen, so held and failed reads show up in reads and
    // lastReadId too.
    ++reads;
    lastReadId = std::move(organizationId);
    // hold wins over readError and readReplies. Each such read leaves its own pending completer in
    // held, in call order, for the test to finish; a further held read may move the vector's
    // elements, so keep an index, not a reference.
    if (hold) {
      held.emplace_back();
      return held.back().future();
    }
    if (readError) return kit::Future<OrganizationConfigurationCommandRead>::failed(readError);
    // Copies the shared pointer, which keeps the reply alive after the pop_front below.
    auto next = readReplies.empty() ? nullptr : readReplies.front();
    // The last reply is never removed, so it answers every later read: with A and B queued, three
    // reads give A, B, B.
    if (!readReplies.empty() && readReplies.size() > 1) readReplies.pop_front();
    // Reached with an empty queue, and also when the entry at the front is itself null.
    if (!next)
      return kit::Future<OrganizationConfigurationCommandRead>::failed(
          std::make_exception_ptr(kit::StateError("no reply")));
    return kit::Future<OrganizationConfigurationCommandRead>::ready(*next);
  }
  kit::Future<void> apply(OrganizationConfigurationApplyRequest request) override {
    // Stored before applyError is looked at, so applied also lists the requests that were refused.
    applied.push_back(std::move(request));
    if (applyError) return kit::Future<void>::failed(applyError);
    return kit::Future<void>::ready();
  }
  // Forgets the recorded calls and both errors but keeps readReplies, lastReadId, hold and held,
  // so the next read goes on with the replies already queued.
  void reset() {
    applied.clear();
    reads = 0;
    applyError = nullptr;
    readError = nullptr;
  }

  std::deque<std::shared_ptr<const OrganizationConfigurationCommandRead>> readReplies;
  std::vector<OrganizationConfigurationApplyRequest> applied;
  std::size_t reads = 0;
  std::optional<OrganizationId> lastReadId;
  std::exception_ptr applyError;
  std::exception_ptr readError;
  bool hold = false;
  std::vector<kit::Completer<OrganizationConfigurationCommandRead>> held;
};

struct ConfigurationFixture {
  explicit ConfigurationFixture(bool v1, std::vector<kit::Json> modules = {})
      : registry(configurationTestRegistry()),
        port(std::make_shared<RecordingConfigurationPort>()),
        command(std::make_shared<const OrganizationConfigurationCommand>(registry, port)) {
    // An empty list stands for this default set, so a fixture without any module entries cannot be
    // asked for. In the set, reports is not configured, and rentals is configured with its
    // preference off.
    if (modules.empty()) {
      modules = {moduleJson("customers", true), moduleJson("devices", true), moduleJson("reports", false),
                 moduleJson("rentals", true, true, true)};
    }
    // This read is not queued in the port: a test that reads through the command has to push it to
    // readReplies first, or the port fails with "no reply".
    read = readOf("org-1", modules, v1);
  }
  static std::shared_ptr<const OrganizationConfigurationCommandRead> readOf(
      const std::string& org, std::vector<kit::Json> modules, bool v1 = false,
      const std::string& version = "v-1") {
    return std::make_shared<const OrganizationConfigurationCommandRead>(
        OrganizationConfigurationCommandRead::fromJson(
            configurationReply(org, std::move(modules), v1, version)));
  }

  kit::ManualEventLoop loop;
  // registry and port must stay declared before command: members are initialized in declaration
  // order, and command is built from both.
  std::shared_ptr<const ModuleRegistry> registry;
  std::shared_ptr<RecordingConfigurationPort> port;
  std::shared_ptr<const OrganizationConfigurationCommand> command;
  std::shared_ptr<const OrganizationConfigurationCommandRead> read;
};

}  // namespace talvaris::testing
