// End-to-end test harness: a private Xvfb, a program run on it with its
// output captured, and an X client that finds the program's windows, drives
// them with real (XTest) input and reads their pixels back.
//
//   XServer server;                 server.Start(1280, 1024);
//   ProgramRun run;                 run.Start(exe, dir, server.Display());
//   XClient x;                      x.Open(server.Display());
//   XWindow box = x.WaitForMessageBox(title, 10000);   // the start-up question
//   x.AnswerMessageBox(box, XK_Escape);                // No
//   XWindow w = x.WaitForWindow(title, 10000);
//   x.Drag(w, MouseButton::Left, 10, 10, 50, 40);
//   x.MovePointerTo(w, 5, 5); x.Focus(w); x.TapKey(XK_Escape);
//   int code; run.WaitForExit(10000, &code);
//
// Nothing here throws; every operation reports failure as false, 0 or empty.
#pragma once

#include "tests/support/ChildProcess.h"
#include "tests/support/Clock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/XClient.h"
#include "tests/support/XServer.h"
