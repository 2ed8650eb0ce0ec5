/*
 * Measures the process's memory in two ways and fits least-squares lines over the samples added to
 * it. Add appends samples; FitFrom and HalvesFrom turn a starting minute into an index range, and
 * FitOf fits that range. ClimbsFrom combines the fit of the whole span with the fits of its two
 * halves. The spans run from the first sample at or after the minute to the end, so samples need
 * to be added in rising minute order. The readings depend on Linux /proc and glibc's mallinfo2.
 */
#include "tests/playthrough/soak/MemoryTrend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>

#include <malloc.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer runtime's count of what is allocated; GCC installs no header
// that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace Soak
{

namespace
{

// Student's t at one-sided 95 % for the degrees of freedom, by the
// Cornish-Fisher expansion of the normal quantile (within 2 % from 5 on).
double StudentT95(double degrees)
{
    // The one-sided 95 % normal quantile. For 10 degrees the sum is about 1.645 + 0.152 + 0.014 =
    // 1.811.
    constexpr double z = 1.6448536;
    return z + (z * z * z + z) / (4.0 * degrees) +
           (5.0 * std::pow(z, 5) + 16.0 * z * z * z + 3.0 * z) / (96.0 * degrees * degrees);
}

} // namespace

double MemoryTrend::ResidentMebibytes()
{
    // Pages: the whole size, then the resident set.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    // A missing or unreadable file gives 0 rather than an error.
    if (!(statm >> size >> resident))
        return 0.0;
    // statm counts pages: 25600 resident pages of 4096 bytes give 100 MiB.
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

double MemoryTrend::AllocatedMebibytes()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    const double bytes = static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
    // Blocks in use from the arenas, and the ones mapped by themselves.
    const struct mallinfo2 info = mallinfo2();
    // uordblks covers the bytes in use within the arenas, and hblkhd covers the blocks mapped one
    // by one.
    const double bytes = static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
#endif
    return bytes / (1024.0 * 1024.0);
}

MemoryTrend::Fit MemoryTrend::FitOf(std::size_t first, std::size_t end) const
{
    Fit fit;
    // With fewer than two samples, slope and margin both stay 0.
    fit.samples = end - first;
    if (fit.samples < 2)
        return fit;
    const double count = static_cast<double>(fit.samples);
    double sumX = 0.0;
    double sumY = 0.0;
    for (std::size_t i = first; i < end; ++i)
    {
        sumX += m_samples[i].minute;
        sumY += m_samples[i].mebibytes;
    }
    const double meanX = sumX / count;
    const double meanY = sumY / count;
    double covariance = 0.0;
    double variance = 0.0;
    for (std::size_t i = first; i < end; ++i)
    {
        covariance += (m_samples[i].minute - meanX) * (m_samples[i].mebibytes - meanY);
        variance += (m_samples[i].minute - meanX) * (m_samples[i].minute - meanX);
    }
    // When every sample shares one minute, no line can be fitted, so the slope stays 0.
    if (variance <= 0.0)
        return fit;
    fit.slope = covariance / variance;
    // Two points fit exactly and leave no degrees of freedom, so the margin stays 0.
    if (fit.samples < 3)
        return fit;
    const double intercept = meanY - fit.slope * meanX;
    double residuals = 0.0;
    for (std::size_t i = first; i < end; ++i)
    {
        const double off = m_samples[i].mebibytes - (intercept + fit.slope * m_samples[i].minute);
        residuals += off * off;
    }
    const double degrees = count - 2.0;
    // The standard error of the slope is sqrt(residual variance / Sxx), and the t factor scales it
    // to the one-sided 95 % bound.
    fit.margin = StudentT95(degrees) * std::sqrt(residuals / degrees / variance);
    return fit;
}

MemoryTrend::Fit MemoryTrend::FitFrom(double fromMinute) const
{
    // When no sample is at or after fromMinute, first is end and the fit has 0 samples.
    const auto first =
        std::find_if(m_samples.begin(), m_samples.end(),
                     [&](const Sample& sample) { return sample.minute >= fromMinute; });
    return FitOf(static_cast<std::size_t>(first - m_samples.begin()), m_samples.size());
}

std::pair<MemoryTrend::Fit, MemoryTrend::Fit> MemoryTrend::HalvesFrom(double fromMinute) const
{
    // The start index comes back from the sample count of the fit, and that count is the size of
    // the suffix. With 121 samples of which 81 are in the span, first is 40 and middle is 80, so
    // the late half gets the extra odd sample.
    const std::size_t first = m_samples.size() - FitFrom(fromMinute).samples;
    const std::size_t middle = first + (m_samples.size() - first) / 2;
    return {FitOf(first, middle), FitOf(middle, m_samples.size())};
}

bool MemoryTrend::ClimbsFrom(double fromMinute, double limitPerMinute) const
{
    const Fit whole = FitFrom(fromMinute);
    // The verdict needs at least 12 samples and a lower confidence bound above the limit.
    if (whole.samples < kMinSamples || whole.slope - whole.margin <= limitPerMinute)
        return false;
    // A single step up leaves one half flat and fails here. A leak, or two steps spread across the
    // span, lifts both halves.
    const auto [early, late] = HalvesFrom(fromMinute);
    return early.slope > limitPerMinute && late.slope > limitPerMinute;
}

} // namespace Soak
