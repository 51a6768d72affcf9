// The customers table inside a material app: one frame built, laid out and painted with 100 and with
// 10,000 customers. The rows are a lazy list, so both figures cost about the rows on screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/async/manual_event_loop.h"
#include "kit/paint/testing/fixed_text_measurer.h"
#include "kit/ui/build_owner.h"
#include "kit/ui/headless_host.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "kit/ui/pipeline_owner.h"
#include "kit/ui/ui_root.h"
#include "src/features/customers/customer_table.h"

namespace {

using namespace kit::ui;
namespace material = kit::ui::material;

std::vector<talvaris::Customer> customers(int count) {
  std::vector<talvaris::Customer> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    talvaris::Customer c;
    c.id = "customer-" + std::to_string(i);
    c.serviceCompanyId = "org-1";
    c.name = (i % 2 == 0 ? "Mleczarnia " : "Piekarnia ") + std::to_string(i);
    if (i % 3 != 0) c.nip = std::to_string(8340000000LL + i);
    if (i % 4 != 0) c.phone = "+48 46 830 " + std::to_string(1000 + i % 9000);
    c.email = "biuro" + std::to_string(i) + "@example.pl";
    out.push_back(std::move(c));
  }
  return out;
}

WidgetPtr app(std::vector<talvaris::Customer> rows) {
  // The table widget itself (taking the list and keying its content) is made here.
  talvaris::CustomerTableActions actions{.openCard = [](const talvaris::Customer&) {},
                                         .edit = [](const talvaris::Customer&) {},
                                         .archive = [](const talvaris::Customer&) {}};
  WidgetPtr table = make<talvaris::CustomerTable>(std::move(rows), false, std::move(actions));
  return make<LocaleScope>(
      "pl",
      make<material::MaterialApp>(material::MaterialAppOptions{.home = [table](BuildContext&) -> WidgetPtr {
        return make<material::Scaffold>(material::ScaffoldOptions{.body = table});
      }}));
}

struct Fixture {
  kit::ManualEventLoop loop;
  HeadlessHost host;
  FixedTextMeasurer measurer;
  UiRoot root{loop,
              {.surfaceSize = {1400, 900},
               .textMeasurer = &measurer,
               .host = &host,
               .frameMode = FrameScheduler::Mode::manual}};
};

void BM_CustomersTableFirstFrame(benchmark::State& state) {
  const WidgetPtr widget = app(customers(static_cast<int>(state.range(0))));
  std::uint64_t builds = 0;
  for (auto _ : state) {
    auto f = std::make_unique<Fixture>();
    f->root.setRootWidget(widget);
    f->root.drawFrameNow();
    benchmark::DoNotOptimize(f->root.renderView().size());
    builds = f->root.buildOwner().buildCount();
    // Tearing the tree down is not part of the figure.
    state.PauseTiming();
    f.reset();
    state.ResumeTiming();
  }
  state.counters["customers"] = static_cast<double>(state.range(0));
  state.counters["builds"] = static_cast<double>(builds);
}
BENCHMARK(BM_CustomersTableFirstFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// The page's share on top: copying the filtered list into a new table widget and keying its content,
// which is linear in the customers.
void BM_CustomersTableWidget(benchmark::State& state) {
  const std::vector<talvaris::Customer> rows = customers(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(app(rows));
  state.counters["customers"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CustomersTableWidget)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
