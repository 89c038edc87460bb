/*
 * Turns names into X atoms with a single round trip to the server, matching results to slots by
 * position.
 */
#include "platform/backend/x11/x11_atoms.h"

#include <vector>

namespace yplat::x11 {

void InternAtoms(Display* display, std::initializer_list<NamedAtom> atoms) {
    std::vector<char*> names;
    for (const NamedAtom& atom : atoms)
        names.push_back(const_cast<char*>(atom.name));
    std::vector<Atom> interned(names.size(), None);
    // False makes the server create a name it does not know yet.
    XInternAtoms(display, names.data(), static_cast<int>(names.size()), False, interned.data());
    size_t i = 0;
    for (const NamedAtom& atom : atoms)
        *atom.slot = interned[i++];
}

} // namespace yplat::x11
