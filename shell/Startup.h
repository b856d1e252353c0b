#pragma once

// The start-up sequence: builds the file-type set, the application object with its menu bar and
// the command bindings, then runs the event loop. An error that escapes it goes to the framework's
// report on standard error, no window is shown and the result is non-zero.
int _Main(int argc, char** argv);

void _EarlyStartup();
void _InitFileTypes();
void _NewAppInstance();
