// What the Qt file picker gives: filter lines, chunked reads of the chosen file and atomic saves.
#include "kit/qt/qt_file_picker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeView>

#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "kit/qt/testing/qt_gui_test_support.h"

namespace kit::qt {
namespace {

// Checks the picker's helper functions on tables of cases, a real save dialog in three languages,
// and reads and writes in temporary folders. Two loops are driven by hand: Qt's events through
// processEvents, for the dialog and its file list, and kit's tasks through a ManualEventLoop,
// which must exist before a picker or stream is used. The language tests change translators and
// locale for the whole process, so they switch back to English at the end.
void writeFile(const QString& path, const std::string& contents) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(contents.data(), static_cast<qint64>(contents.size()));
}

// The second filter has no extensions and must come out as "*", not as empty brackets.
TEST(QtFilePicker, NamesFiltersAsTheDialogShowsThem) {
  EXPECT_EQ(toNameFilters({{"Obrazy", {"png", "jpg"}}, {"Wszystkie pliki", {}}}),
            (std::vector<std::string>{"Obrazy (*.png *.jpg)", "Wszystkie pliki (*)"}));
}

// Needs Qt's Polish and German catalogues installed in Qt's translations folder.
TEST(QtFilePicker, QtsOwnDialogTextsFollowTheSessionsLanguage) {
  testing::ensureGuiApplication();
  struct Case {
    const char* language;
    std::string folder;
    bool loaded;
  };
  // The order matters, as each case starts from what the one before left. Polish from a missing
  // folder must leave English, and German must load again after that failure.
  const Case cases[] = {
      {"pl", "", true}, {"de", "", true}, {"en", "", false}, {"fr", "", false}, {"pl", "/nonexistent", false},
      {"de", "", true}};
  // translate returns the source text when no translator knows it, so an unchanged "Save As" means
  // that nothing is loaded.
  const auto saveAs = [] { return QCoreApplication::translate("QFileDialog", "Save As").toStdString(); };
  // Three cases load a translation, but German comes twice, so two different texts are expected.
  std::set<std::string> translated;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.folder);
    EXPECT_EQ(useQtTranslations(c.language, c.folder), c.loaded);
    EXPECT_EQ(saveAs() != "Save As", c.loaded);
    if (c.loaded) translated.insert(saveAs());
  }
  EXPECT_EQ(translated.size(), 2u);  // Polish and German differ
  (void)useQtTranslations("en");
}

TEST(QtFilePicker, ChoosesTheDesktopsOwnDialogsWhereADesktopRuns) {
  struct Case {
    const char* chosen;
    const char* desktop;
    const char* bus;
    std::optional<std::string> theme;
  };
  // Covers each reason for no theme: no bus, no desktop, empty strings in place of null, and a
  // theme the user has already chosen.
  const Case cases[] = {
      {nullptr, "GNOME", "unix:path=/run/user/1000/bus", "xdgdesktopportal"},
      {nullptr, "KDE", "unix:path=/run/user/1000/bus", "xdgdesktopportal"},
      {nullptr, "KDE", nullptr, std::nullopt},
      {nullptr, nullptr, "unix:path=/run/user/1000/bus", std::nullopt},
      {"", "", nullptr, std::nullopt},
      {"qt6ct", "GNOME", "unix:path=/run/user/1000/bus", std::nullopt},
  };
  for (const Case& c : cases) {
    // Null is shown as "-", since a std::string cannot be built from a null pointer.
    SCOPED_TRACE(std::string(c.desktop ? c.desktop : "-") + " / " + (c.chosen ? c.chosen : "-"));
    EXPECT_EQ(nativeDialogPlatformTheme(c.chosen, c.desktop, c.bus), c.theme);
  }
}

TEST(QtFilePicker, ASaveDialogOffersTheFilesOwnType) {
  struct Case {
    SaveFileOptions options;
    std::vector<std::string> lines;
  };
  // The caller's own filter wins over the name's type, the last of several dots counts, and names
  // without a type give no filter at all.
  const Case cases[] = {
      {{.suggestedName = "rysunek.dxf"}, {"DXF (*.dxf)"}},
      {{.suggestedName = "kalendarz.2026.ics"}, {"ICS (*.ics)"}},
      {{.suggestedName = "raport.pdf", .filters = {{"Raport PDF", {"pdf"}}}}, {"Raport PDF (*.pdf)"}},
      {{.suggestedName = "README"}, {}},
      {{.suggestedName = ".profile"}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.suggestedName);
    EXPECT_EQ(toNameFilters(saveDialogFilters(c.options)), c.lines);
  }
}

// Runs Qt's events until `done` holds or 30 s of real time have passed (the folder is listed by a
// background thread, which a loaded machine may start late); whether it held.
bool eventually(const std::function<bool()>& done) {
  QDeadlineTimer deadline(30000);
  // The condition is tested before the deadline, so one that already holds succeeds without
  // running any event.
  while (!done()) {
    if (deadline.hasExpired()) return false;
    // Handles events for up to 10 ms; the short sleep after it leaves the processor to the thread
    // that lists the folder. Kit's loop is not run here.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return true;
}

// The row of `name` in the dialog's file list as it shows it (its columns' texts); empty once the folder
// has not listed it in time.
QStringList listedRow(QFileDialog* dialog, const QString& name) {
  auto* view = dialog->findChild<QTreeView*>("treeView");
  // There is no such view when the desktop's dialog is in use; the empty result then fails the
  // caller's size check.
  if (view == nullptr) return {};
  QStringList columns;
  // The result can be ignored: on a timeout `columns` is still empty, because it is filled only in
  // the round that finds the row.
  eventually([&] {
    const QAbstractItemModel* model = view->model();
    // Asked anew in each round, since the root index changes when the dialog moves to another
    // folder.
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
      if (model->index(row, 0, root).data().toString() != name) continue;
      for (int column = 0; column < model->columnCount(root); ++column)
        columns << model->index(row, column, root).data().toString();
      return true;
    }
    return false;
  });
  return columns;
}

// The save dialog as a user in a Polish or German session meets it: Qt's own texts in that language, the
// file's type as its only filter, the suggested name, and the list's sizes and dates in the session's
// formats whatever the system's locale. TALVARIS_SCREENSHOT_DIR keeps its pictures.
TEST(QtFilePicker, TheSaveDialogSpeaksTheSessionsLanguageAndOffersTheFilesType) {
  testing::ensureGuiApplication();
  struct Case {
    const char* language;
    const char* save;  // the accept button's text, its mnemonic's "&" left out
    const char* size;  // of a 1536-byte file
    const char* date;  // 5 March 2024, 14:07
  };
  // 1536 / 1024 is 1.5, shown with two decimals and the language's decimal sign. Dates are in each
  // locale's short format.
  const Case cases[] = {{"pl", "Zachowaj", "1,50 KiB", "5.03.2024 14:07"},
                        {"de", "Speichern", "1,50 KiB", "05.03.24 14:07"},
                        {"en", "Save", "1.50 KiB", "3/5/24 2:07 PM"}};
  QTemporaryDir folder;
  writeFile(folder.filePath("plan.dxf"), std::string(1536, 'x'));
  {
    QFile plan(folder.filePath("plan.dxf"));
    ASSERT_TRUE(plan.open(QIODevice::ReadWrite));
    // A file's time can only be set while it is open; the enclosing block closes it before the
    // dialog lists it.
    ASSERT_TRUE(
        plan.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // Each language gets its own loop and picker, so no request carries over from the case before.
    ManualEventLoop loop;
    QtFilePicker picker;
    picker.setLanguage([language = std::string(c.language)] { return language; });
    // The dialog is rejected in the end, so these contents are not written anywhere.
    Future<std::optional<std::string>> saved =
        picker.saveFile({.suggestedName = "rysunek.dxf"}, "0\nSECTION");
    QCoreApplication::processEvents();
    QFileDialog* dialog = nullptr;
    // The picker does not hand out its dialog, so it is looked up among the top-level windows.
    // Visibility leaves out dialogs that earlier cases have dismissed.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->nameFilters(), QStringList{"DXF (*.dxf)"});
    ASSERT_FALSE(dialog->selectedFiles().isEmpty());
    EXPECT_TRUE(dialog->selectedFiles().front().endsWith("rysunek.dxf"));
    // It starts where documents are kept, not in the process's working folder.
    EXPECT_EQ(dialog->directory().absolutePath().toStdString(),
              QDir(QString::fromStdString(saveDialogFolder(
                       QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString(),
                       QDir::homePath().toStdString())))
                  .absolutePath()
                  .toStdString());
    // The mnemonic's position may differ between translations, so only the plain text is compared.
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept).remove('&').toStdString(), c.save);
    // Starts a listing in the background, which is why listedRow has to wait for the row.
    dialog->setDirectory(folder.path());
    const QStringList plan = listedRow(dialog, "plan.dxf");
    // Name, size, type and date; an ASSERT, because the indexes used below would otherwise be out
    // of range.
    ASSERT_EQ(plan.size(), 4);
    EXPECT_EQ(plan[1].toStdString(), c.size);
    EXPECT_EQ(plan[3].toStdString(), c.date);
    // Nothing of the list's columns is cut off.
    auto* list = dialog->findChild<QTreeView*>("treeView");
    ASSERT_NE(list, nullptr);
    for (int column : {1, 2, 3}) {
      SCOPED_TRACE(column);
      // The columns are resized only when the folder reports itself loaded, which may come after
      // its row first shows, so the widths are waited for as well. An empty list would pass, but
      // listedRow has already found a row.
      EXPECT_TRUE(eventually([&] {
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row)
          if (list->columnWidth(column) <
              list->sizeHintForIndex(list->model()->index(row, column, root)).width())
            return false;
        return true;
      }));
    }
    dialog->resize(900, 560);
    QCoreApplication::processEvents();
    // Pictures are taken only when the variable is set; the larger size above serves them and no
    // check.
    if (const char* folder = std::getenv("TALVARIS_SCREENSHOT_DIR")) {
      dialog->grab().save(QString::fromUtf8(folder) + "/save-dialog-" + c.language + ".png", "PNG");
    }
    // Answers the request as a user who cancels would: finished carries a result other than
    // Accepted, and the future gets an empty optional.
    dialog->reject();
    QCoreApplication::processEvents();
    loop.runUntilIdle();
    ASSERT_TRUE(saved.isReady());
    EXPECT_EQ(saved.value(), std::nullopt);
  }
  (void)useQtTranslations("en");
}

// "Dokumenty" exists and is used. "Documents" was never created and an empty path names nothing,
// so both fall back to home.
TEST(QtFilePicker, ASaveDialogStartsInTheDocumentsFolderOrElseAtHome) {
  QTemporaryDir home;
  QDir(home.path()).mkdir("Dokumenty");
  const std::string documents = home.filePath("Dokumenty").toStdString();
  EXPECT_EQ(saveDialogFolder(documents, home.path().toStdString()), documents);
  EXPECT_EQ(saveDialogFolder(home.filePath("Documents").toStdString(), home.path().toStdString()),
            home.path().toStdString());  // not there
  EXPECT_EQ(saveDialogFolder("", home.path().toStdString()), home.path().toStdString());
}

TEST(QtFilePicker, ReadsAPickedFileInChunksOnePerTask) {
  ManualEventLoop loop;
  QTemporaryDir dir;
  std::string contents(10000, '\0');
  // The product wraps around in a char and runs through all 256 byte values, zero included, so
  // text handling that stops at a zero byte would show.
  for (std::size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<char>(i * 7);
  writeFile(dir.filePath("faktura.pdf"), contents);

  // 10000 bytes in chunks of 4096 give 4096 + 4096 + 1808.
  PickedFile file = pickedLocalFile(dir.filePath("faktura.pdf").toStdString(), 4096);
  EXPECT_EQ(file.name, "faktura.pdf");
  EXPECT_EQ(file.size, 10000u);
  std::vector<std::size_t> sizes;
  std::string read;
  bool done = false;
  Subscription sub = file.openRead().listen(
      [&](const std::string& chunk) {
        sizes.push_back(chunk.size());
        read += chunk;
      },
      {}, [&] { done = true; });
  // The first read is a posted task, so running microtasks alone must not deliver anything.
  loop.runMicrotasks();
  EXPECT_TRUE(sizes.empty()) << "nothing is read before the loop runs a task";
  loop.runUntilIdle();
  EXPECT_TRUE(done);
  EXPECT_EQ(sizes, (std::vector<std::size_t>{4096, 4096, 1808}));
  EXPECT_EQ(read, contents);

  // Each read starts anew; one cancelled early stops reading.
  std::size_t chunks = 0;
  // The same PickedFile is opened again; its own reader starts at byte 0 and delivers all three
  // chunks.
  Subscription second = file.openRead().listen([&](const std::string&) { ++chunks; });
  loop.runMicrotasks();
  loop.runUntilIdle();
  EXPECT_EQ(chunks, 3u);
  std::size_t cancelledChunks = 0;
  // Declared before it is assigned, because the listener refers to it in order to cancel itself.
  Subscription third;
  third = file.openRead().listen([&](const std::string&) {
    ++cancelledChunks;
    third.cancel();
  });
  loop.runUntilIdle();
  // The cancel sets the reader's stop flag during the first chunk, so the next task returns
  // without reading.
  EXPECT_EQ(cancelledChunks, 1u);
}

// Two moments of failure: a file lost after picking fails its stream, while one missing at picking
// makes pickedLocalFile throw.
TEST(QtFilePicker, FailsTheStreamOfAFileThatWentAway) {
  ManualEventLoop loop;
  QTemporaryDir dir;
  writeFile(dir.filePath("a.csv"), "x;y\n");
  PickedFile file = pickedLocalFile(dir.filePath("a.csv").toStdString());
  // Removed after the checks of pickedLocalFile have passed and before openRead's first task opens
  // it.
  ASSERT_TRUE(QFile::remove(dir.filePath("a.csv")));
  bool failed = false;
  Subscription sub =
      file.openRead().listen([](const std::string&) {}, [&](std::exception_ptr) { failed = true; });
  loop.runUntilIdle();
  EXPECT_TRUE(failed);
  EXPECT_THROW(pickedLocalFile(dir.filePath("missing.csv").toStdString()), StateError);
}

TEST(QtFilePicker, SavesAllOrNothing) {
  QTemporaryDir dir;
  QString path = dir.filePath("raport.pdf");
  writeFileAtomically(path.toStdString(), "first");
  // The second write must replace the existing file, not fail on it or append to it.
  writeFileAtomically(path.toStdString(), "second");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), "second");
  // The parent folder does not exist and is not created, so opening the file fails.
  EXPECT_THROW(writeFileAtomically(dir.filePath("missing/raport.pdf").toStdString(), "x"), StateError);
}

}  // namespace
}  // namespace kit::qt
