// The recording PDF writer keeps each page's drawing and follows a real document's rules.
#include "kit/media/testing/recording_pdf_writer.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"

namespace kit::media::testing {
namespace {

TEST(RecordingPdfWriter, KeepsPagesAfterTheDocumentIsGone) {
  RecordingPdfWriter writer;
  {
    // The handle dies with this inner block, so the checks after it read a document that only the
    // writer still holds.
    auto document = writer.create({.title = "Raport"});
    document->beginPage(PageSize::a4()).drawText("Raport", {56, 56}, {});
    document->beginPage(PageSize::a4Landscape()).drawText("Strona 2", {0, 0}, {});
    EXPECT_EQ(document->finish(), "%PDF-recorded 2");
    // The first finish() closed the document, so a second one and a further page both have to
    // throw.
    EXPECT_THROW(document->finish(), StateError);
    EXPECT_THROW(document->beginPage(PageSize::a4()), StateError);
  }
  // An ASSERT, because front() on an empty list would be undefined behaviour.
  ASSERT_EQ(writer.documents().size(), 1u);
  const RecordingPdfDocument& recorded = *writer.documents().front();
  EXPECT_EQ(recorded.options().title, "Raport");
  ASSERT_EQ(recorded.pages().size(), 2u);
  EXPECT_EQ(recorded.pages()[0].canvas.texts(), std::vector<std::string>{"Raport"});
  EXPECT_EQ(recorded.pages()[1].canvas.texts(), std::vector<std::string>{"Strona 2"});
  EXPECT_DOUBLE_EQ(recorded.pages()[1].size.width, PageSize::a4Landscape().width);
  // One zero side is enough to refuse a page. This creates a second document, so it stays after
  // the count check.
  EXPECT_THROW(writer.create({})->beginPage({100, 0}), ArgumentError);
}

}  // namespace
}  // namespace kit::media::testing
