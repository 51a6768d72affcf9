// What libdxflib would allocate for a text DXF, checked before it reads one: a count it allocates by (a
// LWPOLYLINE's vertices, a SPLINE's knots, control and fit points, a LEADER's vertices) must fit in the
// bytes that follow it, and no line may be longer than the library reads in one piece.
//
//   if (!dxfCountsFit(bytes)) return refusal("dxf_document.invalid_dxf");
#pragma once

#include <string_view>

namespace talvaris::localbackend {

// False when a count exceeds what the rest of the file can hold (each item needs at least one group of
// four bytes) or a line is too long for the library.
bool dxfCountsFit(std::string_view bytes);

}  // namespace talvaris::localbackend
