/*
 * Takes the first source that applies: the caller's text, the setting of an enclosing provider
 * scope, then an empty string.
 */
#include "src/tools/platform/sdk/view/tool_public_site.h"

#include "kit/ui/consumer.h"
#include "src/core/app_settings_providers.h"

namespace talvaris {

std::string toolPublicSiteUrl(kit::ui::BuildContext& context, std::string_view own) {
  // Copied, so the result does not depend on the view's buffer.
  if (!own.empty()) return std::string(own);
  if (const auto* scope = context.getInheritedWidgetOfExactType<kit::ui::UncontrolledProviderScope>())
    return scope->container->read(publicSiteUrlProvider);
  return {};
}

}  // namespace talvaris
