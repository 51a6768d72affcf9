// Test values of the DXF-to-document tool: ids, settings and a small drawing.
#pragma once

#include "kit/json/json.h"

namespace talvaris::dxf_to_document::testing {

inline constexpr const char* kSourceId = "3f2a9c1e-8b7d-4e6f-9a0b-1c2d3e4f5a6b";
inline constexpr const char* kRequestId = "0a1b2c3d-0000-4000-8000-00000000000f";

// The editor's starting settings with a unit chosen.
inline kit::Json demoSettings() {
  return kit::Json{
      {"layers", nullptr},          {"unitOverride", nullptr}, {"format", "pdf"},    {"pageSize", "A4"},
      {"orientation", "landscape"}, {"margins", 10},           {"scaleMode", "fit"}, {"scale", 1},
      {"allowPartial", false},      {"locale", "en"}};
}

}  // namespace talvaris::dxf_to_document::testing
