// A desktop window has nothing beside it to show the overlay's text in: the
// picture is the only place it is shown.
#include "platform/PageText.h"

void ShowPageText(const char* const* /*lines*/, int /*count*/, bool /*shown*/) {}
