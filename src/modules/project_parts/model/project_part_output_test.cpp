// The tool-result snapshot reader: both versions, the manifest's count, size and name rules, the sum of
// the sizes, and the identifier patterns at their edges.
#include "src/modules/project_parts/model/project_part_output.h"

#include <gtest/gtest.h>

#include "src/modules/project_parts/testing/project_part_json.h"

namespace talvaris::project_parts {
namespace {

using kit::Json;
using namespace testing;

// Folds the reader's outcome into one string that a table can compare: the what() text of a thrown
// std::exception, or "" when the snapshot is accepted. The parsed value is dropped, so an expected
// "" proves acceptance and nothing about the content that came back.
std::string outputFailure(const Json& json) {
  try {
    (void)parseProjectPartOutput(json);
  } catch (const std::exception& error) {
    // Returns a copy as std::string, because the text behind what() may go away with the exception
    // when the handler ends.
    return error.what();
  }
  return "";
}

// Gives file i the artifact id "a<i>" and the name "f<i>.dxf", so neither the duplicate-name nor
// the duplicate-artifact rule can fire and the count or size under test decides. The bytes are per
// file, not a total: 16 files at the default add up to 160.
std::vector<Json> manyFiles(int count, std::int64_t bytes = 10) {
  std::vector<Json> files;
  for (int i = 0; i < count; ++i)
    files.push_back(
        fileJson("a" + std::to_string(i), "f" + std::to_string(i) + ".dxf", "application/dxf", bytes));
  return files;
}

// Puts a single file into an otherwise valid version 2 snapshot. Rows that use it for accepted
// files rely on snapshotJson supplying a retainedBytes that equals the file's size, since the
// reader refuses any other sum.
Json withFile(Json file) {
  return snapshotJson(1, {std::move(file)});
}

// Each row starts from an accepted value and usually changes one thing, so the expected message
// points at one rule. Messages differ by level: snapshot, size, file, model, source data, legacy
// and plain object each have their own text, and a row fails if the right input is refused by the
// wrong check.
TEST(ProjectPartOutput, ReadsBothVersionsAndRefusesEachBrokenRule) {
  // The base for most rows. Its files add up to 120 bytes, which is why 121 and 119 are the
  // refused neighbours. Rows that replace "files" through withMember keep this retainedBytes: the
  // empty list still expects the snapshot message, not "Invalid result size", so the count is
  // checked before the sum.
  const Json v2 = snapshotJson(1);
  const Json v1 = legacySnapshotJson(1);
  // Held apart because withMember changes one level: a row edits the model first, then sets the
  // whole object back into v2.
  const Json model = v2["model"];
  // The accepted file that the file rows alter. As a JSON integer its size 120 passes, while the
  // same size written as 120.0 is refused, so the reader looks at the number's type and not just
  // its value.
  const Json dxf = fileJson("dxf", "part.dxf", "application/dxf", 120);
  // The long texts are built to land on a limit: "a" plus 63 letters is a key of 64, "1.0.0+" plus
  // 123 letters is a version of 129, and 156 letters plus ".dxf" is a name of 160. In the DEL row
  // the hex escape stops at the dot; a hex digit right after \x7f would be read as part of the
  // escape.
  const struct {
    const char* name;
    Json json;
    // The exact message expected, or "" for a row that must be accepted.
    std::string failure;
  } cases[] = {
      {"version 2", v2, ""},
      {"version 1", v1, ""},
      {"16 files", snapshotJson(1, manyFiles(16)), ""},
      {"17 files", snapshotJson(1, manyFiles(17)), "Invalid project result snapshot"},
      {"no files", withMember(v2, "files", Json::array()), "Invalid project result snapshot"},
      {"a file of 32 MiB", snapshotJson(1, manyFiles(1, 33554432)), ""},
      {"a file one byte over 32 MiB", snapshotJson(1, manyFiles(1, 33554433)), "Invalid project result file"},
      {"retained bytes one over the sum", withMember(v2, "retainedBytes", 121), "Invalid result size"},
      {"retained bytes one under the sum", withMember(v2, "retainedBytes", 119), "Invalid result size"},
      {"version 3", withMember(v2, "schemaVersion", 3), "Invalid project result snapshot"},
      {"a tool key in capitals", withMember(v2, "sourceKey", "Sheet_metal"),
       "Invalid project result snapshot"},
      {"a tool key of 64 characters", withMember(v2, "sourceKey", "a" + std::string(63, 'b')), ""},
      {"a tool key of 65 characters", withMember(v2, "sourceKey", "a" + std::string(64, 'b')),
       "Invalid project result snapshot"},
      {"a result id that is no UUID", withMember(v2, "resultId", "r1"), "Invalid project result snapshot"},
      {"a pre-release version", withMember(v2, "productVersion", "2.4.1-rc.1"), ""},
      {"a version of two numbers", withMember(v2, "productVersion", "2.4"),
       "Invalid project result snapshot"},
      {"a version of 129 characters", withMember(v2, "productVersion", "1.0.0+" + std::string(123, 'a')),
       "Invalid project result snapshot"},
      {"a version with an empty suffix", withMember(v2, "productVersion", "1.0.0-"),
       "Invalid project result snapshot"},
      {"retained bytes 0", snapshotJson(1, manyFiles(1, 0)), "Invalid project result snapshot"},
      {"a legacy result without specification", withoutMember(v1, "specification"),
       "Invalid legacy project result"},
      {"a legacy hash in capitals", withMember(v1, "geometryHash", std::string(64, 'A')),
       "Invalid legacy project result"},
      {"a model with a seventh entry", withMember(v2, "model", withMember(model, "extra", 1)),
       "Invalid project result model"},
      {"a model of another schema", withMember(v2, "model", withMember(model, "schemaId", "other")),
       "Invalid project result model"},
      {"a model at revision 0", withMember(v2, "model", withMember(model, "revision", 0)), ""},
      {"a model at revision -1", withMember(v2, "model", withMember(model, "revision", -1)),
       "Invalid project result model"},
      {"a model that is no object", withMember(v2, "model", "m"), "Invalid project result object"},
      {"no source data key", withoutMember(v2, "sourceData"), "Invalid project result source data"},
      {"sheet source data",
       withMember(v2, "sourceData",
                  Json{{"kind", "sheet_specification"}, {"schemaVersion", 1}, {"value", Json::object()}}),
       ""},
      {"source data with a fourth entry",
       withMember(
           v2, "sourceData",
           Json{{"kind", "sheet_specification"}, {"schemaVersion", 1}, {"value", Json::object()}, {"x", 1}}),
       "Invalid project result source data"},
      {"source data of schema 0",
       withMember(v2, "sourceData",
                  Json{{"kind", "sheet_specification"}, {"schemaVersion", 0}, {"value", Json::object()}}),
       "Invalid project result source data"},
      {"a file with a sixth entry", withFile(withMember(dxf, "note", "x")), "Invalid project result file"},
      {"a file that is no object", withMember(v2, "files", Json::array({"part.dxf"})),
       "Invalid project result object"},
      {"two files of one name", snapshotJson(1, {dxf, fileJson("other", "part.dxf", "application/dxf", 5)}),
       "Invalid project result file"},
      {"two files of one artifact",
       snapshotJson(1, {dxf, fileJson("dxf", "other.dxf", "application/dxf", 5)}),
       "Invalid project result file"},
      {"a name with \"..\"", withFile(withMember(dxf, "safeFileName", "a..dxf")),
       "Invalid project result file"},
      {"a name with \"/\"", withFile(withMember(dxf, "safeFileName", "a/b.dxf")),
       "Invalid project result file"},
      {"a name with \"\\\"", withFile(withMember(dxf, "safeFileName", "a\\b.dxf")),
       "Invalid project result file"},
      {"a name with a tab", withFile(withMember(dxf, "safeFileName", "a\tb.dxf")),
       "Invalid project result file"},
      {"a name with DEL", withFile(withMember(dxf, "safeFileName", "a\x7f.dxf")),
       "Invalid project result file"},
      {"a name of 160 units", withFile(withMember(dxf, "safeFileName", std::string(156, 'a') + ".dxf")), ""},
      {"a name of 161 units", withFile(withMember(dxf, "safeFileName", std::string(157, 'a') + ".dxf")),
       "Invalid project result file"},
      {"a Polish name", withFile(withMember(dxf, "safeFileName", "rzut-kotłowni.dxf")), ""},
      {"an artifact id with a dot", withFile(withMember(dxf, "artifactId", "a.b")),
       "Invalid project result file"},
      {"a MIME type without subtype", withFile(withMember(dxf, "mimeType", "application/")),
       "Invalid project result file"},
      {"a MIME type with a space", withFile(withMember(dxf, "mimeType", "image/svg xml")),
       "Invalid project result file"},
      {"a digest in capitals", withFile(withMember(dxf, "sha256", std::string(64, 'F'))),
       "Invalid project result file"},
      {"a size written as 120.0",
       withMember(v2, "files", Json::array({withMember(dxf, "byteLength", 120.0)})),
       "Invalid project result file"},
      {"an array", Json::array({v2}), "Invalid project result object"},
  };
  for (const auto& c : cases) {
    // All rows fail at the same source position, so the trace is what tells which row it was.
    SCOPED_TRACE(c.name);
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
    EXPECT_EQ(outputFailure(c.json), c.failure);
  }
}

// An unknown key at the top of the snapshot survives parsing, in contrast to the model, the source
// data and the files, where one extra entry is refused.
TEST(ProjectPartOutput, KeepsUnknownKeysAndListsTheFilesInOrder) {
  // The sizes 10 and 20 differ on purpose, so the later check on files[1] would notice swapped
  // entries.
  const Json snapshot = parseProjectPartOutput(
      withMember(snapshotJson(1, {fileJson("dxf", "part.dxf", "application/dxf", 10),
                                  fileJson("svg", "drawing.svg", "image/svg+xml", 20)}),
                 "preview", "kept"));
  EXPECT_EQ(snapshot["preview"], Json("kept"));
  const std::vector<ProjectPartOutputFile> files = outputFiles(snapshot);
  // Stops here on a wrong count, since files[1] below would otherwise read past the end.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1].safeFileName, "drawing.svg");
  EXPECT_EQ(files[1].mimeType, "image/svg+xml");
  EXPECT_EQ(files[1].byteLength, 20);
}

}  // namespace
}  // namespace talvaris::project_parts
