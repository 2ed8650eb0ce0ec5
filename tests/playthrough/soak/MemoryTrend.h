#pragma once

// The process's resident memory sampled over a run, and the least-squares
// slope of the samples from a given minute on: a steady climb after the
// allocator and ASan's quarantine have filled is a leak.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Soak
{

class MemoryTrend
{
public:
    struct Sample
    {
        double minute = 0.0;
        double mebibytes = 0.0;
    };

    // The resident size now, from /proc/self/statm; 0 when it cannot be read.
    static double ResidentMebibytes();

    void Add(double minute, double mebibytes) { m_samples.push_back({minute, mebibytes}); }
    // MiB per minute over the samples at or after fromMinute; 0 with fewer
    // than two of them.
    double SlopeFrom(double fromMinute) const;
    std::size_t CountFrom(double fromMinute) const;
    const std::vector<Sample>& GetSamples() const { return m_samples; }

private:
    std::vector<Sample> m_samples;
};

} // namespace Soak
