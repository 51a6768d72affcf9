/*
 * Builds the tools theme by copying the base theme and overwriting its palette and component
 * styles. The base's brightness picks one of two sets of colours, and the bars, cards, fields,
 * buttons and chips then draw on the same few local values, so that a palette change reaches them
 * together. Whatever is not assigned here keeps the base's setting.
 */
#include "src/tools/platform/catalogue/tools_theme.h"

namespace talvaris {

namespace material = kit::ui::material;

material::ThemeData personalToolsWebTheme(const material::ThemeData& base) {
  const kit::ui::Brightness brightness = base.colorScheme.brightness;
  const bool dark = brightness == kit::ui::Brightness::dark;
  const kit::ui::Color primary{dark ? 0xFF73C6FFu : 0xFF176DBBu};
  const kit::ui::Color surface{dark ? 0xFF0C294Bu : 0xFFFFFFFFu};
  const kit::ui::Color onSurface{dark ? 0xFFEDF6FFu : 0xFF071B35u};
  const kit::ui::Color outlineVariant{dark ? 0xFF28496Cu : 0xFFD7E5F2u};
  const kit::ui::Color page{dark ? 0xFF071B35u : 0xFFF4F8FCu};
  const kit::ui::Color fieldFill{dark ? 0xFF071B35u : 0xFFF7FAFFu};

  material::ThemeData theme = base;
  // The seed fills the whole scheme for this brightness, so roles not set below, such as the
  // surfaceContainerHighest used for disabled chips, come from the seed and not from the base. The
  // four overrides must follow this call, as it creates the scheme they change.
  material::ColorScheme scheme = material::ColorScheme::fromSeed(kit::ui::Color{0xFF2589E8}, brightness);
  scheme.primary = primary;
  scheme.surface = surface;
  scheme.onSurface = onSurface;
  scheme.outlineVariant = outlineVariant;
  theme.colorScheme = scheme;
  // The theme and its scheme each carry a brightness; both are set from the same value so that
  // they agree.
  theme.brightness = brightness;
  theme.scaffoldBackgroundColor = page;

  theme.appBarTheme.backgroundColor = surface;
  theme.appBarTheme.foregroundColor = onSurface;
  theme.appBarTheme.elevation = 0;
  theme.appBarTheme.centerTitle = false;

  theme.cardTheme.color = surface;
  theme.cardTheme.elevation = 0;
  theme.cardTheme.borderRadius = kit::ui::BorderRadius::circular(16);
  theme.cardTheme.side = kit::ui::BorderSide{.color = outlineVariant, .width = 1};

  auto& input = theme.inputDecorationTheme;
  input.filled = true;
  input.fillColor = fieldFill;
  input.borderRadius = kit::ui::BorderRadius::circular(12);
  input.enabledBorder = kit::ui::BorderSide{.color = outlineVariant, .width = 1};
  input.disabledBorder = kit::ui::BorderSide{.color = outlineVariant, .width = 1};
  // Focus shows twice, in the primary colour and in a width of 2 instead of 1.
  input.focusedBorder = kit::ui::BorderSide{.color = primary, .width = 2};
  input.contentPadding = kit::ui::EdgeInsets::symmetric(14, 15);

  // Filled and outlined buttons share shape and minimum size. Text buttons, set below, get the
  // size but keep the base's radius.
  for (material::ButtonStyle* style : {&theme.filledButtonTheme, &theme.outlinedButtonTheme}) {
    style->borderRadius = kit::ui::BorderRadius::circular(10);
    style->minimumSize = {44, 44};
  }
  theme.outlinedButtonTheme.side = kit::ui::BorderSide{.color = outlineVariant, .width = 1};
  theme.textButtonTheme.minimumSize = {44, 44};
  theme.textButtonTheme.padding = kit::ui::EdgeInsets::symmetric(14, 10);

  auto& chip = theme.chipTheme;
  chip.backgroundColor = surface;
  // The selected fill and its white label are the same in both brightnesses; the other chip
  // colours follow the palette.
  chip.selectedColor = kit::ui::Color{0xFF1263BC};
  chip.disabledColor = scheme.surfaceContainerHighest;
  chip.labelColor = onSurface;
  chip.selectedLabelColor = kit::ui::Color::white();
  chip.disabledLabelColor = onSurface.withAlpha(0x73);  // 45 %
  chip.labelWeight = 400;
  chip.selectedLabelWeight = 600;
  chip.borderRadius = 10;
  chip.side = kit::ui::BorderSide{.color = outlineVariant, .width = 1};

  theme.expansionTileTheme.expandedBottomBorder = kit::ui::BorderSide{.color = outlineVariant, .width = 1};
  theme.dividerTheme.color = outlineVariant;
  return theme;
}

}  // namespace talvaris
