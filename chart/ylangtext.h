// Texts of the user interface in its language: the foundation layer's, which
// every layer shares.
#pragma once

#include "foundation/ylangtext.h"
