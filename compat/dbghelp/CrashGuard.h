#pragma once

// The crash guard: what structured exception handling and the debug-help
// library give the loader on Windows. While installed, SIGSEGV, SIGBUS,
// SIGILL, SIGFPE and SIGABRT are taken on an alternate stack; the handler
// allocates nothing (everything it needs is made at installation), writes
// error_report.txt (UTF-16LE, no byte-order mark) and jumps back out of Run,
// which then returns false. A second crash, or one on another thread, writes
// the report when none was written yet and ends the process with _exit(2).
// No dump file is written: there is no dump writer here.

#include <cstdint>
#include <functional>
#include <string>

namespace compat
{

struct CrashReportSettings
{
    // Engine path of the report; its folder is created at installation.
    std::wstring reportPath;
    std::int32_t gameVersion = 0;
    std::string distributor;
};

class CrashGuard
{
public:
    // Installs the handlers; only one guard may be installed at a time.
    explicit CrashGuard(const CrashReportSettings& settings);
    // Puts back the handlers that were there before.
    ~CrashGuard();

    CrashGuard(const CrashGuard&) = delete;
    CrashGuard& operator=(const CrashGuard&) = delete;

    // Runs body on this thread: true when it returned, false after a crash
    // signal was reported. A C++ exception passes out unchanged.
    bool Run(const std::function<void()>& body);

    bool HasCrashed() const;
};

// Exception codes the report gives each signal (as the Windows codes).
std::uint32_t CrashCodeOfSignal(int signal);

} // namespace compat
