/*
 * Keeps the call log: Start and Stop set the flag callers test before building a line, Record
 * appends under a lock, and TakePyroCalls hands over every line and leaves the log empty.
 */
#include "compat/pyro/PyroControl.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "compat/pyro/PyroLocal.h"

namespace PyroParticles
{
namespace
{

std::mutex g_callsLock;
std::vector<std::string> g_calls;

} // namespace

namespace Local
{

bool g_recording = false;

void Record(std::string line)
{
    std::lock_guard lock(g_callsLock);
    g_calls.push_back(std::move(line));
}

std::string FormatNumber(double value)
{
    char text[32];
    // %g prints six significant digits, e.g. 0.02 as 0.02 and 1234567 as 1.23457e+06.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace Local

void StartPyroRecording()
{
    Local::g_recording = true;
}

void StopPyroRecording()
{
    Local::g_recording = false;
}

std::vector<std::string> TakePyroCalls()
{
    std::lock_guard lock(g_callsLock);
    return std::exchange(g_calls, {});
}

} // namespace PyroParticles
