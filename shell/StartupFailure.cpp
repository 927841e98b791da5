#include "shell/StartupFailure.h"

#include <cstdarg>
#include <cstdio>

namespace {

char Reason[512];
bool HasReason = false;

}  // namespace

void ReportStartupFailure(const char* format, ...)
{
    if (HasReason) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(Reason, sizeof Reason, format, arguments);
    va_end(arguments);
    HasReason = true;
}

const char* StartupFailureReason()
{
    return HasReason ? Reason : nullptr;
}

void ClearStartupFailure()
{
    HasReason = false;
    Reason[0] = '\0';
}
