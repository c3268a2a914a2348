// A round trip to the X server over Xlib, on the application's display, as
// the engine's drawing makes them.
#pragma once

void SyncWithDisplay();
