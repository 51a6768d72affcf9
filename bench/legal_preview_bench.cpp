// The legal document preview of a 512 KiB text: its first parse (the reference) against a rebuild of the
// preview with the same text in a laid-out page, in the same run. The preview keeps its parse and blocks
// while the text stays, so the rebuild should cost under 5% of the parse.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/table_frame.h"
#include "kit/ui/scroll_view.h"
#include "src/app/legal/legal_markdown_preview.h"
#include "src/legal/legal_markdown.h"

namespace {

// Headings, paragraphs with bold runs and links, bullets and numbered items, up to 512 KiB.
const std::string& legalText() {
  static const std::string text = [] {
    std::string out;
    for (int section = 1; out.size() < 512 * 1024; ++section) {
      out += "## " + std::to_string(section) + ". Postanowienia szczegółowe\n\n";
      out +=
          "Operator świadczy usługi **drogą elektroniczną** zgodnie z [regulaminem](/regulamin) i "
          "przepisami prawa. Użytkownik może w każdej chwili zażądać usunięcia danych.\n\n";
      out += "- prawo dostępu do danych\n- prawo do sprostowania\n- prawo do przenoszenia danych\n";
      out += "1. Reklamacje rozpatrujemy w terminie 14 dni.\n2. Odpowiedź wysyłamy pocztą elektroniczną.\n\n";
    }
    out.resize(512 * 1024);
    return out;
  }();
  return text;
}

kit::ui::WidgetPtr page() {
  return talvaris::bench::inPolishMaterialApp(kit::ui::make<kit::ui::SingleChildScrollView>(
      kit::ui::make<talvaris::LegalMarkdownPreview>(legalText())));
}

void BM_LegalMarkdownFirstParse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(talvaris::parseLegalMarkdown(legalText()).blocks.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * legalText().size()));
}
BENCHMARK(BM_LegalMarkdownFirstParse)->Unit(benchmark::kMillisecond);

// A new page widget with the same text each frame: everything above the preview builds again.
void BM_LegalPreviewRebuildUnchanged(benchmark::State& state) {
  talvaris::bench::HeadlessFrame frame;
  frame.root.setRootWidget(page());
  frame.root.drawFrameNow();
  for (auto _ : state) {
    frame.root.setRootWidget(page());
    frame.root.drawFrameNow();
    benchmark::DoNotOptimize(frame.root.renderView().size());
  }
}
BENCHMARK(BM_LegalPreviewRebuildUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace
