#pragma once

// The process's memory sampled over a run, and the least-squares slope of
// the samples from a given minute on: a steady climb once the game has
// visited its places is a leak. The size swings by several MiB as the game
// loads and frees locations, so a climb counts only when it is clear of that
// noise.

#include <cstddef>
#include <cstdint>
#include <utility>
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

    // A least-squares line through the samples of a span.
    struct Fit
    {
        std::size_t samples = 0;
        // MiB per minute; 0 with fewer than two samples.
        double slope = 0.0;
        // The slope's one-sided 95 % margin: the true slope is above
        // slope - margin with 95 % confidence, for independent noise.
        double margin = 0.0;
    };

    // Fewer samples than this give no verdict.
    static constexpr std::size_t kMinSamples = 12;

    // The resident size now, from /proc/self/statm; 0 when it cannot be read.
    static double ResidentMebibytes();
    // What the program holds allocated now, by the allocator's own count (the
    // sanitizer's when it replaces malloc): live data, without the pages an
    // allocator keeps for reuse.
    static double AllocatedMebibytes();

    void Add(double minute, double mebibytes) { m_samples.push_back({minute, mebibytes}); }
    Fit FitFrom(double fromMinute) const;
    // The fits of the first and the second half of those samples.
    std::pair<Fit, Fit> HalvesFrom(double fromMinute) const;
    // True when the samples from fromMinute climb clearly faster than
    // limitPerMinute: the slope's lower confidence bound is above the limit,
    // and each half of the span climbs faster than the limit by itself, as a
    // leak does and a single step up (a cache filling once) does not.
    bool ClimbsFrom(double fromMinute, double limitPerMinute) const;
    const std::vector<Sample>& GetSamples() const { return m_samples; }

private:
    Fit FitOf(std::size_t first, std::size_t end) const;

    std::vector<Sample> m_samples;
};

} // namespace Soak
