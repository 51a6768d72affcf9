// Offscreen screenshots of a project's documents section and its metadata dialog in the light theme, in
// Polish and in English, written into the build folder for a look by eye (build/<preset>/src/screenshots/);
// and photo preparation with the real image codec: a large camera JPEG shrunk and upright, a PNG untouched,
// an oversized header refused, the prepared photo read back by ImageMagick and exiftool.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "kit/async/helpers.h"
#include "kit/os/testing/command_output.h"
#include "kit/os/testing/fake_file_picker.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/qt_image_codec.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/material/app.h"
#include "kit/ui/scroll_view.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/project_documents/logic/project_document_providers.h"
#include "src/modules/project_documents/logic/project_photo_upload.h"
#include "src/modules/project_documents/testing/project_document_json.h"
#include "src/modules/project_documents/ui/project_document_metadata_dialog.h"
#include "src/modules/project_documents/ui/project_documents_section.h"
#include "src/modules/projects/testing/project_work_fakes.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::project_documents {
namespace {

using kit::Json;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace find = kit::ui::find;
using namespace testing;

Json stageRef(int n, const char* title) {
  return Json{{"itemId", stageUuidOf(n)}, {"title", title}, {"archived", false}};
}
Json specialtyRef(int n, const char* name) {
  return Json{{"specialtyId", specialtyUuidOf(n)}, {"name", name}, {"archived", false}};
}

// The content is filler whose length grows with n: 1000 * 1 + 2483 = 3483 bytes for document 1 and
// 6483 for document 4, so no two demo files have the same length. Parsing with fromJson holds the
// demo values to the model's rules.
ProjectDocument demoDocument(int n, const char* title, const char* kind, const char* mime, const char* file,
                             Json stage, Json purposes, Json specialties, const char* state = "verified") {
  Json json = documentJson(n);
  json = withMember(json, "title", title);
  json = withMember(json, "kind", kind);
  json = withMember(json, "stage", std::move(stage));
  json = withMember(json, "purposes", std::move(purposes));
  json = withMember(json, "specialties", std::move(specialties));
  json = withMember(json, "currentVersion",
                    versionJson(n, std::string(1000u * n + 2483u, 'x'), mime, state, file));
  return ProjectDocument::fromJson(json);
}

// The four differ on purpose: a photo among documentation, null stages, empty lists, two purposes
// at once, and one version still "pending". Keep the first one fully filled in, with a stage, a
// purpose and a specialty, because the metadata dialog's picture uses front().
std::vector<ProjectDocument> demoDocuments() {
  return {demoDocument(1, "Projekt wykonawczy kotłowni", "documentation", "application/pdf",
                       "projekt-wykonawczy.pdf", stageRef(2, "Montaż kotłów"), Json::array({"project"}),
                       Json::array({specialtyRef(1, "Montaż")})),
          demoDocument(2, "Kotłownia przed demontażem", "photo", "image/jpeg", "kotlownia-przed.jpg",
                       stageRef(1, "Demontaż starych kotłów"), Json::array(), Json::array()),
          demoDocument(3, "Rzut kotłowni", "documentation", "application/dxf", "rzut-kotlowni.dxf", nullptr,
                       Json::array({"project", "offer"}), Json::array({specialtyRef(2, "Spawanie")})),
          demoDocument(4, "Kolektor spalin", "documentation", "model/step", "kolektor-spalin.step", nullptr,
                       Json::array({"visualization"}), Json::array(), "pending")};
}

// Counting starts at 1 so that the ids match those made by specialtyRef: 1 is "Montaż" and 2 is
// "Spawanie" in both places. If they drift apart, a demo document refers to a specialty under
// another name than the list gives. The third belongs to no demo document.
std::vector<projects::ProjectSpecialty> demoSpecialties() {
  std::vector<projects::ProjectSpecialty> list;
  const char* names[] = {"Montaż", "Spawanie", "Kontrola i odbiór"};
  for (int i = 1; i <= 3; ++i) {
    kit::JsonObjectBuilder json(projects::testing::specialtyJson(i));
    // Sets the id explicitly, from the same function that specialtyRef uses, instead of relying on
    // the fixture's own.
    json.set("specialtyId", specialtyUuidOf(i)).set("name", names[i - 1]);
    list.push_back(projects::ProjectSpecialty::fromJson(json.build()));
  }
  return list;
}

class ProjectDocumentsScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // Without openDialog the picture is of the section alone; with it, the callback gets the home
  // context to open a dialog over the section. The finders in shows name what the picture has to
  // contain.
  static kit::qt::testing::Picture render(const std::string& language,
                                          const std::vector<kit::ui::Finder>& shows,
                                          const std::function<void(BuildContext&)>& openDialog = {}) {
    projects::testing::ProjectWorkTestSources sources;
    sources.specialties->listResults.fallback = demoSpecialties();
    auto store = std::make_shared<ScriptedProjectDocumentStore>();
    // The query is ignored, so any filter would get the same four documents. The cursor is empty,
    // as there is no further page to load.
    store->onList = [](const ProjectDocumentListQuery&) {
      return kit::Future<ProjectDocumentPage>::ready(ProjectDocumentPage{
          .budget = OrganizationFileBudget::fromJson(availableBudget(1250000000, 5000000000)),
          .items = demoDocuments(),
          .nextCursor = {}});
    };
    std::vector<kit::Override> overrides = sources.overrides();
    overrides.push_back(projectDocumentStoreProvider.overrideWithValue(
        std::static_pointer_cast<ProjectDocumentStore>(store)));
    overrides.push_back(appFilePickerProvider.overrideWithValue(
        std::static_pointer_cast<kit::FilePicker>(std::make_shared<kit::testing::FakeFilePicker>())));
    talvaris::testing::ScreenshotHost app("project-documents", {1280, 1500}, overrides);
    // Stays null until showOnScaffold is given its address, so grabSettled, which passes it on for
    // the dialog, must come after that call.
    BuildContext* home = nullptr;
    const auto screen = [] {
      return make<kit::ui::Consumer>([](BuildContext&, kit::ui::WidgetRef& ref) -> WidgetPtr {
        // The optional parts are switched on so that they appear in the picture: writing,
        // specialties and the storage callback. That callback completes with false, meaning that
        // the budget was not changed.
        return make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
            kit::ui::EdgeInsets::all(24),
            make<ProjectDocumentsSection>(ProjectDocumentsSectionOptions{
                .scope = watchScopeRecord(ref),
                .projectId = projectIdOf(1),
                .canWrite = true,
                .showSpecialties = true,
                .onConfigureStorage = [](BuildContext&) { return kit::Future<bool>::ready(false); }})));
      });
    };
    talvaris::testing::showOnScaffold(app, screen, &home, language);
    return talvaris::testing::grabSettled(app, shows, {}, home, openDialog);
  }
};

// Renders twice per language, so the section's picture is taken from a host in which no dialog was
// opened. The section is recognized by a document title, which is demo data and the same in both
// languages; the dialog by its semantics id, which does not depend on translated text.
TEST_F(ProjectDocumentsScreenshots, TheSectionAndTheMetadataDialogInPolishAndEnglish) {
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    EXPECT_TRUE(kit::qt::testing::savedShowing(render(language, {find::text("Rzut kotłowni")}),
                                               path("project-documents-" + language + ".png")));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::semanticsId("project-document-metadata")},
               [](BuildContext& home) {
                 ProjectDocumentMetadataOptions options{.document = demoDocuments().front(),
                                                        .specialties = demoSpecialties()};
                 // The callback returns void and cannot await, so the dialog's future is spawned
                 // and left running while the picture is taken.
                 kit::spawn(showProjectDocumentMetadataDialog(home, std::move(options), nullptr));
               }),
        path("project-document-metadata-" + language + ".png")));
  }
}

// --- Photo preparation ----------------------------------------------------------------------------------

// A w x h picture: red on the left half, blue on the right.
kit::media::Image halves(int w, int h) {
  // Four bytes per pixel; the multiplication starts in size_t, so a large picture does not
  // overflow int. 6000 x 4000 needs 96,000,000 bytes.
  kit::media::Image image{.width = w, .height = h, .rgba = std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Rows follow each other without padding. In a picture 6000 wide, pixel (3000, 0) starts at
      // byte 12,000 and is the first blue one.
      std::uint8_t* p = &image.rgba[(std::size_t(y) * w + x) * 4];
      const bool left = x < w / 2;
      p[0] = left ? 220 : 20;
      p[1] = 30;
      p[2] = left ? 20 : 220;
      p[3] = 255;
    }
  }
  return image;
}

// The JPEG with an EXIF segment holding only the orientation tag, right after its start marker.
std::string withOrientation(const std::string& jpeg, int orientation) {
  // The lengths are passed explicitly because the pieces contain zero bytes, at which a plain C
  // string would end. They add up to 8 + 2 + 9 + 1 + 2 + 4 = 26 bytes, and changing a piece means
  // changing its length too. The orientation takes a single byte.
  const std::string tiff = std::string("MM\0*\0\0\0\x08", 8) + std::string("\0\x01", 2) +
                           std::string("\x01\x12\0\x03\0\0\0\x01\0", 9) + std::string(1, char(orientation)) +
                           std::string("\0\0", 2) + std::string("\0\0\0\0", 4);
  const std::string payload = std::string("Exif\0\0", 6) + tiff;
  // A JPEG segment's length counts its own two bytes but not the marker: 6 + 26 + 2 = 34, written
  // high byte first as 0 and 34.
  const std::size_t length = payload.size() + 2;
  const std::string segment = std::string("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + payload;
  // The first two bytes are the start marker, which must stay in front. Input shorter than that
  // makes substr throw.
  return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

// The JPEG with the frame size in its SOF0 header changed to w x h (no pixel is decoded).
std::string withHeaderSize(std::string jpeg, int w, int h) {
  // The bound keeps i + 8, the last byte written, inside the string. When no matching marker is
  // found, the JPEG comes back unchanged.
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
    // Where char is signed, 0xFF reads as -1 and would never match without the casts.
    if (static_cast<unsigned char>(jpeg[i]) == 0xFF && static_cast<unsigned char>(jpeg[i + 1]) == 0xC0) {
      // Height comes before width, each high byte first, after the marker, the segment length and
      // the precision byte. A height of 8200 becomes 0x20 0x08 and a width of 8000 becomes 0x1F
      // 0x40.
      jpeg[i + 5] = char(h >> 8);
      jpeg[i + 6] = char(h & 0xFF);
      jpeg[i + 7] = char(w >> 8);
      jpeg[i + 8] = char(w & 0xFF);
      break;
    }
  }
  return jpeg;
}

// Turns the outcome into text so that cases can be compared in a table: empty for success,
// otherwise the failure's code. Any other exception type passes through and fails the test.
std::string failureOfPhoto(kit::media::ImageCodec& codec, const std::string& bytes) {
  try {
    (void)prepareProjectPhoto(codec, bytes);
    return "";
  } catch (const ProjectDocumentFailure& failure) {
    return failure.code();
  }
}

TEST(ProjectPhotoUpload, ACameraJpegComesOutSmallUprightAndWithoutMetadata) {
  kit::qt::QtImageCodec codec;
  // The pixels are stored lying down at 6000 x 4000, and only the tag says that they need turning.
  const std::string camera = withOrientation(
      codec.encode(halves(6000, 4000), {.format = kit::media::ImageFormat::jpeg, .quality = 95}), 6);
  const std::string prepared = prepareProjectPhoto(codec, camera);
  const kit::media::ImageInfo info = codec.readInfo(prepared);
  // Turned a quarter clockwise: 4000 x 6000 upright, then the long side 2048.
  EXPECT_EQ(info.width, 1365);
  // The width follows from the same scale: 4000 * 2048 / 6000 = 1365.3, hence 1365.
  EXPECT_EQ(info.height, 2048);
  // The limit is 2 MiB, 2 * 1024 * 1024 bytes.
  EXPECT_LE(prepared.size(), 2097152u);
  // A tag left in place would make viewers turn the already upright picture once more.
  EXPECT_EQ(prepared.find("Exif"), std::string::npos);
  // Decoded without applying any orientation, so the checks below see the pixels as stored and
  // pass only if the turn was made in them.
  const kit::media::Image upright = codec.decode(prepared, {.applyOrientation = false});
  // The left half of the original is now the top.
  EXPECT_GT(upright.pixelAt(upright.width / 2, 100) >> 16 & 0xFF, 150u);
  // The low byte is blue, while bits 16 to 23 above are red. Each colour is 220 on its own half
  // and 20 on the other, so 150 tells them apart despite JPEG loss.
  EXPECT_GT(upright.pixelAt(upright.width / 2, upright.height - 100) & 0xFF, 150u);
  // Read back by independent readers: ImageMagick's identify and exiftool.
  const std::string file = talvaris::testing::screenshotPath("prepared-photo.jpg");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // tools open it.
  std::ofstream(file, std::ios::binary) << prepared;
  const auto [identified, identifyStatus] =
      kit::testing::commandOutput("identify -format '%m %w %h %[orientation]' " + file);
  ASSERT_EQ(identifyStatus, 0) << identified;
  // "Undefined" is what ImageMagick reports when an image has no orientation.
  EXPECT_EQ(identified, "JPEG 1365 2048 Undefined");
  const auto [tags, exifStatus] =
      kit::testing::commandOutput("exiftool -s -s -s -EXIF:all -XMP:all -IPTC:all " + file);
  ASSERT_EQ(exifStatus, 0) << tags;
  // With three -s options exiftool prints bare values, so empty output means that none of the
  // three groups holds a tag.
  EXPECT_EQ(tags, "");
  // The camera file itself did carry the turn, as exiftool reads it.
  const std::string cameraFile = talvaris::testing::screenshotPath("camera-photo.jpg");
  std::ofstream(cameraFile, std::ios::binary) << camera;
  const auto [turn, turnStatus] =
      kit::testing::commandOutput("exiftool -s -s -s -n -Orientation " + cameraFile);
  ASSERT_EQ(turnStatus, 0) << turn;
  // The -n option makes exiftool print the number instead of a description. This shows that the
  // input really had a tag to lose, without which the empty result above would prove little.
  EXPECT_EQ(turn, "6\n");
  std::remove(cameraFile.c_str());
}

// Each refusal must come as a ProjectDocumentFailure with the expected code, whether the bytes are
// damaged, of another format or announce too many pixels. The small JPEG is the counterexample
// that must pass.
TEST(ProjectPhotoUpload, RefusesWhatItCannotPrepare) {
  kit::qt::QtImageCodec codec;
  const std::string small =
      codec.encode(halves(64, 48), {.format = kit::media::ImageFormat::jpeg, .quality = 90});
  const std::string png = codec.encode(halves(64, 48), {.format = kit::media::ImageFormat::png});
  // An empty failure means that preparation succeeds. The oversized case keeps the body of the 64
  // x 48 JPEG and changes only the announced size, 8000 * 8200 = 65,600,000 pixels, so no huge
  // picture has to be encoded for it.
  const struct {
    const char* name;
    std::string bytes;
    std::string failure;
  } cases[] = {
      {"a small JPEG", small, ""},
      {"65.6 million pixels", withHeaderSize(small, 8000, 8200), "project_documents.invalid_file"},
      {"a PNG", png, "project_documents.invalid_file"},
      {"two bytes", "\xFF\xD8", "project_documents.invalid_file"},
      {"a broken JPEG", small.substr(0, 40), "project_documents.invalid_file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failureOfPhoto(codec, c.bytes), c.failure);
  }
  // A small JPEG keeps its size.
  const kit::media::ImageInfo info = codec.readInfo(prepareProjectPhoto(codec, small));
  // Both sides are far below the 2048 limit, and the photo must not be enlarged to reach it.
  EXPECT_EQ(info.width, 64);
  EXPECT_EQ(info.height, 48);
}

}  // namespace
}  // namespace talvaris::project_documents
