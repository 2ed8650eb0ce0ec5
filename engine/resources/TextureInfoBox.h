#pragma once

// The texture information file "data\textures.tsf": per texture name the
// file's extension, the separate alpha picture and the size, depth and
// format, so textures can be sized without opening their files.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GlobalPointerHolder.h"

namespace ZephraEngine
{

struct TextureInfoEntry
{
    std::string name;
    std::string extension;
    std::string alphaSuffix;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t formatCode = 0;
    std::uint8_t flag = 0;
};

class TextureInfoBox : public GlobalPointerHolder<TextureInfoBox>
{
public:
    static constexpr const char* kFileName = "data\\textures.tsf";
    static constexpr std::uint32_t kVersion = 100;

    // Reads kFileName; a missing or damaged file is logged and leaves the
    // service without entries.
    TextureInfoBox();
    // Reads a file already in memory, for tools and tests.
    TextureInfoBox(const std::wstring& name, const std::vector<std::uint8_t>& content);
    virtual ~TextureInfoBox();

    TextureInfoBox(const TextureInfoBox&) = delete;
    TextureInfoBox& operator=(const TextureInfoBox&) = delete;

    // The entry of name, or by probing the extensions on disk and in packs;
    // file gets the file name and alpha the alpha picture's (empty for none).
    // Either output may be null. Returns the entry when there is one.
    const TextureInfoEntry* ResolveFile(std::string* file, const std::string& name,
                                        std::string* alpha) const;

    const std::vector<TextureInfoEntry>& GetEntries() const { return m_entries; }

private:
    void Parse(const std::wstring& name, const std::vector<std::uint8_t>& content);

    std::vector<TextureInfoEntry> m_entries;
};

} // namespace ZephraEngine
