#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VovizUrozez
{

// One named goal of a profile: target steps, each named by a key that counts
// once. A negative target has no count to show: it is received or not.
class Achievement
{
public:
    Achievement(std::string name, std::int32_t target);
    virtual ~Achievement() = default;

    Achievement(const Achievement&) = delete;
    Achievement& operator=(const Achievement&) = delete;

    // A key not counted before: current := min(current + 1, target), the key
    // is kept, and reaching the target receives the achievement. False for a
    // key counted before.
    bool AddProgress(const std::string& key);
    // Received at once, whatever the target: a key not kept before (an
    // empty one too) is kept and receives the achievement. False for a key
    // kept before, which changes nothing.
    bool Receive(const std::string& key);
    // "unlocked", "locked" or "<current>/<target>".
    std::string GetStateText() const;
    // A saved record; empty keys keep the keys held.
    void Restore(bool received, std::int32_t current, std::int32_t target,
                 std::vector<std::string> keys);

    const std::string& GetName() const { return m_name; }
    const std::vector<std::string>& GetKeys() const { return m_keys; }
    bool IsReceived() const { return m_received; }
    std::int32_t GetTarget() const { return m_target; }
    std::int32_t GetCurrent() const { return m_current; }
    // Every later change of state adds one to *changes (its manager's
    // revision).
    void CountChangesIn(std::uint64_t* changes) { m_changes = changes; }

private:
    std::string m_name;
    std::vector<std::string> m_keys;
    bool m_received = false;
    std::int32_t m_target = 0;
    std::int32_t m_current = 0;
    std::uint64_t* m_changes = nullptr;

    void Changed()
    {
        if (m_changes != nullptr)
            ++*m_changes;
    }
};

} // namespace VovizUrozez
