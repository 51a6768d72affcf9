// LegalMarkdownPreview: a read-only view of a legal document's stored text (src/legal/legal_markdown.h),
// re-parsed on every build. Links are drawn in the primary colour and underlined, and do nothing.
//
//   make<LegalMarkdownPreview>(document.contentMarkdown)
#pragma once

#include <string>

#include "kit/ui/widget.h"

namespace talvaris {

class LegalMarkdownPreview final : public kit::ui::StatelessWidget {
 public:
  explicit LegalMarkdownPreview(std::string markdown) : markdown(std::move(markdown)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::string markdown;
};

}  // namespace talvaris
