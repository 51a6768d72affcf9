// Open and save dialogs over QFileDialog, chunked reads and atomic writes of local files.
#include "kit/qt/qt_file_picker.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTranslator>
#include <QTreeView>

#include <memory>
#include <vector>

#include "kit/async/completer.h"
#include "kit/async/event_loop.h"
#include "kit/core/errors.h"

namespace kit::qt {

namespace {

// Reads, picks and saves local files for a Qt application without blocking kit's event loop. A
// picker request refreshes Qt's language, builds a QFileDialog, connects its finished signal to a
// completer and returns a future at once. That handler later completes the future with files from
// pickedLocalFile or with the name writeFileAtomically saved under. An opened file is streamed by
// a reader which only its own posted tasks keep alive: each task holds a shared pointer, reads one
// chunk and posts the next, until the end, an error or a cancel sets its stop flag.
struct ChunkReader : std::enable_shared_from_this<ChunkReader> {
  QFile file;
  std::size_t chunkSize = 0;
  StreamController<std::string> output;
  bool stopped = false;

  void readNext() {
    if (stopped) return;
    // The file is opened by the first task, not by openRead, so a file that has gone away since it
    // was picked is reported through the stream.
    if (!file.isOpen() && !file.open(QIODevice::ReadOnly)) return fail("cannot open ");
    QByteArray chunk = file.read(static_cast<qint64>(chunkSize));
    // An empty chunk means either the end or a failed read, and only the file's error state tells
    // them apart. With 4096-byte chunks a 10000-byte file takes four reads: 4096, 4096, 1808 and
    // an empty one that finishes.
    if (chunk.isEmpty()) {
      if (file.error() != QFileDevice::NoError) return fail("cannot read ");
      return finish();
    }
    output.add(std::string(chunk.constData(), static_cast<std::size_t>(chunk.size())));
    // One chunk per task: a large file does not hold up the loop, and a cancelled read stops early.
    EventLoop::current().post([self = shared_from_this()] { self->readNext(); });
  }

  // Ends the stream with an error. The message is built before finish closes the file, while the
  // file still holds the reason.
  void fail(const char* what) {
    output.addError(std::make_exception_ptr(
        StateError(what + file.fileName().toStdString() + ": " + file.errorString().toStdString())));
    finish();
  }

  // Common end of a complete and a failed read. The flag is set first, so a task that still runs
  // afterwards returns before it could open the closed file again.
  void finish() {
    stopped = true;
    file.close();
    output.close();
    // The stream's last events go out in microtasks queued above; they need the stream alive until then.
    EventLoop::current().postMicrotask([self = shared_from_this()] {});
  }
};

// Extensions come without their dot, which is added here. A filter without extensions matches
// everything, as "Label (*)".
QString filterLine(const FileTypeFilter& filter) {
  QStringList patterns;
  for (const std::string& extension : filter.extensions) patterns << "*." + QString::fromStdString(extension);
  if (patterns.isEmpty()) patterns << "*";
  return QString::fromStdString(filter.label) + " (" + patterns.join(' ') + ")";
}

// The dialog's file list in the session's formats: Qt's file model writes dates and sizes in the system's
// locale, this one in the default locale useQtTranslations sets.
class SessionFormatsModel final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  // Replaces only the displayed text of the size and date columns. Other roles, other columns and
  // folder sizes keep what Qt's model answers, as does any source that is not a QFileSystemModel.
  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr || !index.isValid())
      return QIdentityProxyModel::data(index, role);
    // The file model understands only its own indexes, so the proxy's index is mapped before size,
    // type or date is asked.
    const QModelIndex source = mapToSource(index);
    if (index.column() == kSizeColumn && !files->isDir(source))
      return QLocale().formattedDataSize(files->size(source));
    if (index.column() == kDateColumn)
      return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    return QIdentityProxyModel::data(index, role);
  }

 private:
  // Positions of size and modification date in QFileSystemModel, whose columns are name, size,
  // type and date.
  static constexpr int kSizeColumn = 1;
  static constexpr int kDateColumn = 3;
};

// Qt's own dialog (not the desktop's, which has no views) lists its files in the session's formats, and
// its size, type and date columns fit what a folder shows (Qt sizes them for English headers).
void useSessionFormats(QFileDialog* dialog) {
  // A proxy already set means an earlier call did the work, which makes a second call harmless. No
  // item view means Qt has not built its own widgets, so there is nothing to format yet.
  if (dialog->proxyModel() != nullptr || dialog->findChild<QAbstractItemView*>() == nullptr) return;
  dialog->setProxyModel(new SessionFormatsModel(dialog));
  auto* files = dialog->findChild<QFileSystemModel*>();
  auto* list = dialog->findChild<QTreeView*>("treeView");
  if (files == nullptr || list == nullptr) return;
  // Widths can only be measured once the folder's rows have arrived, hence the signal. Column 0,
  // the name, keeps its width. With the list as context, the connection ends when the list is
  // destroyed.
  QObject::connect(files, &QFileSystemModel::directoryLoaded, list, [list](const QString&) {
    for (int column = 1; column < list->model()->columnCount(list->rootIndex()); ++column)
      list->resizeColumnToContents(column);
  });
}

// Opens `dialog`; Qt may build its own views only now, when the desktop's dialog fails.
void openInSessionFormats(QFileDialog* dialog) {
  dialog->open();
  useSessionFormats(dialog);
}

// Returns a dialog that is not open yet, so the caller can set its modes and connect its handler
// first. Nobody has to delete it: it goes when closed, or when `context` is destroyed.
QFileDialog* makeDialog(QWidget* parent, QObject* context, const std::string& title,
                        const std::vector<FileTypeFilter>& filters) {
  auto* dialog = new QFileDialog(parent, QString::fromStdString(title));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  useSessionFormats(dialog);
  QStringList lines;
  for (const std::string& line : toNameFilters(filters)) lines << QString::fromStdString(line);
  // Without filters Qt's own default stays in place.
  if (!lines.isEmpty()) dialog->setNameFilters(lines);
  // Closed with the picker; a dialog closed first takes its guard with it.
  QObject::connect(context, &QObject::destroyed, dialog, [dialog] { dialog->deleteLater(); });
  return dialog;
}

// The translators installed for Qt's own texts, replaced when the language changes.
std::vector<std::unique_ptr<QTranslator>>& installedTranslators() {
  // installTranslator does not take ownership, so this list keeps the translators alive for as
  // long as they are installed.
  static std::vector<std::unique_ptr<QTranslator>> translators;
  return translators;
}

}  // namespace

// The last language and folder are remembered as one key, such as "pl|", so asking before each
// dialog costs nothing while the language stays the same. A failed load is remembered too: the
// files are looked for again only after a call with another key.
bool useQtTranslations(const std::string& languageCode, const std::string& folder) {
  static std::string loaded;
  if (loaded == languageCode + "|" + folder) return !installedTranslators().empty();
  loaded = languageCode + "|" + folder;
  // Uninstalled before they are freed, because the application holds plain pointers to them.
  for (const std::unique_ptr<QTranslator>& t : installedTranslators())
    QCoreApplication::removeTranslator(t.get());
  installedTranslators().clear();
  // Qt's widgets (the dialog's dates and sizes) in the same language.
  QLocale::setDefault(languageCode == "pl" || languageCode == "de"
                          ? QLocale(QString::fromStdString(languageCode))
                          : QLocale(QLocale::English));
  // By now the old translators are gone and the default locale is English, which is all another
  // language needs.
  if (languageCode != "pl" && languageCode != "de") return false;
  const QString from =
      folder.empty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : QString::fromStdString(folder);
  // Either catalogue may be missing; one is enough for success. Qt asks the translator installed
  // last first, so "qt_" takes precedence over "qtbase_".
  for (const char* catalogue : {"qtbase_", "qt_"}) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QString::fromLatin1(catalogue) + QString::fromStdString(languageCode), from))
      continue;
    QCoreApplication::installTranslator(translator.get());
    installedTranslators().push_back(std::move(translator));
  }
  return !installedTranslators().empty();
}

// An empty value counts as unset, like null. With `chosen` "", `desktop` "KDE" and a bus address
// the portal theme is returned; with `chosen` "qt6ct" nothing is.
std::optional<std::string> nativeDialogPlatformTheme(const char* chosen, const char* desktop,
                                                     const char* bus) {
  const auto given = [](const char* value) { return value != nullptr && *value != 0; };
  if (given(chosen) || !given(desktop) || !given(bus)) return std::nullopt;
  return std::string("xdgdesktopportal");
}

std::vector<FileTypeFilter> saveDialogFilters(const SaveFileOptions& options) {
  if (!options.filters.empty()) return options.filters;
  const std::size_t dot = options.suggestedName.rfind('.');
  // No type can be taken from a name without a dot ("README"), with only a leading one
  // (".profile") or ending in one ("raport."). "kalendarz.2026.ics" gives "ics", since the last
  // dot counts.
  if (dot == std::string::npos || dot == 0 || dot + 1 >= options.suggestedName.size()) return {};
  const std::string extension = options.suggestedName.substr(dot + 1);
  // A slash or space after the last dot shows that it does not start a type: "plans.d/rysunek"
  // would give "d/rysunek".
  if (extension.find_first_of("/\\ ") != std::string::npos) return {};
  return {FileTypeFilter{QString::fromStdString(extension).toUpper().toStdString(), {extension}}};
}

// Only the documents folder is checked; `home` is returned as given.
std::string saveDialogFolder(const std::string& documents, const std::string& home) {
  return !documents.empty() && QFileInfo(QString::fromStdString(documents)).isDir() ? documents : home;
}

std::vector<std::string> toNameFilters(const std::vector<FileTypeFilter>& filters) {
  std::vector<std::string> lines;
  for (const FileTypeFilter& filter : filters) lines.push_back(filterLine(filter).toStdString());
  return lines;
}

// Checks the file now but reads it later. The size is that of the moment of picking, so a file
// changed since can stream a different number of bytes.
PickedFile pickedLocalFile(const std::string& path, std::size_t chunkSize) {
  QFileInfo info(QString::fromStdString(path));
  if (!info.isFile() || !info.isReadable()) throw StateError("cannot read " + path);
  PickedFile picked;
  picked.name = info.fileName().toStdString();
  picked.size = static_cast<std::uint64_t>(info.size());
  // Absolute, so a later change of the working folder does not lead openRead to another file.
  QString absolute = info.absoluteFilePath();
  // Reading zero bytes would return an empty chunk, which readNext takes for the end of the file.
  std::size_t size = chunkSize == 0 ? 1 : chunkSize;
  picked.openRead = [absolute, size] {
    auto reader = std::make_shared<ChunkReader>();
    reader->file.setFileName(absolute);
    reader->chunkSize = size;
    Stream<std::string> stream = reader->output.stream();
    // The cancel handler is stored in the reader's own output; a shared pointer there would form a
    // cycle and the reader would never be freed.
    std::weak_ptr<ChunkReader> weak = reader;
    reader->output.setOnCancel([weak] {
      if (auto r = weak.lock()) r->stopped = true;
    });
    // Posted rather than called, so the caller has the stream and can listen before the first
    // chunk. From here the task owns the reader.
    EventLoop::current().post([reader] { reader->readNext(); });
    return stream;
  };
  return picked;
}

void writeFileAtomically(const std::string& path, const std::string& contents) {
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) {
    throw StateError("cannot write " + path + ": " + file.errorString().toStdString());
  }
  // commit puts the new file in place and runs only after every byte was accepted. When this
  // throws, the uncommitted QSaveFile is discarded and the old file stays.
  if (file.write(contents.data(), static_cast<qint64>(contents.size())) !=
          static_cast<qint64>(contents.size()) ||
      !file.commit()) {
    throw StateError("cannot write " + path + ": " + file.errorString().toStdString());
  }
}

QtFilePicker::QtFilePicker(QWidget* parent) : parent_(parent), context_(std::make_unique<QObject>()) {}

// Destroying context_ schedules the deletion of dialogs still open and disconnects their finished
// handlers, which releases the completers these hold.
QtFilePicker::~QtFilePicker() = default;

// The language is set before the dialog is built, so its texts come out translated. A dismissed
// dialog gives an empty optional, not an error.
Future<std::optional<PickedFile>> QtFilePicker::pickFileToOpen(OpenFileOptions options) {
  translate();
  Completer<std::optional<PickedFile>> completer;
  QFileDialog* dialog = makeDialog(parent_, context_.get(), options.title, options.filters);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  QObject::connect(dialog, &QDialog::finished, context_.get(), [dialog, completer](int result) {
    if (completer.isCompleted()) return;
    QStringList chosen = dialog->selectedFiles();
    if (result != QDialog::Accepted || chosen.isEmpty()) {
      completer.complete(std::optional<PickedFile>());
      return;
    }
    // An unreadable file makes pickedLocalFile throw; the exception goes into the future instead
    // of escaping through Qt's signal call.
    try {
      completer.complete(std::optional<PickedFile>(pickedLocalFile(chosen.front().toStdString())));
    } catch (...) {
      completer.completeError(std::current_exception());
    }
  });
  openInSessionFormats(dialog);
  return completer.future();
}

// Dismissing the dialog gives an empty vector. One unreadable file among those chosen fails the
// whole request.
Future<std::vector<PickedFile>> QtFilePicker::pickFilesToOpen(OpenFileOptions options) {
  translate();
  Completer<std::vector<PickedFile>> completer;
  QFileDialog* dialog = makeDialog(parent_, context_.get(), options.title, options.filters);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFiles);
  QObject::connect(dialog, &QDialog::finished, context_.get(), [dialog, completer](int result) {
    if (completer.isCompleted()) return;
    std::vector<PickedFile> files;
    if (result != QDialog::Accepted) {
      completer.complete(std::move(files));
      return;
    }
    try {
      for (const QString& chosen : dialog->selectedFiles())
        files.push_back(pickedLocalFile(chosen.toStdString()));
      completer.complete(std::move(files));
    } catch (...) {
      completer.completeError(std::current_exception());
    }
  });
  openInSessionFormats(dialog);
  return completer.future();
}

// Without a language function Qt's translations and default locale stay as they are.
void QtFilePicker::translate() const {
  if (language_) (void)useQtTranslations(language_());
}

Future<std::optional<std::string>> QtFilePicker::saveFile(SaveFileOptions options, std::string contents) {
  translate();
  Completer<std::optional<std::string>> completer;
  // Stored back into the options, because the default suffix below is taken from the same filters.
  options.filters = saveDialogFilters(options);
  QFileDialog* dialog = makeDialog(parent_, context_.get(), options.title, options.filters);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  if (!options.filters.empty() && !options.filters.front().extensions.empty()) {
    // For "rysunek.dxf" the suffix is "dxf", so a typed name "plan" is saved as "plan.dxf".
    dialog->setDefaultSuffix(QString::fromStdString(options.filters.front().extensions.front()));
  }
  // Not the process's working folder: where the user keeps documents.
  dialog->setDirectory(QString::fromStdString(
      saveDialogFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString(),
                       QDir::homePath().toStdString())));
  if (!options.suggestedName.empty()) dialog->selectFile(QString::fromStdString(options.suggestedName));
  // Shared, so the handler can keep the contents until the dialog is answered without copying
  // them.
  auto data = std::make_shared<std::string>(std::move(contents));
  QObject::connect(dialog, &QDialog::finished, context_.get(), [dialog, completer, data](int result) {
    if (completer.isCompleted()) return;
    QStringList chosen = dialog->selectedFiles();
    if (result != QDialog::Accepted || chosen.isEmpty()) {
      completer.complete(std::optional<std::string>());
      return;
    }
    try {
      writeFileAtomically(chosen.front().toStdString(), *data);
      // The caller learns the file's name without its folder, and only after the write has
      // succeeded.
      completer.complete(std::optional<std::string>(QFileInfo(chosen.front()).fileName().toStdString()));
    } catch (...) {
      completer.completeError(std::current_exception());
    }
  });
  openInSessionFormats(dialog);
  return completer.future();
}

}  // namespace kit::qt
