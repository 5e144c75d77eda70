#pragma once
// The program's start-up on the application that main() made: the main form,
// the forms that live for the whole run, the OEM look, the start-up time and
// the message loop.

// Returns the message loop's result, or the status given to
// TerminateApplication when start-up asked to end (the loop then never runs).
int WinMain();

// Ends the application with status: before the message loop starts, WinMain
// returns it without running the loop; inside the loop, the loop ends.
void TerminateApplication(int status);
bool ApplicationTerminated();
