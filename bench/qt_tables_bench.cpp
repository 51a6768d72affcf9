// The devices, customers and inventory tables in the application's window on the Qt host against Qt's own
// QTableView over a QAbstractTableModel of the same rows and columns in the same fonts, in a window of the
// same size, on the offscreen platform, in the same run: the first frame (built, laid out, committed and
// painted) and one wheel step to its painted frame (the window idle for a frame's interval before each),
// with 100 and with 10,000 rows. Goals: at most 1.3x the anchor's first frame, 1.5x its wheel step, and
// flat from 100 to 10,000 rows.
//
//   taskset -c 5 build/release/bench/bench_qt_tables --benchmark_repetitions=5 \
//     --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/customer_rows.h"
#include "bench/device_rows.h"
#include "kit/intl/number_format.h"
#include "kit/qt/qt_fonts.h"
#include "kit/qt/qt_host_application.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/ui_root.h"
#include "src/modules/inventory/logic/inventory_category_controller.h"
#include "src/modules/inventory/logic/inventory_controller.h"
#include "src/modules/inventory/logic/supplier_controller.h"
#include "src/modules/inventory/testing/inventory_fake_stores.h"
#include "src/modules/inventory/ui/parts_page.h"

namespace {

using namespace kit::ui;
namespace inventory = talvaris::inventory;

constexpr int kWidth = 1400, kHeight = 900;
// Where the wheel turns: over the table's rows in both windows.
const QPointF kWheelAt(700, 500);

QApplication& application() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_qt_tables";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

// What one table shows: the kit page and the same cells for the anchor.
struct Table {
  std::vector<kit::Override> overrides;
  // Before the first frame: the page's data loaded, kept by the listeners returned.
  std::function<std::vector<std::unique_ptr<kit::ProviderSubscriptionBase>>(kit::ProviderContainer&)> load;
  WidgetPtr page;
  std::vector<QString> headings;
  std::vector<int> widths;
  int rowHeight = 52, headingHeight = 48, rows = 0;
  std::function<QString(int row, int column)> cell;
};

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

Table devicesTable(int count) {
  std::vector<talvaris::devices::Device> rows = talvaris::bench::demoDevices(count);
  Table t;
  t.page = talvaris::bench::devicesTableApp(rows);
  t.headings = {"Manufacturer", "Model", "Serial number", "Customer", "Location", "Status", "Actions"};
  t.widths = {170, 170, 150, 210, 180, 130, 110};
  t.rows = count;
  t.cell = [rows = std::move(rows)](int r, int c) -> QString {
    const talvaris::devices::Device& d = rows[static_cast<std::size_t>(r)];
    switch (c) {
      case 0:
        return q(d.manufacturer);
      case 1:
        return q(d.model);
      case 2:
        return q(d.serialNumber);
      case 3:
        return d.customerId ? q(d.customerId->value()) : QString("Company device");
      case 4:
        return d.locationId ? q(d.locationId->value()) : QString("-");
      case 5:
        return QString("status %1").arg(static_cast<int>(d.status));
      default:
        return "edit archive";
    }
  };
  return t;
}

Table customersTable(int count) {
  std::vector<talvaris::customers::Customer> rows = talvaris::bench::demoCustomers(count);
  Table t;
  t.page = talvaris::bench::customersTableApp(rows);
  t.headings = {"Name", "Tax number", "Phone", "E-mail", "Actions"};
  t.widths = {260, 150, 170, 240, 150};
  t.rows = count;
  t.cell = [rows = std::move(rows)](int r, int c) -> QString {
    const talvaris::customers::Customer& x = rows[static_cast<std::size_t>(r)];
    const auto orDash = [](const std::optional<std::string>& v) { return v ? q(*v) : QString("-"); };
    switch (c) {
      case 0:
        return q(x.name);
      case 1:
        return orDash(x.nip);
      case 2:
        return orDash(x.phone);
      case 3:
        return orDash(x.email);
      default:
        return "card edit archive";
    }
  };
  return t;
}

Table inventoryTable(int count) {
  auto data = inventory::testing::inventoryDemoData(count);
  Table t;
  t.overrides = inventory::testing::inventoryFakeOverrides(data);
  t.load = [count](kit::ProviderContainer& container) {
    std::vector<std::unique_ptr<kit::ProviderSubscriptionBase>> kept;
    const auto keep = [&](const auto& provider) {
      using Subscription = decltype(container.listen(provider, [] {}));
      kept.push_back(std::make_unique<Subscription>(container.listen(provider, [] {})));
    };
    keep(inventory::inventoryControllerProvider);
    keep(inventory::inventoryCategoryControllerProvider);
    keep(inventory::supplierControllerProvider);
    QElapsedTimer waited;
    waited.start();
    while (static_cast<int>(container.read(inventory::inventoryControllerProvider).items().size()) < count &&
           waited.elapsed() < 30000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return kept;
  };
  t.page = talvaris::bench::inPolishMaterialApp(make<inventory::PartsInventoryPage>());
  t.headings = {"Name",  "SKU",     "Manufacturer", "Category", "Supplier",
                "Stock", "Minimum", "Price",        "Location", "Actions"};
  t.widths = {200, 110, 120, 120, 130, 80, 90, 120, 100, 110};
  t.rows = count;
  std::map<std::string, std::string> categories, suppliers;
  for (const auto& c : data->categories) categories[c.id.value()] = c.name;
  for (const auto& s : data->suppliers) suppliers[s.id.value()] = s.name;
  t.cell = [data, categories, suppliers](int r, int c) -> QString {
    const inventory::Part& p = data->parts[static_cast<std::size_t>(r)];
    switch (c) {
      case 0:
        return q(p.name);
      case 1:
        return q(p.sku);
      case 2:
        return q(p.manufacturer);
      case 3:
        return q(inventory::partCategoryText(p, categories));
      case 4:
        return q(inventory::partSupplierText(p, suppliers));
      case 5:
        return q(kit::intl::formatInteger(p.currentStock, "pl"));
      case 6:
        return q(kit::intl::formatInteger(p.minimumStock, "pl"));
      case 7:
        return q(p.sellingPrice.toString());
      case 8:
        return q(p.storageLocation.value_or("-"));
      default:
        return "edit delete";
    }
  };
  return t;
}

using TableOf = Table (*)(int);

class CellsModel final : public QAbstractTableModel {
 public:
  explicit CellsModel(const Table& table) : table_(table) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : table_.rows; }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(table_.headings.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return table_.cell(index.row(), index.column());
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return table_.headings[static_cast<std::size_t>(section)];
  }

 private:
  const Table& table_;
};

// Runs the loop until the next paint of a widget of `window` has been delivered (the repaint it belongs to
// done), as the host application notices its painted frames; the time from `trigger` to then.
std::chrono::duration<double> untilPainted(QWidget& window, const std::function<void()>& trigger) {
  class Watcher final : public QObject {
   public:
    explicit Watcher(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
    ~Watcher() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (!seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
          static_cast<QWidget*>(watched)->window() == &window_) {
        seen = true;
        QTimer::singleShot(0, &window_, [this] { done = true; });
      }
      return false;
    }
    bool seen = false, done = false;

   private:
    QWidget& window_;
  };
  Watcher watcher(window);
  const auto start = std::chrono::steady_clock::now();
  trigger();
  QElapsedTimer waited;
  waited.start();
  while (!watcher.done && waited.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return std::chrono::steady_clock::now() - start;
}

// Runs the loop until `window` has been idle for a frame's interval (no paint of it, and no frame of its tree
// due), so that the next frame does not wait for its turn: a frame that a step leaves behind (the hover of
// the row that scrolled under the pointer) is drawn before the next step starts.
void settle(QWidget& window, const std::function<bool()>& frameDue = {}) {
  class Watcher final : public QObject {
   public:
    explicit Watcher(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
    ~Watcher() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint && watched->isWidgetType() &&
          static_cast<QWidget*>(watched)->window() == &window_)
        painted = true;
      return false;
    }
    bool painted = false;

   private:
    QWidget& window_;
  };
  Watcher watcher(window);
  QElapsedTimer idle, waited;
  idle.start();
  waited.start();
  while (waited.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (watcher.painted || (frameDue && frameDue())) {
      watcher.painted = false;
      idle.restart();
    } else if (idle.elapsed() >= 20) {
      break;
    }
  }
}

void wheel(QWidget& target, int notches) {
  QWheelEvent event(kWheelAt, target.mapToGlobal(kWheelAt), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&target, &event);
}

struct KitWindow {
  explicit KitWindow(Table& table) {
    static int argc = 1;
    static char name[] = "bench_qt_tables";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<kit::qt::QtHostApplication>(
        argc, argv,
        kit::qt::HostWindowOptions{.logicalSize = {kWidth, kHeight}, .overrides = table.overrides});
    if (table.load) loaded = table.load(app->container());
  }
  std::unique_ptr<kit::qt::QtHostApplication> app;
  std::vector<std::unique_ptr<kit::ProviderSubscriptionBase>> loaded;
};

struct AnchorWindow {
  explicit AnchorWindow(const Table& table) : model(table), view(&window) {
    window.resize(kWidth, kHeight);
    // The kit table's fonts (its theme's body and title styles, the application's family): both windows
    // shape and draw the same texts in the same faces.
    const kit::ui::material::ThemeData theme = kit::ui::material::ThemeData::light();
    view.setFont(kit::qt::toQFont(theme.textTheme.bodyMedium));
    view.horizontalHeader()->setFont(kit::qt::toQFont(theme.textTheme.titleSmall));
    view.setModel(&model);
    view.setGeometry(0, 0, kWidth, kHeight);
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(table.rowHeight);
    view.horizontalHeader()->setFixedHeight(table.headingHeight);
    for (std::size_t i = 0; i < table.widths.size(); ++i)
      view.setColumnWidth(static_cast<int>(i), table.widths[i]);
  }
  QWidget window;
  CellsModel model;
  QTableView view;
};

void KitFirstFrame(benchmark::State& state, TableOf of) {
  application();
  Table table = of(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    KitWindow kit(table);
    kit.app->setRootWidget(table.page);
    state.SetIterationTime(untilPainted(kit.app->window(), [&] { kit.app->show(); }).count());
  }
  state.counters["rows"] = static_cast<double>(state.range(0));
}

void AnchorFirstFrame(benchmark::State& state, TableOf of) {
  application();
  Table table = of(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The window exists before, as the host application's does.
    auto window = std::make_unique<QWidget>();
    window->resize(kWidth, kHeight);
    std::unique_ptr<AnchorWindow> anchor;
    state.SetIterationTime(untilPainted(*window, [&] {
                             anchor = std::make_unique<AnchorWindow>(table);
                             anchor->window.setParent(window.get());
                             anchor->window.show();
                             window->show();
                           }).count());
    anchor.reset();
  }
  state.counters["rows"] = static_cast<double>(state.range(0));
}

// Down and back up by one notch in turn, so that every step scrolls.
void KitWheelStep(benchmark::State& state, TableOf of) {
  application();
  Table table = of(static_cast<int>(state.range(0)));
  KitWindow kit(table);
  kit.app->setRootWidget(table.page);
  untilPainted(kit.app->window(), [&] { kit.app->show(); });
  const auto frameDue = [&] { return kit.app->root().scheduler().hasScheduledFrame(); };
  int notches = 1;
  for (auto _ : state) {
    settle(kit.app->window(), frameDue);
    state.SetIterationTime(
        untilPainted(kit.app->window(), [&] { wheel(kit.app->surface(), notches); }).count());
    notches = -notches;
  }
  state.counters["rows"] = static_cast<double>(state.range(0));
}

void AnchorWheelStep(benchmark::State& state, TableOf of) {
  application();
  Table table = of(static_cast<int>(state.range(0)));
  AnchorWindow anchor(table);
  untilPainted(anchor.window, [&] { anchor.window.show(); });
  int notches = 1;
  for (auto _ : state) {
    settle(anchor.window);
    state.SetIterationTime(
        untilPainted(anchor.window, [&] { wheel(*anchor.view.viewport(), notches); }).count());
    notches = -notches;
  }
  state.counters["rows"] = static_cast<double>(state.range(0));
}

#define TABLE_BENCHMARKS(fn)                       \
  BENCHMARK_CAPTURE(fn, devices, devicesTable)     \
      ->Arg(100)                                   \
      ->Arg(10000)                                 \
      ->UseManualTime()                            \
      ->Unit(benchmark::kMillisecond);             \
  BENCHMARK_CAPTURE(fn, customers, customersTable) \
      ->Arg(100)                                   \
      ->Arg(10000)                                 \
      ->UseManualTime()                            \
      ->Unit(benchmark::kMillisecond);             \
  BENCHMARK_CAPTURE(fn, inventory, inventoryTable) \
      ->Arg(100)                                   \
      ->Arg(10000)                                 \
      ->UseManualTime()                            \
      ->Unit(benchmark::kMillisecond)

TABLE_BENCHMARKS(KitFirstFrame);
TABLE_BENCHMARKS(AnchorFirstFrame);
TABLE_BENCHMARKS(KitWheelStep);
TABLE_BENCHMARKS(AnchorWheelStep);

}  // namespace
