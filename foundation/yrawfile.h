// Path services the instance lock and the pack container use: existence,
// deletion and the reservation of a temporary file.
#pragma once

#include "foundation/ystr.h"

bool YRawFile_Exists(const YStr& path);
bool YRawFile_Delete(const YStr& path);
// Reserves a new empty file in the temporary folder; name is empty on failure.
bool YRawFile_CreateTemp(YStr& name);
