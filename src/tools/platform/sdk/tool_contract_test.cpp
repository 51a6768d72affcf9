// Tests of the tool contract: keys, manifests, files, policies, the JSON guard, the registry and host
// services.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/tools/platform/sdk/immutable_json.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_argument_error.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_registry.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris {
namespace {

using kit::Json;

// Checks the tool contract's value types, the registry and the host services through their public
// constructors and factories, much of it by provoking a refusal. captureError turns a thrown
// ToolArgumentError into a value, so a test can compare its message, argument name and rejected
// value. manifestFields supplies one accepted set of fields, which tests alter before building a
// ToolManifest. FakeTool puts those same fields behind the tool interface for the registry test.
template <class F>
ToolArgumentError captureError(F&& f) {
  try {
    f();
  } catch (const ToolArgumentError& error) {
    return error;
  }
  // Reached only when f returns normally. An exception of another type is not caught here and
  // fails the test by itself.
  ADD_FAILURE() << "no ToolArgumentError";
  // ADD_FAILURE does not stop the test, so a placeholder goes back and the caller's own
  // expectations still run.
  return ToolArgumentError("none");
}

// These fields must stay valid as a whole, since each case that changes one of them expects the
// error of that change alone. Access modes and required services are listed out of alphabetical
// order, which lets later tests tell sorted output from declared order.
ToolManifest::Fields manifestFields() {
  return {.key = ToolKey("reference_text_statistics"),
          .productVersion = "1.0.0",
          .nameKey = "reference.name",
          .descriptionKey = "reference.description",
          .accessModes = {ToolAccessMode::signedIn, ToolAccessMode::anonymous},
          .inputSchemaId = "reference_text_statistics.input",
          .inputSchemaVersion = 1,
          .outputSchemaId = "reference_text_statistics.output",
          .outputSchemaVersion = 2,
          .maxInputBytes = 1000,
          .maxOutputBytes = 2000,
          .requiredServiceKeys = {"session", "drawing_engine"},
          .optionalIntegrationKeys = {"personal_library"}};
}

TEST(ToolKey, AcceptsLowerSnakeKeysOnly) {
  // The pattern is anchored at both ends, so one character outside it is enough: the capital in
  // "Drawing" or a hyphen in "drawing-to-dxf". The underscore spelling passes below.
  for (const std::string bad : {"Drawing", "drawing-to-dxf", ""}) {
    SCOPED_TRACE(bad);
    const auto error = captureError([&] { ToolKey key(bad); });
    EXPECT_EQ(error.argumentName(), "value");
    EXPECT_EQ(error.invalidValue(), bad);
    EXPECT_EQ(error.message(), "ToolKey must match ^[a-z0-9_]+$");
  }
  EXPECT_EQ(ToolKey("drawing_to_dxf").toString(), "ToolKey(drawing_to_dxf)");
  // A key may start with a digit, and two separately built keys are equal when their text is.
  EXPECT_EQ(ToolKey("2d"), ToolKey("2d"));
  EXPECT_EQ(toString(ToolRunStatus::idle), "ToolRunStatus.idle");
  EXPECT_EQ(toString(ToolOperationStatus::reviewRequired), "ToolOperationStatus.reviewRequired");
}

TEST(ToolManifest, ChecksInTheGivenOrder) {
  struct Case {
    const char* name;
    std::function<void(ToolManifest::Fields&)> change;
    std::string message;
    std::string argument;
  };
  const std::vector<Case> cases = {
      {"version before everything",
       [](auto& f) {
         // "1.0" has two number groups where the pattern wants three. The byte limit is wrong in
         // the same case, yet only the version error is expected, so the version check has to run
         // first.
         f.productVersion = "1.0";
         f.maxOutputBytes = 0;
         f.nameKey = "";
       },
       "productVersion must match ^\\d+\\.\\d+\\.\\d+$", "productVersion"},
      {"byte limit", [](auto& f) { f.maxOutputBytes = 0; },
       "Manifest versions and byte limits must be positive.", ""},
      {"schema version", [](auto& f) { f.inputSchemaVersion = 0; },
       "Manifest versions and byte limits must be positive.", ""},
      {"blank description", [](auto& f) { f.descriptionKey = "   "; }, "Manifest metadata cannot be empty.",
       ""},
      {"no access mode", [](auto& f) { f.accessModes.clear(); }, "Manifest metadata cannot be empty.", ""},
      {"service key", [](auto& f) { f.requiredServiceKeys = {"Drawing"}; },
       "Invalid service/integration key.", "service/integration key"},
      {"integration key", [](auto& f) { f.optionalIntegrationKeys = {"personal-library"}; },
       "Invalid service/integration key.", "service/integration key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from fresh fields, so one case's change cannot leak into the next.
    auto fields = manifestFields();
    c.change(fields);
    const auto error = captureError([&] { ToolManifest manifest(fields); });
    EXPECT_EQ(error.message(), c.message);
    EXPECT_EQ(error.argumentName(), c.argument);
  }
}

TEST(ToolManifest, DistributionFormHasTwelveSortedKeysWithoutNames) {
  const ToolManifest manifest(manifestFields());
  const Json form = manifest.toDistributionJson();
  std::vector<std::string> keys;
  for (const auto& [key, value] : form.members()) keys.emplace_back(key);
  // ElementsAre fixes the order of the keys as well as their names. That order is not
  // alphabetical; the sorting applies to the lists held as values.
  EXPECT_THAT(keys, ::testing::ElementsAre("key", "productVersion", "contractVersion", "inputSchemaId",
                                           "inputSchemaVersion", "outputSchemaId", "outputSchemaVersion",
                                           "maxInputBytes", "maxOutputBytes", "accessModes",
                                           "requiredServiceKeys", "optionalIntegrationKeys"));
  // The fixture gives signedIn before anonymous and session before drawing_engine, so these two
  // checks fail if the lists are written out as declared.
  EXPECT_EQ(form["accessModes"], Json::array({"anonymous", "signedIn"}));
  EXPECT_EQ(form["requiredServiceKeys"], Json::array({"drawing_engine", "session"}));
  EXPECT_EQ(form["contractVersion"], 1);
  // Searching the whole text catches the name key under whatever member it might appear.
  EXPECT_EQ(kit::json::compact(form).find("reference.name"), std::string::npos);
}

TEST(ToolExecutionPolicy, IsStricterThanTheManifestAboutServiceKeys) {
  auto fields = manifestFields();
  fields.requiredServiceKeys = {"_engine"};
  // Built outside captureError on purpose of the check: the manifest must accept "_engine", and
  // only the policy may refuse it.
  const ToolManifest manifest(fields);
  const auto error = captureError([&] { ToolExecutionPolicy::fromManifest(manifest); });
  EXPECT_EQ(error.message(), "Invalid required service key.");

  const auto policy = ToolExecutionPolicy::fromManifest(ToolManifest(manifestFields()));
  // With both modes allowed the policy takes anonymous, although the fixture lists signedIn first.
  // signedIn results when it is the only mode, as checked below.
  EXPECT_EQ(policy.accessMode(), ToolAccessMode::anonymous);
  // The policy keeps the declared order, unlike the distribution form, which sorts.
  EXPECT_THAT(policy.requiredServiceKeys(), ::testing::ElementsAre("session", "drawing_engine"));
  auto signedInOnly = manifestFields();
  signedInOnly.accessModes = {ToolAccessMode::signedIn};
  EXPECT_EQ(ToolExecutionPolicy::fromManifest(ToolManifest(signedInOnly)).accessMode(),
            ToolAccessMode::signedIn);
}

TEST(ToolValidation, ValidatedByGivesOneIssueWhateverTheCheckThrows) {
  EXPECT_TRUE(validatedBy([] {}, "demo.invalid").isValid());
  // The thrown int does not derive from std::exception, so validatedBy passes this only if it
  // catches everything.
  for (const std::function<void()>& check : std::vector<std::function<void()>>{
           [] { throw std::runtime_error("bad"); }, [] { throw kit::FormatError("bad"); }, [] { throw 7; }}) {
    const ToolValidationResult result = validatedBy(check, "demo.invalid");
    // ASSERT stops the test here, because the next line indexes the first issue.
    ASSERT_EQ(result.issues().size(), 1u);
    // The issue carries the given code and no field; the thrown text "bad" does not show up in it.
    EXPECT_EQ(result.issues()[0], (ToolValidationIssue{"demo.invalid", std::nullopt}));
  }
}

TEST(ToolValidation, RefusesEmptyIssueLists) {
  EXPECT_EQ(captureError([] { ToolValidationResult::invalid({}); }).message(),
            "Invalid validation result needs an issue.");
  EXPECT_EQ(captureError([] { ToolExecutionFailure failure({}); }).message(),
            "An execution refusal needs an issue.");
  EXPECT_TRUE(ToolValidationResult::valid().isValid());
  const auto invalid = ToolValidationResult::invalid({{"reference.input.text_empty", "text"}});
  EXPECT_FALSE(invalid.isValid());
  EXPECT_EQ(invalid.issues()[0].field, "text");
}

TEST(ToolFiles, ExportNamesAndArtifactDescriptorsAreChecked) {
  EXPECT_EQ(captureError([] { ToolExportFile file({}, "text/plain", "my drawing.dxf"); }).argumentName(),
            "safeFileName");
  EXPECT_EQ(ToolExportFile({1}, "application/dxf", "drawing.dxf").safeFileName(), "drawing.dxf");
  // Each name is troublesome on some system: "." and ".." mean directories, a leading dot hides a
  // file on Unix, a leading hyphen reads as a command option, and Windows reserves nul even with
  // an extension and drops a trailing dot.
  for (const char* unsafe : {".", "..", ".profile", "-rf", "nul.dxf", "drawing."}) {
    SCOPED_TRACE(unsafe);
    EXPECT_EQ(captureError([&] { ToolExportFile file({1}, "text/plain", unsafe); }).argumentName(),
              "safeFileName");
  }

  const std::string sha(64, 'a');
  // The parameter order here differs from that of the descriptor's fields, which take the MIME
  // type before the hash and the length last.
  auto descriptor = [&](std::string name, std::int64_t length, std::string hash, std::string mime) {
    return ToolArtifactDescriptor(
        {toolArtifactId("artifact-1"), std::move(name), std::move(mime), std::move(hash), length});
  };
  // Two dots in a row are refused even in the middle of a name.
  EXPECT_EQ(captureError([&] { descriptor("a..dxf", 1, sha, "application/dxf"); }).message(),
            "Invalid artifact descriptor.");
  EXPECT_EQ(captureError([&] { descriptor("-a.dxf", 1, sha, "application/dxf"); }).message(),
            "Invalid artifact descriptor.");
  EXPECT_EQ(captureError([&] { descriptor("a.dxf", 0, sha, "application/dxf"); }).message(),
            "Invalid artifact descriptor.");
  // Sixty-four capital hex digits are still refused, and the hash has its own message, while name,
  // length and MIME type faults share one.
  EXPECT_EQ(captureError([&] { descriptor("a.dxf", 1, std::string(64, 'A'), "application/dxf"); }).message(),
            "Invalid SHA-256.");
  EXPECT_EQ(captureError([&] { descriptor("a.dxf", 1, sha, "Application/DXF"); }).message(),
            "Invalid artifact descriptor.");
  EXPECT_EQ(captureError([&] { descriptor(std::string(129, 'a'), 1, sha, "application/dxf"); }).message(),
            "Invalid artifact descriptor.");
  const Json form = descriptor("part.step", 10, sha, "model/step+zip").toJson();
  // Comparing the compact text pins the member order and shows byteLength written as a number.
  EXPECT_EQ(
      kit::json::compact(form),
      R"({"artifactId":"artifact-1","safeFileName":"part.step","mimeType":"model/step+zip","sha256":")" +
          sha + R"(","byteLength":10})");
}

TEST(ImmutableJson, NamesThePathOfTheFirstBadValue) {
  // Indexes in the path count from zero, so the object after 1, 2, 3 is $.a[3]. Its finite member
  // ok comes first and must be passed over before b is reported.
  const Json value{{"a", Json::array({1, 2, 3, Json::object({{"ok", 1.5}, {"b", std::nan("")}})})}};
  try {
    immutableJsonObject(value);
    // captureError does not fit here, since it catches ToolArgumentError and this refusal is a
    // kit::FormatError.
    FAIL();
  } catch (const kit::FormatError& error) {
    EXPECT_STREQ(error.what(), "Non-finite JSON number at $.a[3].b.");
  }
  const Json fine = Json::parse(R"({"x":[1,"é",null,12.0]})");
  EXPECT_EQ(immutableJsonObject(fine), fine);
  // The size counts UTF-8 bytes, not characters: the text has 23 characters but 24 bytes, because
  // é takes two. 12.0 must also keep its ".0", or the count would fall by two.
  EXPECT_EQ(encodedJsonBytes(fine),
            static_cast<std::int64_t>(std::string(R"({"x":[1,"é",null,12.0]})").size()));
}

TEST(ToolRunResult, JsonAndExportForms) {
  const ToolManifest manifest(manifestFields());
  const ToolKey key("reference_text_statistics");
  const auto result =
      ToolRunResult::fromManifest(manifest, toolRunId(key, 1700000000000000, 3), Json{{"words", 2}});
  EXPECT_EQ(result.runId(), "reference_text_statistics-1700000000000000-3");
  EXPECT_EQ(kit::json::compact(result.toJson()),
            R"({"toolKey":"reference_text_statistics","productVersion":"1.0.0","contractVersion":1,)"
            R"("inputSchema":{"id":"reference_text_statistics.input","version":1},)"
            R"("outputSchema":{"id":"reference_text_statistics.output","version":2},)"
            R"("runId":"reference_text_statistics-1700000000000000-3","payload":{"words":2}})");
  const ToolExportFile file = result.toExportFile();
  // The tool key appears twice because the name is the key, a hyphen and the run id, and the run
  // id itself begins with the key.
  EXPECT_EQ(file.safeFileName(),
            "reference_text_statistics-reference_text_statistics-1700000000000000-3.json");
  EXPECT_EQ(file.mimeType(), "application/json");
  // The exported file ends with a newline, which the compact form above does not have.
  EXPECT_EQ(file.bytes().back(), '\n');
}

TEST(ToolSessionSnapshot, FingerprintJoinsStatusSubjectAndRevision) {
  // Both colons stay when there is no subject, so status, subject and revision keep their
  // positions.
  EXPECT_EQ(InactivePersonalToolSession().current().fingerprint(), "inactive::0");
  EXPECT_EQ((ToolSessionSnapshot{ToolSessionStatus::signedIn, "user-1", 4}).fingerprint(),
            "signedIn:user-1:4");
}

// A tool whose name key can change between manifest reads. Each manifest() call takes the next
// entry of nameKeys, and the last entry repeats once the list is used up.
class FakeTool : public TalvarisTool {
 public:
  FakeTool(std::string key, std::vector<std::string> nameKeys)
      : key_(std::move(key)), nameKeys_(std::move(nameKeys)) {}
  ToolManifest manifest() const override {
    auto fields = manifestFields();
    fields.key = ToolKey(key_);
    // With "photo.name", "photo.name", "other", the first two reads agree and the third and later
    // ones give "other". The list needs at least one entry, since size() - 1 would wrap around on
    // none.
    fields.nameKey = nameKeys_[std::min(reads_++, nameKeys_.size() - 1)];
    return ToolManifest(fields);
  }
  std::shared_ptr<ToolExecutor> executor() const override { return nullptr; }
  std::shared_ptr<const ToolPresentationAdapter> presentation() const override { return nullptr; }
  ToolValidationResult validateInput(const Json&) const override { return ToolValidationResult::valid(); }
  ToolValidationResult validateOutput(const Json&) const override { return ToolValidationResult::valid(); }
  bool canExportResult(const ToolRunResult&) const override { return true; }

 private:
  std::string key_;
  std::vector<std::string> nameKeys_;
  // Mutable because manifest() is const yet has to count its calls.
  mutable std::size_t reads_ = 0;
};

TEST(ToolRegistry, RefusesDuplicatesAndInconsistentManifests) {
  auto a = std::make_shared<FakeTool>("sheet_metal", std::vector<std::string>{"sheet.name"});
  auto b = std::make_shared<FakeTool>("drawing_to_dxf", std::vector<std::string>{"drawing.name"});
  const ToolRegistry registry({a, b});
  EXPECT_EQ(registry.find(ToolKey("drawing_to_dxf")), b);
  EXPECT_EQ(registry.find(ToolKey("contracts_b2b")), nullptr);
  // tools() keeps the order given: sheet_metal stays first although drawing_to_dxf sorts before
  // it.
  EXPECT_EQ(registry.tools().front(), a);
  EXPECT_TRUE(ToolRegistry().tools().empty());

  // A different object with the same key, so duplicates are judged by key and not by pointer.
  auto duplicate = std::make_shared<FakeTool>("sheet_metal", std::vector<std::string>{"sheet.name"});
  const auto dup = captureError([&] { ToolRegistry bad({a, duplicate}); });
  EXPECT_EQ(dup.message(), "Duplicate ToolKey.");
  EXPECT_EQ(dup.argumentName(), "tools");
  EXPECT_EQ(dup.invalidValue(), "sheet_metal");

  // The difference appears only on the third read, so a registry that read the manifest just twice
  // would accept this tool.
  auto fickle =
      std::make_shared<FakeTool>("photo", std::vector<std::string>{"photo.name", "photo.name", "other"});
  EXPECT_EQ(captureError([&] { ToolRegistry bad({fickle}); }).message(), "Inconsistent manifest.");
}

TEST(ToolHostServices, ProvidesByPortPresenceAndServiceRegistry) {
  class Engine : public ToolExternalServicePort {
   public:
    kit::Future<kit::Json> invoke(const kit::Json&, const ToolRunContext&) override {
      return kit::Future<kit::Json>::ready(kit::Json::object());
    }
  };
  ToolHostServices services{
      .externalServices = std::make_shared<ToolExternalServiceRegistry>(
          ToolExternalServiceRegistry::Services{{"drawing_engine", std::make_shared<Engine>()}})};
  EXPECT_TRUE(services.provides("drawing_engine"));
  // A registry being present is not enough; the key must be registered in it.
  EXPECT_FALSE(services.provides("sheet_engine"));
  EXPECT_FALSE(services.provides("recognition"));
  EXPECT_FALSE(services.provides("session"));
  // Setting the port is all that turns "session" from refused to provided.
  services.sessionPort = std::make_shared<InactivePersonalToolSession>();
  EXPECT_TRUE(services.provides("session"));
  EXPECT_EQ(captureError([] {
              ToolExternalServiceRegistry bad({{"Drawing", nullptr}});
            }).message(),
            "Invalid service key");
  // The copy holds the same shared ports, so it compares equal until its own are replaced.
  ToolHostServices copy = services;
  EXPECT_EQ(copy, services);
  copy.exportPort = nullptr;
  copy.sessionPort = std::make_shared<InactivePersonalToolSession>();
  EXPECT_FALSE(copy == services);
}

}  // namespace
}  // namespace talvaris
