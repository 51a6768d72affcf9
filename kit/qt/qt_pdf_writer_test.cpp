// PDF documents drawn with kit's canvas, read back with poppler-utils.
#include "kit/qt/qt_pdf_writer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "kit/core/errors.h"
#include "kit/paint/canvas.h"
#include "kit/qt/qt_fonts.h"

namespace kit::qt {
namespace {

// Runs a poppler tool on `pdf`; none when the tool is missing.
std::optional<std::string> runPoppler(const QString& tool, const QStringList& arguments,
                                      const std::string& pdf) {
  // A missing tool and a failing one are told apart: the first gives nullopt, the second records a
  // test failure and gives an empty string.
  QString program = QStandardPaths::findExecutable(tool);
  if (program.isEmpty()) return std::nullopt;
  // The folder is deleted when this function returns, so the tool has to be done with the file by
  // then. That is why the run below blocks.
  QTemporaryDir dir;
  QString path = dir.filePath("document.pdf");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return std::nullopt;
  file.write(pdf.data(), static_cast<qint64>(pdf.size()));
  file.close();
  QProcess process;
  // pdftotext writes to a file of its own unless its output is named "-", while pdfinfo prints to
  // standard output anyway.
  process.start(program, QStringList(arguments)
                             << path << (tool == "pdftotext" ? QStringList{"-"} : QStringList{}));
  if (!process.waitForFinished(20000) || process.exitCode() != 0) {
    ADD_FAILURE() << tool.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return std::string();
  }
  return process.readAllStandardOutput().toStdString();
}

// The value of pdfinfo's line `name: value`, trimmed; empty when there is no such line.
std::string infoField(const std::string& info, const std::string& name) {
  std::size_t at = info.find(name + ":");
  if (at == std::string::npos) return {};
  // pdfinfo pads its values into a column, so "Pages:           2" gives "2". For an empty value
  // the search stops at the line break, which makes begin equal to end and the result empty.
  std::size_t begin = info.find_first_not_of(' ', at + name.size() + 1);
  std::size_t end = info.find('\n', begin);
  return info.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// A numeric attribute of the element starting at `at` in pdftotext's -bbox output.
double attribute(const std::string& html, std::size_t at, const std::string& name) {
  // The search isn't limited to one element: it takes the first match from `at` onwards, so `at`
  // must be the start of an element that has the attribute. A missing one gives -1, far from the
  // coordinates expected here.
  std::size_t begin = html.find(name + "=\"", at);
  if (begin == std::string::npos) return -1;
  // The 2 skips `="`, and stod stops at the closing quote: `xMin="56.2"` gives 56.2.
  return std::stod(html.substr(begin + name.size() + 2));
}

TEST(QtPdfWriter, WritesPagesWhoseTextPopplerReads) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
  QtPdfWriter writer;
  auto document = writer.create({.title = "Zlecenie 42", .creator = "kit tests"});
  ui::TextStyle style;
  style.fontSize = 14;
  ui::Canvas& first = document->beginPage(media::PageSize::a4());
  ui::Paint frame;
  frame.style = ui::PaintStyle::stroke;
  first.drawRect(ui::Rect::fromLTWH(40, 40, 515, 60), frame);
  first.drawText("Zlecenie 42: zażółć gęślą jaźń", {56, 56}, style);
  // The second page differs in size from the first, so the test also covers changing the layout
  // between pages.
  ui::Canvas& second = document->beginPage(media::PageSize::a4Landscape());
  second.translate(100, 100);
  second.drawText("Strona druga", {0, 0}, style);
  std::string pdf = document->finish();

  // rfind with position 0 can match only at the start, which makes it a prefix check.
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
  std::optional<std::string> text = runPoppler("pdftotext", {"-layout"}, pdf);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("Zlecenie 42: zażółć gęślą jaźń"), std::string::npos) << *text;
  EXPECT_NE(text->find("Strona druga"), std::string::npos) << *text;
  EXPECT_LT(text->find("Zlecenie 42"), text->find("Strona druga")) << "pages in order";

  // The text's top left corner lands where it was drawn, in points from the page's top left.
  std::optional<std::string> boxes = runPoppler("pdftotext", {"-bbox", "-f", "1", "-l", "1"}, pdf);
  ASSERT_TRUE(boxes);
  // Only page 1 is in this output and it holds a single text, so the first word box belongs to the
  // string drawn at {56, 56}.
  std::size_t word = boxes->find("<word ");
  ASSERT_NE(word, std::string::npos) << *boxes;
  EXPECT_NEAR(attribute(*boxes, word, "xMin"), 56, 1.5) << *boxes;
  EXPECT_NEAR(attribute(*boxes, word, "yMin"), 56, 3) << *boxes;

  // Given a page range, pdfinfo prints a size line for each page, with the page number padded as
  // in the names looked up below. Without pdfinfo these checks are passed over and the rest of the
  // test still counts.
  std::optional<std::string> info = runPoppler("pdfinfo", {"-f", "1", "-l", "2"}, pdf);
  if (info) {
    EXPECT_EQ(infoField(*info, "Pages"), "2");
    EXPECT_EQ(infoField(*info, "Title"), "Zlecenie 42");
    // Compared as a prefix because pdfinfo may add the paper's name after the size.
    EXPECT_EQ(infoField(*info, "Page    1 size").rfind("595 x 842 pts", 0), 0u) << *info;
    EXPECT_EQ(infoField(*info, "Page    2 size").rfind("842 x 595 pts", 0), 0u) << *info;
  }
}

TEST(QtPdfWriter, KeepsTheTextOfTheApplicationsFontReadable) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
  // If the font did not load, the text could be drawn in a substitute and the test would prove
  // nothing about Inter's glyphs.
  ASSERT_TRUE(loadApplicationFonts().inter);
  QtPdfWriter writer;
  auto document = writer.create({.title = "Zlecenie 42"});
  ui::TextStyle style;
  style.fontFamily = kInterFamily;
  style.fontSize = 14;
  document->beginPage(media::PageSize::a4()).drawText("Termin 12:30, zlecenie 42: gotowe", {56, 56}, style);
  std::optional<std::string> text = runPoppler("pdftotext", {"-layout"}, document->finish());
  ASSERT_TRUE(text);
  // Inter shapes a colon between digits as an alternate glyph, which must still read as ':'.
  EXPECT_NE(text->find("Termin 12:30, zlecenie 42: gotowe"), std::string::npos) << *text;
}

TEST(QtPdfWriter, GivesADocumentWithoutPagesOneEmptyPageAndFinishesOnce) {
  QtPdfWriter writer;
  auto document = writer.create({});
  std::string pdf = document->finish();
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_THROW(document->finish(), StateError);
  EXPECT_THROW(document->beginPage(media::PageSize::a4()), StateError);
  // Uses a new document, since the finished one would throw StateError before its size was looked
  // at.
  EXPECT_THROW(writer.create({})->beginPage({0, 100}), ArgumentError);
}

}  // namespace
}  // namespace kit::qt
