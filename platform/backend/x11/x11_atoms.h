// Interning a group of atoms at once. Included only by the x11_*.cpp files.
#pragma once

#include <X11/Xlib.h>
#undef CursorShape

#include <initializer_list>

namespace yplat::x11 {

struct NamedAtom {
    const char* name;
    Atom* slot;
};

// Interns every name in one request and stores each atom in its slot.
void InternAtoms(Display* display, std::initializer_list<NamedAtom> atoms);

} // namespace yplat::x11
