// The one line a program prints when it cannot start. A scene whose Init
// fails names the reason here; the shell prints it with the program's name.
#pragma once

// Records why start-up failed, printf-style. The first reason given is kept,
// since later ones are usually consequences of it.
void ReportStartupFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The recorded reason, or null when none was given.
const char* StartupFailureReason();

// Forgets the recorded reason (tests run several start-ups in one process).
void ClearStartupFailure();
