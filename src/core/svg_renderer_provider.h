// The platform's SVG renderer for previews of documents that come back from a tool, bound by the
// composition root where the platform draws SVG (kit/qt/svg); unbound, a preview shows its placeholder.
//
//   std::shared_ptr<kit::media::SvgRenderer> svg = ref.read(talvaris::appSvgRendererProvider);
#pragma once
#include <memory>

#include "kit/state/provider.h"

namespace kit::media {
class SvgRenderer;
}

namespace talvaris {

inline const auto appSvgRendererProvider = kit::portProvider<kit::media::SvgRenderer>("SvgRenderer");

}  // namespace talvaris
