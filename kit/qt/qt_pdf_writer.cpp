// PDF documents written by QPdfWriter into memory.
#include "kit/qt/qt_pdf_writer.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontDatabase>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <map>
#include <optional>

#include "kit/core/errors.h"
#include "kit/qt/qt_fonts.h"
#include "kit/qt/qt_painter_canvas.h"

namespace kit::qt {

namespace {

// Adds a font given as bytes to the application's fonts once per distinct file, and lets styles naming the
// font's requested family reach the family the file declares.
void addPdfFont(const media::PdfFont& font) {
  // The key is the whole file content, so the same bytes are registered once per process, however
  // many documents use them. A file that fails to load is never entered, so the next request for
  // it tries again and throws again.
  static std::map<std::string, QString> added;  // file bytes -> its family
  auto found = added.find(font.bytes);
  if (found == added.end()) {
    const int id = QFontDatabase::addApplicationFontFromData(
        QByteArray(font.bytes.data(), static_cast<qsizetype>(font.bytes.size())));
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) throw FormatError("a font of the PDF cannot be read: " + font.family);
    found = added.emplace(font.bytes, families.front()).first;
  }
  // Runs on a cache hit too, because the same bytes may arrive under another name. If a file
  // declares "Inter" and is requested as "Body", styles naming "Body" are led to "Inter".
  if (found->second.toStdString() != font.family)
    addFontFamilyAlias(font.family, found->second.toStdString());
}

// One painter spans the whole document. It is inactive until the first page, active between pages
// and ended by finish(). A canvas returned by beginPage() is valid only until the next
// beginPage(), finish() or destruction.
class QtPdfDocument final : public media::PdfDocument {
 public:
  explicit QtPdfDocument(const media::PdfOptions& options) : buffer_(&bytes_) {
    for (const media::PdfFont& font : options.fonts) addPdfFont(font);
    buffer_.open(QIODevice::WriteOnly);
    writer_.emplace(&buffer_);
    // One unit is one point, as kit's page sizes are.
    writer_->setResolution(72);
    writer_->setTitle(QString::fromStdString(options.title));
    writer_->setCreator(QString::fromStdString(options.creator));
  }

  ui::Canvas& beginPage(media::PageSize size) override {
    if (finished_) throw StateError("the PDF document is finished");
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    // The check comes before the reset, so a refused size leaves the current page's canvas usable.
    if (!(size.width > 0) || !(size.height > 0)) throw ArgumentError("a page needs a positive size");
    canvas_.reset();
    // Portrait keeps width and height as given, so a landscape page comes in simply as the wider
    // size, such as 842 x 595. QPageLayout::Landscape would swap them.
    QPageLayout layout(QPageSize(QSizeF(size.width, size.height), QPageSize::Point), QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    // The layout must be set before begin() or newPage(), as it applies to the page started next.
    writer_->setPageLayout(layout);
    if (!painter_.isActive()) {
      if (!painter_.begin(&*writer_)) throw StateError("cannot start the PDF document");
    } else {
      writer_->newPage();
    }
    // The painter lives on across pages, so a translation made on the previous page would
    // otherwise shift this one.
    painter_.resetTransform();
    canvas_.emplace(painter_);
    return *canvas_;
  }

  std::string finish() override {
    if (finished_) throw StateError("the PDF document is finished");
    if (!painter_.isActive()) beginPage(media::PageSize::a4());
    canvas_.reset();
    // Ending the painter completes the PDF in bytes_, so the copy below must come after it.
    painter_.end();
    finished_ = true;
    writer_.reset();
    return std::string(bytes_.constData(), static_cast<std::size_t>(bytes_.size()));
  }

  ~QtPdfDocument() override {
    canvas_.reset();
    if (painter_.isActive()) painter_.end();
  }

 private:
  // Declaration order matters: the buffer writes into bytes_, the writer into the buffer, and the
  // painter draws on the writer. Destruction runs the other way round.
  QByteArray bytes_;
  QBuffer buffer_;
  std::optional<QPdfWriter> writer_;
  QPainter painter_;
  std::optional<QPainterCanvas> canvas_;
  bool finished_ = false;
};

}  // namespace

std::unique_ptr<media::PdfDocument> QtPdfWriter::create(const media::PdfOptions& options) {
  return std::make_unique<QtPdfDocument>(options);
}

}  // namespace kit::qt
