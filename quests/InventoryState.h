#pragma once

// The saved inventory of a gameplay, "_inventory.ffs": uint32 E, per entry
// the item name, uint32 k and k pending drop zones, int32 count; then int32
// scroll position and a bar flag byte. Strings are one length byte (text +
// 1), the text and its zero byte; no file header.

#include <cstdint>
#include <string>
#include <vector>

namespace ZephraEngine
{
class FileBinary;
}

namespace VovizUrozez
{

class InventoryState
{
public:
    // Smallest entry on disk: an empty name's length byte, k and the count.
    static constexpr std::uint32_t kMinEntryBytes = 9;

    struct Entry
    {
        std::string itemName;
        // The item's drop-zone entries not used yet.
        std::vector<std::string> pendingDropZones;
        std::int32_t count = 0;
    };

    InventoryState() = default;
    virtual ~InventoryState() = default;

    // Throws FileError (a name over 254 bytes among them).
    void Write(ZephraEngine::FileBinary& stream) const;
    // Resizes the entries to E and overlays them (an entry's zones only when
    // its k is not 0), then the bar. Applied only once all is read: a short
    // or damaged stream throws FileError and changes nothing.
    void Read(ZephraEngine::FileBinary& stream);

    std::vector<Entry> entries;
    // The first slot the inventory bar shows.
    std::int32_t scrollPosition = 0;
    bool barFlag = true;
};

} // namespace VovizUrozez
