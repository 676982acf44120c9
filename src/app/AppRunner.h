#pragma once

#include <exception>

class TApplication;

// Runs the program: the application object, the main window, the event loop.
class TAppRunner
{
public:
    // Returns when the main window has been closed; throws when start-up fails.
    void Run(int &argc, char **argv);
};

// Everything the program sets on its application object before it creates the
// window: desktop entry, look, icon, title. Tests that run the window in an
// application of their own call it too.
void PrepareApplication(TApplication &application);

// The last resort for an exception that ended start-up: an "Application Error"
// box and the same report on standard error. Returns the exit code, 1.
int ReportStartupFailure(std::exception_ptr failure, int &argc, char **argv);
