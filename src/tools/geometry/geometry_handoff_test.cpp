// The hand-off check: a manifest and its files, each case one change against its code.
#include "src/tools/geometry/geometry_handoff.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kit/core/errors.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"

namespace talvaris::geometry {
namespace {

using kit::Json;
using testing::baseDocument;
using testing::edited;
using testing::sealed;

// Builds a small delivery in memory, a manifest and the three files it names, and checks which
// code GeometryHandoff::verify refuses it with after a change. delivery returns the valid starting
// point by value, so a case alters its own copy; withResource and edited derive the variants, and
// codeOf turns the outcome into a string, empty for acceptance. A case that must get past the file
// checks has to rebuild its manifest entry after changing the bytes, since otherwise the artifact
// mismatch is reported first.
std::vector<std::uint8_t> bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

Json entry(std::string_view name, const std::vector<std::uint8_t>& bytes) {
  // Length and hash are taken from the same bytes, so an entry built here matches its file until a
  // test alters one of the two.
  return Json::object({{"name", name},
                       {"byteLength", static_cast<std::int64_t>(bytes.size())},
                       {"sha256", kit::sha256Hex(bytes)}});
}

struct Delivery {
  Json manifest;
  HandoffFiles files;
};

Delivery delivery(const Json& document = baseDocument()) {
  Delivery d;
  d.files["part.geometry.json"] = bytesOf(kit::json::compact(document));
  d.files["part.pdf"] = bytesOf("%PDF-1.4 drawing");
  d.files["part.svg"] = bytesOf("<svg/>");
  // The identity members are copied from `document` as it stands, even when its stored hashes are
  // stale. A changed document therefore still agrees with its manifest, and a refusal comes from
  // the document's own check.
  d.manifest = Json::object({{"schemaId", "talvaris.geometry_handoff"},
                             {"schemaVersion", 1},
                             {"geometry", entry("part.geometry.json", d.files["part.geometry.json"])},
                             {"pdf", entry("part.pdf", d.files["part.pdf"])},
                             {"resources", Json::array({entry("part.svg", d.files["part.svg"])})},
                             {"documentId", document["documentId"]},
                             {"revision", document["revision"]},
                             {"documentHash", document["documentHash"]}});
  return d;
}

// Adds a resource file of that name and bytes to the delivery.
Delivery withResource(Delivery d, const std::string& name, std::string_view text = "x") {
  d.files[name] = bytesOf(text);
  // The list is replaced, not extended: part.svg stays among the files but is no longer named,
  // which verification permits. Only the new name or its bytes can then cause a refusal.
  d.manifest = edited(d.manifest, "resources", Json::array({entry(name, d.files[name])}));
  return d;
}

std::string codeOf(const Delivery& d) {
  try {
    GeometryHandoff::verify(d.manifest, d.files);
    return "";
  } catch (const kit::FormatError& error) {
    return error.what();
  }
}

TEST(GeometryHandoffManifest, TheBuiltManifestVerifiesAndNamesTheOtherFilesAsResources) {
  const Delivery d = delivery();
  const GeometryDocument document = GeometryDocument::fromJson(baseDocument());
  const Json made = geometryHandoffManifest(document, "part.geometry.json", "part.pdf", d.files);
  EXPECT_EQ(made, d.manifest);
  EXPECT_EQ(GeometryHandoff::verify(made, d.files).document().documentHash(), document.documentHash());
  EXPECT_THROW(geometryHandoffManifest(document, "part.geometry.json", "missing.pdf", d.files),
               kit::FormatError);
}

TEST(GeometryHandoffVerify, EachChangeGivesItsCode) {
  const std::string name128 = "a" + std::string(127, 'b');
  // Both revision members move up by one, from 3 and 2 to 4 and 3, and the result is sealed again.
  // The document is thus valid by itself, and the case using it fails only on the comparison with
  // the manifest.
  const Json otherRevision =
      sealed(edited(edited(baseDocument(), "revision", Json(4)), "parentRevision", Json(3)));
  const struct {
    const char* name;
    std::function<Delivery()> make;
    std::string code;
  } cases[] = {
      {"the delivery", [] { return delivery(); }, ""},
      {"no resources",
       [] {
         Delivery d = delivery();
         d.manifest = edited(d.manifest, "resources", Json::array());
         return d;
       },
       ""},
      {"a file the manifest does not name is ignored",
       [] {
         Delivery d = delivery();
         d.files["extra.bin"] = {};
         return d;
       },
       ""},
      {"a name of 128 characters", [&] { return withResource(delivery(), name128); }, ""},
      {"a name of 129 characters", [&] { return withResource(delivery(), name128 + "c"); },
       "geometry.handoff_artifact_mismatch"},
      {"a name beginning with a dot", [] { return withResource(delivery(), ".hidden"); },
       "geometry.handoff_artifact_mismatch"},
      {"a name beginning with a dash", [] { return withResource(delivery(), "-rf"); },
       "geometry.handoff_artifact_mismatch"},
      {"a name holding two dots", [] { return withResource(delivery(), "a..b"); },
       "geometry.handoff_artifact_mismatch"},
      {"a name holding a slash", [] { return withResource(delivery(), "a/b"); },
       "geometry.handoff_artifact_mismatch"},
      {"a pdf naming the geometry file",
       [] {
         Delivery d = delivery();
         // The copied entry has the right length and hash for its file, so the repeated name is
         // all that can be refused.
         d.manifest = edited(d.manifest, "pdf", d.manifest["geometry"]);
         return d;
       },
       "geometry.handoff_artifact_mismatch"},
      {"a missing file",
       [] {
         Delivery d = delivery();
         d.files.erase("part.svg");
         return d;
       },
       "geometry.handoff_artifact_mismatch"},
      {"an empty file",
       [] {
         // withResource states length 0 and the hash of no bytes, so the entry agrees with the
         // file and its emptiness alone is the cause.
         Delivery d = withResource(delivery(), "empty.txt", "");
         return d;
       },
       "geometry.handoff_artifact_mismatch"},
      {"a length one short",
       [] {
         Delivery d = delivery();
         // The PDF text has 16 bytes, so the manifest states 15 while the hash stays right.
         d.manifest = edited(d.manifest, "pdf.byteLength",
                             Json(static_cast<std::int64_t>(d.files["part.pdf"].size() - 1)));
         return d;
       },
       "geometry.handoff_artifact_mismatch"},
      {"an upper-case sha256",
       [] {
         Delivery d = delivery();
         // The digest is the right one apart from letter case, which shows that only the
         // lower-case spelling is accepted.
         std::string upper = kit::sha256Hex(d.files["part.pdf"]);
         for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         d.manifest = edited(d.manifest, "pdf.sha256", Json(upper));
         return d;
       },
       "geometry.handoff_artifact_mismatch"},
      {"a resource of other bytes",
       [] {
         Delivery d = delivery();
         d.files["part.svg"] = bytesOf("<svg></svg>");
         // The new text is 11 bytes long; stating that length leaves the old SHA-256 as the only
         // difference.
         d.manifest = edited(d.manifest, "resources.0.byteLength", Json(11));
         return d;
       },
       "geometry.handoff_artifact_mismatch"},
      {"another schema",
       [] {
         Delivery d = delivery();
         d.manifest = edited(d.manifest, "schemaVersion", Json(2));
         return d;
       },
       "geometry.invalid_handoff_schema"},
      {"resources not a list",
       [] {
         Delivery d = delivery();
         d.manifest = edited(d.manifest, "resources", Json::object());
         return d;
       },
       "geometry.invalid_handoff_schema"},
      {"a resource that is not an object",
       [] {
         Delivery d = delivery();
         d.manifest = edited(d.manifest, "resources", Json::array({"part.svg"}));
         return d;
       },
       "geometry.invalid_handoff_schema"},
      {"a geometry file holding a list",
       [] {
         Delivery d = delivery();
         d.files["part.geometry.json"] = bytesOf("[1,2]");
         // The entry is recomputed for the five new bytes, so the file checks pass and the list
         // reaches the check for a document object.
         d.manifest =
             edited(d.manifest, "geometry", entry("part.geometry.json", d.files["part.geometry.json"]));
         return d;
       },
       "geometry.invalid_document"},
      {"a geometry file of an invalid document",
       [] {
         // The material changes without a new seal, so the stored hashes are stale. The manifest
         // repeats the same stale hash and would agree; the document's own hash check refuses it.
         Delivery d = delivery(edited(baseDocument(), "material", Json("S355")));
         return d;
       },
       "geometry.hash_mismatch"},
      {"a document of another revision",
       [&] {
         Delivery d = delivery(otherRevision);
         d.manifest = edited(d.manifest, "revision", Json(3));
         return d;
       },
       "geometry.handoff_document_mismatch"},
      {"another document id",
       [] {
         Delivery d = delivery();
         d.manifest = edited(d.manifest, "documentId", Json("doc-2"));
         return d;
       },
       "geometry.handoff_document_mismatch"},
      {"another document hash",
       [] {
         Delivery d = delivery();
         d.manifest = edited(d.manifest, "documentHash", Json(std::string(64, '0')));
         return d;
       },
       "geometry.handoff_document_mismatch"},
      {"a manifest 41 levels deep",
       [] {
         Delivery d = delivery();
         Json deep = 0;
         // Forty nested lists inside the manifest object make 41 levels.
         for (int i = 0; i < 40; ++i) deep = Json::array({deep});
         d.manifest = edited(d.manifest, "note", deep);
         return d;
       },
       "geometry.nesting_limit"},
  };
  // A delivery is built only here, when its case runs; the lambdas that capture by reference rely
  // on name128 and otherRevision still being in scope.
  for (const auto& c : cases) EXPECT_EQ(codeOf(c.make()), c.code) << c.name;
}

TEST(GeometryHandoffVerify, ChecksEveryFileBeforeReadingTheGeometry) {
  // A bad geometry file and a bad PDF: the PDF's mismatch is reported, not the document.
  Delivery d = delivery();
  d.files["part.geometry.json"] = bytesOf("{not json");
  d.manifest = edited(d.manifest, "geometry", entry("part.geometry.json", d.files["part.geometry.json"]));
  // The new text is again 16 bytes long, as the unchanged entry states, so the SHA-256 is what
  // gives it away.
  d.files["part.pdf"] = bytesOf("%PDF-1.5 changed");
  EXPECT_EQ(codeOf(d), "geometry.handoff_artifact_mismatch");
  d = delivery();
  d.files["part.geometry.json"] = bytesOf("{not json");
  d.manifest = edited(d.manifest, "geometry", entry("part.geometry.json", d.files["part.geometry.json"]));
  EXPECT_THROW(GeometryHandoff::verify(d.manifest, d.files), kit::FormatError);
  // Only a part of the message is matched, the words that name the unreadable input. An accepted
  // delivery would give an empty string and fail here too.
  EXPECT_NE(codeOf(d).find("geometry file"), std::string::npos);
}

TEST(GeometryHandoffVerify, HoldsTheVerifiedDocument) {
  const Delivery d = delivery();
  const GeometryHandoff handoff = GeometryHandoff::verify(d.manifest, d.files);
  EXPECT_EQ(handoff.document().document(), baseDocument());
  EXPECT_EQ(handoff.document().documentHash(), baseDocument()["documentHash"].asString());
}

}  // namespace
}  // namespace talvaris::geometry
