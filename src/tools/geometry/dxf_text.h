// The structure of a text DXF, checked before a file is sent anywhere: group code and value lines in
// pairs, each code an integer, the sections closed, an ENTITIES section and the closing EOF. A file cut
// short, a binary DXF or another file fails.
//
//   if (!geometry::isCompleteTextDxf(bytes)) refuse("dxf_invalid");
#pragma once

#include <string_view>

namespace talvaris::geometry {

bool isCompleteTextDxf(std::string_view bytes);

}  // namespace talvaris::geometry
