// The UI core on a 5,000-row by 6-column table of texts: a full build and layout, and the cost of one
// cell's change (a rebuild of its row and a relayout).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/async/manual_event_loop.h"
#include "kit/paint/testing/fixed_text_measurer.h"
#include "kit/ui/build_owner.h"
#include "kit/ui/flex.h"
#include "kit/ui/headless_host.h"
#include "kit/ui/pipeline_owner.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/state.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"

namespace {

using namespace kit::ui;

// Times a table whose 5,000 rows are all mounted at once, 30,000 cells in total, with a headless
// host and a fixed text measurer instead of a window. Each row's state enters itself in the shared
// rowStates vector when it starts, which is how the one-cell benchmark reaches a row without
// searching the tree. A Fixture must exist before the table is mounted, because it sizes that
// vector, and frames are drawn by explicit calls.
constexpr int kRows = 5000;
constexpr int kColumns = 6;

// Text of a cell.
std::string cellText(const char* prefix, std::int64_t a, std::int64_t b = -1) {
  std::string out = prefix + std::to_string(a);
  // The default b of -1 leaves the column out: ("R", 12, 3) gives "R12C3", while ("changed ", 7)
  // gives "changed 7".
  if (b >= 0) out += "C" + std::to_string(b);
  return out;
}

class TableRowState;
// Indexed by row number and not owning: an entry is valid only while the tree that made it lives.
std::vector<TableRowState*> rowStates;

class TableRow final : public StatefulWidget {
 public:
  explicit TableRow(int index) : index(index) {}
  std::unique_ptr<StateBase> createState() const override;
  const int index;
};

class TableRowState final : public State<TableRow> {
 public:
  void setCell(int column, std::string text) {
    setState([&] { cells_[static_cast<std::size_t>(column)] = std::move(text); });
  }

 private:
  void initState() override {
    for (int c = 0; c < kColumns; ++c) cells_.push_back(cellText("R", widget().index, c));
    rowStates[static_cast<std::size_t>(widget().index)] = this;
  }
  WidgetPtr build(BuildContext&) override {
    WidgetList cells;
    for (const auto& text : cells_)
      cells.push_back(make<Expanded>(make<Text>(text, TextOptions{.maxLines = 1, .ellipsis = true})));
    return make<Row>(std::move(cells));
  }
  std::vector<std::string> cells_;
};

std::unique_ptr<StateBase> TableRow::createState() const {
  return std::make_unique<TableRowState>();
}

WidgetPtr table() {
  WidgetList rows;
  rows.reserve(kRows);
  for (int r = 0; r < kRows; ++r) rows.push_back(keyed<TableRow>(Key::number(r), r));
  return make<SingleChildScrollView>(make<Column>(std::move(rows)));
}

// The root is declared last because it is given the addresses of the measurer and the host: it is
// built after them and destroyed before them.
struct Fixture {
  kit::ManualEventLoop loop;
  HeadlessHost host;
  FixedTextMeasurer measurer;
  UiRoot root{loop,
              {.surfaceSize = {1280, 800},
               .textMeasurer = &measurer,
               .host = &host,
               .frameMode = FrameScheduler::Mode::manual}};
  Fixture() { rowStates.assign(kRows, nullptr); }
};

void BM_TableFullBuildAndLayout(benchmark::State& state) {
  // One widget description serves all iterations, so making the 5,000 row widgets is not timed;
  // each fresh root makes its own states from it.
  WidgetPtr widget = table();
  for (auto _ : state) {
    auto f = std::make_unique<Fixture>();
    f->root.setRootWidget(widget);
    f->root.drawFrameNow();
    benchmark::DoNotOptimize(f->root.renderView().size());
    // Tearing the tree down is not part of the figure.
    state.PauseTiming();
    f.reset();
    state.ResumeTiming();
  }
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_TableFullBuildAndLayout)->Unit(benchmark::kMillisecond);

void BM_TableOneCellChange(benchmark::State& state) {
  Fixture f;
  f.root.setRootWidget(table());
  f.root.drawFrameNow();
  // Taken after the first frame, so that the initial build of the whole table is subtracted from
  // the averages below.
  std::uint64_t builds0 = f.root.buildOwner().buildCount();
  std::uint64_t layouts0 = f.root.pipeline().layoutCount();
  std::size_t updates0 = f.host.counts().updated;
  std::int64_t n = 0;
  for (auto _ : state) {
    // Walks over the first 20 rows and all columns: n = 25 changes row 5, column 1 to "changed
    // 25". Since n is in the text, a cell visited again still gets a new value.
    rowStates[static_cast<std::size_t>(n % 20)]->setCell(static_cast<int>(n % kColumns),
                                                         cellText("changed ", n));
    f.root.drawFrameNow();
    ++n;
  }
  state.counters["builds/change"] =
      static_cast<double>(f.root.buildOwner().buildCount() - builds0) / static_cast<double>(n);
  state.counters["layouts/change"] =
      static_cast<double>(f.root.pipeline().layoutCount() - layouts0) / static_cast<double>(n);
  state.counters["hostUpdates/change"] =
      static_cast<double>(f.host.counts().updated - updates0) / static_cast<double>(n);
}
BENCHMARK(BM_TableOneCellChange)->Unit(benchmark::kMicrosecond);

}  // namespace
