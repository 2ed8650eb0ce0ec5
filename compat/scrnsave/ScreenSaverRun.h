#pragma once

// Our side of the screen-saver library: the testable body of its entry point
// and the end of the process, which tests replace.

#include <functional>
#include <string>
#include <vector>

#include "compat/scrnsave/SaverCommandLine.h"
#include "compat/win32/Win32Types.h"

namespace compat
{

struct SaverHooks
{
    // Ends the process with the code; empty: std::exit.
    std::function<void(int code)> endProcess;
};

// Runs the saver for the command line (the arguments after the program's
// name) and answers the exit status: the message loop's result, 0 for the
// configuration request, 1 for a command line not understood or a saver
// window that could not be made.
int RunScreenSaver(const std::vector<std::string>& arguments, const SaverHooks& hooks = {});

// Ends the process at once (static destructors run) through the hook of the
// running saver, else std::exit.
void EndProcess(int code);
// The hook for a saver window a test makes itself; empty: std::exit.
void SetEndProcessHook(std::function<void(int code)> endProcess);

// The saver window of the running saver, or null.
HWND CurrentSaverWindow();

// What RunScreenSaver does for the window it makes: DefScreenSaverProc then
// applies the mode's rules to window. Tests of those rules call it directly;
// a null window forgets the session.
void AttachSaverWindow(SaverMode mode, HWND window);

} // namespace compat
