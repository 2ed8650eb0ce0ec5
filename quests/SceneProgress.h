#pragma once

// "<scene>.sif" holds a record without its name: uint32 n and n group names,
// uint32 m and m (item name, found byte) entries. Strings are one length
// byte (text + 1), the text and its zero byte; no file header.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ZephraEngine
{
class FileBinary;
}

namespace VovizUrozez
{

// The saved progress of one hidden-object scene of a gameplay: its groups in
// list order and the found flag of each of their items.
struct SceneProgress
{
    // Smallest entries on disk: an empty name's length byte (and a flag).
    static constexpr std::uint32_t kMinGroupBytes = 1;
    static constexpr std::uint32_t kMinItemBytes = 2;

    // Throws FileError (a name over 254 bytes among them).
    void Write(ZephraEngine::FileBinary& stream) const;
    // A group count of 0 keeps the group order; found flags are appended.
    // Applied only once all is read: a short or damaged stream throws
    // FileError and changes nothing.
    void Read(ZephraEngine::FileBinary& stream);

    bool operator==(const SceneProgress&) const = default;

    std::string sceneName;
    std::vector<std::string> groupOrder;
    std::vector<std::pair<std::string, bool>> foundFlags;
};

} // namespace VovizUrozez
