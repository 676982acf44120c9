#pragma once

#include <exception>

// Runs the program: the application object, the main window, the event loop.
class TAppRunner
{
public:
    // Returns when the main window has been closed; throws when start-up fails.
    void Run(int &argc, char **argv);
};

// The last resort for an exception that ended start-up: an "Application Error"
// box and the same report on standard error. Returns the exit code, 1.
int ReportStartupFailure(std::exception_ptr failure, int &argc, char **argv);
