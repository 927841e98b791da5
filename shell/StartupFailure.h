// The one line a program prints when it cannot start. A scene whose Init
// fails names the reason here; the shell prints it with the program's name.
#pragma once

// Records why start-up failed, printf-style. The first reason given is kept,
// since later ones are usually consequences of it.
void ReportStartupFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Records that start-up failed because no OpenGL context was current: the
// display's lack, not the scene's. The shell's line then says so in the
// words every program uses, with the platform's reason when it gave one.
void ReportNoOpenGl();
inline constexpr const char* kNoOpenGlContext = "no OpenGL context is current";

// The recorded reason, or null when none was given.
const char* StartupFailureReason();

// True when the recorded reason is the display's (ReportNoOpenGl), not the scene's.
bool StartupFailureIsTheDisplays();

// Forgets the recorded reason (tests run several start-ups in one process).
void ClearStartupFailure();
