// The executable's resources, which the program hands to the window layer
// with AfxSetResources before the window system starts.
#pragma once

#include "win/resources.h"

const ModuleResources& KorvoResources();
