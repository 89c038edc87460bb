// Font faces for GDI+ text, resolved by family name and style.
#pragma once

#include <cairo.h>

#include <string>

namespace yplat::gdip {

// A Cairo face for the family, found as GDI finds faces (never null). The face is cached
// for the life of the process and must not be destroyed by the caller.
cairo_font_face_t* ResolveFace(const std::string& family, bool bold, bool italic);

} // namespace yplat::gdip
