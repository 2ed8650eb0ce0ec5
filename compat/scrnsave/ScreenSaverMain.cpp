// The saver program's entry point.

#include <string>
#include <vector>

#include "compat/scrnsave/ScreenSaverRun.h"

int main(int argc, char** argv)
{
    // Drops the program's name; an argc of 0 gives an empty list.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return compat::RunScreenSaver(arguments);
}
