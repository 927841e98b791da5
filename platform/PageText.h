// The text a scene shows over its picture (its overlay's lines), given to
// the platform as text too: a browser's page shows it beside the window,
// where it can be read at any size and by a screen reader. Other systems
// have nowhere beside the window to put it and ignore it. Scene code calls
// it through the overlay, and it makes no OpenGL call.
#pragma once

// The lines as they now stand, top first, empty ones included; shown says
// whether the picture shows them at the moment.
void ShowPageText(const char* const* lines, int count, bool shown);
