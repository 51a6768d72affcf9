// The pieces of the signed-out frame the public pages share: the two-column sign-in presentation, the
// legal links to the terms and the privacy policy on the web application's host, and their addresses.
//
//   make<LoginPresentation>(card);                       // the panel beside the card from 960 wide
//   make<AuthLegalLinks>(!busy);
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/ui/consumer.h"
#include "kit/ui/material/theme.h"

namespace talvaris {

// The window width from which the sign-in page shows the presentation panel and drops the note under
// its card.
inline constexpr double kLoginIdentityNoteWidth = 1008;

class LoginPresentation final : public kit::ui::StatelessWidget {
 public:
  explicit LoginPresentation(kit::ui::WidgetPtr content, std::optional<std::string> title = std::nullopt)
      : content(std::move(content)), title(std::move(title)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const kit::ui::WidgetPtr content;
  const std::optional<std::string> title;
};

// "Przed kontynuowaniem przeczytaj:" with "Regulamin" and "Polityka prywatności"; both open in a new
// browser window.
class AuthLegalLinks final : public kit::ui::ConsumerWidget {
 public:
  explicit AuthLegalLinks(bool enabled = true) : enabled(enabled) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const bool enabled;
};

// https on `webAppHost` with `path` and `lang` ("pl", "en" or "de", else "en"); none without a host.
std::optional<std::string> authLegalDocumentAddress(const std::string& webAppHost, std::string_view path,
                                                    std::string_view language);

// The style of the small text links of the signed-out pages (legal documents).
kit::ui::material::ButtonStyle compactAuthLinkStyle(const kit::ui::material::ThemeData& theme,
                                                    double horizontalPadding = 6);

// The sign-in page's own texts ("welcome", "email", "account", "headline", "intro", "identity").
std::string loginCopy(kit::ui::BuildContext& context, std::string_view key);

}  // namespace talvaris
