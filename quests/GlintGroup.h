#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quests/GlintTimings.h"

namespace VovizUrozez
{

class Glint;

// The glints of one scene of a location, lit one at a time in turn with
// pauses between them.
class GlintGroup
{
public:
    // An empty name is the location's group, else the subscreen's name.
    GlintGroup(const std::string& name, const GlintTimings& timings);
    virtual ~GlintGroup();

    GlintGroup(const GlintGroup&) = delete;
    GlintGroup& operator=(const GlintGroup&) = delete;

    // The scheduler, by the main timer's frame time. It runs whether the
    // group is active or not; only showing depends on that.
    void Update();
    // Not owned.
    void AddGlint(Glint& glint) { m_glints.push_back(&glint); }

    const std::string& GetName() const { return m_name; }
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    const std::vector<Glint*>& GetGlints() const { return m_glints; }
    float GetElapsed() const { return m_elapsed; }
    float GetWait() const { return m_wait; }
    std::uint32_t GetIndex() const { return m_index; }
    const GlintTimings& GetTimings() const { return m_timings; }

private:
    std::string m_name;
    bool m_active = false;
    std::vector<Glint*> m_glints;
    float m_elapsed = 0.0f;
    float m_wait;
    std::uint32_t m_index = 0;
    GlintTimings m_timings;
};

} // namespace VovizUrozez
