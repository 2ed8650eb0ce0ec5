#pragma once

// SIGTERM, SIGINT and SIGHUP end the program as closing its window does.
// While an instance lives their handlers only note the signal (nothing else is
// safe inside a handler); the program's loop, the message waits and a message
// box look at the note. The crash signals stay the crash guard's.

namespace compat
{

class TerminationSignals
{
public:
    // Installs the handlers; only one instance may live at a time.
    TerminationSignals();
    // Puts back the handlers that were there before and forgets the request.
    ~TerminationSignals();

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The signal that asked the program to end, 0 while none did.
    static int Requested();
};

} // namespace compat
