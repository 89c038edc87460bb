// The walk count of the lists' index lookups, for tests that bound the walks an
// operation takes.
#pragma once

#include <cstdint>

// The nodes YListClass::NodeAt has stepped over on this thread, over every list.
std::uint64_t YList_WalkSteps();
