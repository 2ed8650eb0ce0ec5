#include "tests/playthrough/soak/MemoryTrend.h"

#include <fstream>

#include <unistd.h>

namespace Soak
{

double MemoryTrend::ResidentMebibytes()
{
    // Pages: the whole size, then the resident set.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    if (!(statm >> size >> resident))
        return 0.0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

double MemoryTrend::SlopeFrom(double fromMinute) const
{
    double count = 0.0;
    double sumX = 0.0;
    double sumY = 0.0;
    for (const Sample& sample : m_samples)
    {
        if (sample.minute < fromMinute)
            continue;
        count += 1.0;
        sumX += sample.minute;
        sumY += sample.mebibytes;
    }
    if (count < 2.0)
        return 0.0;
    const double meanX = sumX / count;
    const double meanY = sumY / count;
    double covariance = 0.0;
    double variance = 0.0;
    for (const Sample& sample : m_samples)
    {
        if (sample.minute < fromMinute)
            continue;
        covariance += (sample.minute - meanX) * (sample.mebibytes - meanY);
        variance += (sample.minute - meanX) * (sample.minute - meanX);
    }
    return variance > 0.0 ? covariance / variance : 0.0;
}

std::size_t MemoryTrend::CountFrom(double fromMinute) const
{
    std::size_t count = 0;
    for (const Sample& sample : m_samples)
        count += sample.minute >= fromMinute ? 1 : 0;
    return count;
}

} // namespace Soak
