// The legal markdown preview: blocks top to bottom, inline spans as words that wrap together.
#include "src/app/legal/legal_markdown_preview.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/app/legal/texts/legal_pages_keyed_texts.h"
#include "src/legal/legal_markdown.h"

namespace talvaris {

using namespace kit::ui;

namespace {

// One word of a span (with its following blank, so words keep their spacing).
WidgetPtr legalWord(const std::string& word, const TextStyle& style, bool link, Color linkColor) {
  WidgetPtr text = make<Text>(word, TextOptions{.style = style});
  // Only links need the extra layout for the underline.
  if (!link) return text;
  // The intrinsic width makes the column as wide as the word, and the stretch gives the line below
  // it that same width. Each word has its own line, so a link can break across rows and stay
  // underlined.
  return make<IntrinsicWidth>(make<Column>(
      WidgetList{std::move(text), make<Container>(ContainerOptions{.color = linkColor, .height = 1})},
      FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch, .mainAxisSize = MainAxisSize::min}));
}

// All spans go into one Wrap, so a row can break between any two words, whichever spans they
// belong to.
WidgetPtr legalSpans(const std::vector<LegalMarkdownSpan>& spans, const TextStyle& base, bool allBold,
                     Color primary) {
  WidgetList words;
  for (const LegalMarkdownSpan& span : spans) {
    TextStyle style = base;
    // The weight is set in both cases, so the weight of `base` has no effect; headings pass
    // `allBold` to make every span bold.
    style.fontWeight = (allBold || span.bold) ? 700 : 400;
    if (span.href) style.color = primary;
    std::size_t start = 0;
    while (start < span.text.size()) {
      std::size_t end = span.text.find(' ', start);
      // A piece ends after its blank: "see the terms" gives "see ", "the " and "terms", and a
      // second blank in a row becomes a piece of its own. The test for npos is needed because npos
      // + 1 is 0, which would send the loop back to the start for ever.
      end = end == std::string::npos ? span.text.size() : end + 1;
      words.push_back(legalWord(span.text.substr(start, end - start), style, span.href.has_value(), primary));
      start = end;
    }
  }
  return make<Wrap>(std::move(words));
}

WidgetPtr legalBlock(const LegalMarkdownBlock& block, const material::ThemeData& theme) {
  const auto& texts = theme.textTheme;
  const Color primary = theme.colorScheme.primary;
  switch (block.type) {
    case LegalMarkdownBlockType::heading: {
      // A heading without a level counts as level 1; levels other than 1 and 2 share the third
      // style.
      const int level = block.level.value_or(1);
      const TextStyle& style = level == 1   ? texts.headlineSmall
                               : level == 2 ? texts.titleLarge
                                            : texts.titleMedium;
      return legalSpans(block.spans, style, true, primary);
    }
    case LegalMarkdownBlockType::paragraph:
      return legalSpans(block.spans, texts.bodyLarge, false, primary);
    case LegalMarkdownBlockType::bullet:
    case LegalMarkdownBlockType::numbered: {
      // The number comes from the block, not from its position, so a list that begins with 3 shows
      // "3."; a missing number counts as 1.
      const std::string marker = block.type == LegalMarkdownBlockType::bullet
                                     ? std::string("•  ")
                                     : std::to_string(block.number.value_or(1)) + ".  ";
      // The text takes the width left beside the marker, so the further rows of a long item stay
      // clear of it.
      return make<Row>(WidgetList{make<Text>(marker, TextOptions{.style = texts.bodyLarge}),
                                  make<Expanded>(legalSpans(block.spans, texts.bodyLarge, false, primary))},
                       FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start});
    }
  }
  return SizedBox::shrink();
}

}  // namespace

namespace {

class LegalMarkdownPreviewState final : public State<LegalMarkdownPreview> {
 public:
  WidgetPtr build(BuildContext& context) override {
    const auto& theme = material::Theme::of(context);
    const std::string& markdown = widget().markdown;
    // The blocks carry their styles with them, so the text alone is not enough for a match.
    // legalBlock reads only the text theme and the primary colour; if it used another theme value,
    // that value would have to be compared here too.
    if (blocks_ && text_ == markdown && textTheme_ == theme.textTheme &&
        primary_ == theme.colorScheme.primary)
      return blocks_;
    const LegalMarkdownDocument document = parseLegalMarkdown(markdown);
    // Text can be present and still give no blocks, as "<p></p>" does. The notice is not kept,
    // because it also depends on the language, so the next build parses again.
    if (document.blocks.empty()) {
      blocks_.reset();
      return make<Text>(std::string(LegalPagesTexts::ofScope(context).text("adminLegalEmptyPreview")),
                        TextOptions{.style = theme.textTheme.bodyMedium});
    }
    WidgetList children;
    for (const LegalMarkdownBlock& block : document.blocks) {
      children.push_back(legalBlock(block, theme));
      children.push_back(SizedBox::ofHeight(8));
    }
    blocks_ = make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start,
                                                            .mainAxisSize = MainAxisSize::min});
    // These three describe `blocks_` and must change together with it, or a later build would
    // return blocks of another text or theme.
    text_ = markdown;
    textTheme_ = theme.textTheme;
    primary_ = theme.colorScheme.primary;
    return blocks_;
  }

 private:
  WidgetPtr blocks_;  // what `text_` built under that theme
  std::string text_;
  material::TextTheme textTheme_{};
  Color primary_{};
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> LegalMarkdownPreview::createState() const {
  return std::make_unique<LegalMarkdownPreviewState>();
}

}  // namespace talvaris
