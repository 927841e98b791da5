/*
 * Holds one failure text in a static buffer, with flags for whether it is set and whether the
 * display caused it.
 */
#include "shell/StartupFailure.h"

#include <cstdarg>
#include <cstdio>

namespace {

char Reason[512];
bool HasReason = false;
bool DisplaysReason = false;

}  // namespace

void ReportStartupFailure(const char* format, ...)
{
    if (HasReason) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut to 511 characters.
    std::vsnprintf(Reason, sizeof Reason, format, arguments);
    va_end(arguments);
    HasReason = true;
}

void ReportNoOpenGl()
{
    // Without this check, a late call would blame the display for an earlier reason.
    if (HasReason) {
        return;
    }
    ReportStartupFailure("%s", kNoOpenGlContext);
    DisplaysReason = true;
}

const char* StartupFailureReason()
{
    return HasReason ? Reason : nullptr;
}

bool StartupFailureIsTheDisplays()
{
    return HasReason && DisplaysReason;
}

void ClearStartupFailure()
{
    HasReason = false;
    DisplaysReason = false;
    Reason[0] = '\0';
}
