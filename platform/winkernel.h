// The kernel services of the layer: errors, files, time and kernel objects.
#pragma once

#include "platform/winerror.h"
#include "platform/winfile.h"
#include "platform/winobject.h"
#include "platform/winprocess.h"
#include "platform/wintime.h"
