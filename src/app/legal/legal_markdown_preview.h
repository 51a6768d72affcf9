// LegalMarkdownPreview: a read-only view of a legal document's stored text (src/legal/legal_markdown.h).
// The parse and the blocks built from it are kept while the text and the theme stay the same, so a rebuild
// of an unchanged text costs a comparison. Links are drawn in the primary colour and underlined, and do
// nothing.
//
//   make<LegalMarkdownPreview>(document.contentMarkdown)
#pragma once

#include <string>

#include "kit/ui/state.h"
#include "kit/ui/widget.h"

namespace talvaris {

class LegalMarkdownPreview final : public kit::ui::StatefulWidget {
 public:
  explicit LegalMarkdownPreview(std::string markdown) : markdown(std::move(markdown)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::string markdown;
};

}  // namespace talvaris
