// The settings file, which players edit by hand: loaded, saved and loaded
// again, under both code pages. Every value must come back as first read,
// and the second save must repeat the first byte for byte. Every line of a
// byte-wise file must reach the settings: a line end is never part of a
// character, so no setting is merged into the line before it. (The reader
// may see more lines: continuation bytes go unchecked, so a long form of CR
// or LF, such as C0 8D, decodes to a line end.)

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Unicode.h"
#include "engine/core/Config.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileTextual.h"
#include "engine/core/TextCodec.h"

using namespace ZephraEngine;

namespace
{

// On a memory file system when there is one: every save flushes to the disk.
const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("qm-fuzz-settings-" + std::to_string(getpid()));
    return folder;
}

// Removes the folder when the run ends.
struct FolderRemover
{
    FolderRemover() = default;
    FolderRemover(const FolderRemover&) = delete;
    FolderRemover& operator=(const FolderRemover&) = delete;
    ~FolderRemover()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    }
};

std::string ReadSettings()
{
    std::ifstream in(Folder() / "game.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fields the owners of the game's own variables bind.
struct Owner
{
    std::string name;
    std::int32_t count = 0;
    std::int32_t ranged = 0;
    float level = 0.0f;
    bool flag = false;
    std::string later;
};

// Loads the file as the game does: most owners register before the load,
// one after it (its line waits until then). Returns every value by name.
std::map<std::string, std::string> LoadAndSave(Owner& owner)
{
    Config config(compat::Utf8ToWide(Folder().string()), L"game", false, "", false, true, false,
                  false);
    config.AddVariable("g_name", CONFIG_TYPE_STRING, true, &owner.name, "");
    config.AddVariable("g_count", CONFIG_TYPE_INT, true, &owner.count, "3");
    config.AddVariable("g_ranged", CONFIG_TYPE_INT, true, &owner.ranged, "5");
    config.SetRange("g_ranged", 0, 10);
    config.AddVariable("g_level", CONFIG_TYPE_FLOAT, true, &owner.level, "0.5");
    config.AddVariable("g_flag", CONFIG_TYPE_BOOL, true, &owner.flag, "0");
    config.Load();
    config.AddVariable("g_later", CONFIG_TYPE_STRING, true, &owner.later, "none");

    std::map<std::string, std::string> values;
    std::vector<std::string> names;
    config.GetVariableNames(names);
    for (const std::string& name : names)
        values[name] = config.GetValue(name);
    config.Save();
    return values;
}

// The bytes, with the unprintable ones as hex escapes.
std::string Shown(const std::string& bytes)
{
    std::string shown;
    for (unsigned char c : bytes)
    {
        if (c >= 0x20 && c < 0x7F)
        {
            shown += static_cast<char>(c);
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", c);
        shown += escape;
    }
    return shown;
}

void Fail(const std::string& what, const std::string& first, const std::string& second)
{
    std::fprintf(stderr, "%s differs:\n  expected: %s\n  got:      %s\n", what.c_str(),
                 Shown(first).c_str(), Shown(second).c_str());
    __builtin_trap();
}

// CR LF, a lone CR and a lone LF each end a line.
std::size_t CountLineEnds(const std::uint8_t* bytes, std::size_t size)
{
    std::size_t ends = 0;
    for (std::size_t i = 0; i < size; ++i)
    {
        if (bytes[i] == '\n')
            ++ends;
        else if (bytes[i] == '\r')
        {
            ++ends;
            if (i + 1 < size && bytes[i + 1] == '\n')
                ++i;
        }
    }
    return ends;
}

// The lines the settings reader sees: at least one more than the file has
// line ends, for the encodings read byte by byte.
void CheckLineCount(const std::uint8_t* data, std::size_t size)
{
    FileTextual text(std::make_unique<FileBinary>(
                         compat::Utf8ToWide((Folder() / "game.ini").string()), false, 1 << 20, 0),
                     FileTextual::kRead, TEXT_ENCODING_ANSI);
    std::size_t mark = 0;
    if (text.GetEncoding() == TEXT_ENCODING_UTF8)
        mark = 3;
    else if (text.GetEncoding() != TEXT_ENCODING_ANSI)
        return;
    std::size_t lines = 0;
    std::string line;
    while (text.ReadLine(line))
    {
        ++lines;
        line.clear();
    }
    const std::size_t expected = CountLineEnds(data + mark, size - mark) + 1;
    if (lines < expected)
        Fail("the line count", "at least " + std::to_string(expected), std::to_string(lines));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& folder = Folder();
    static const FolderRemover remover;
    std::filesystem::create_directories(folder);
    for (const TextCodec* codec : {&TextCodec::Utf8(), &TextCodec::Cp1252()})
    {
        TextCodec::SetCurrent(*codec);
        std::ofstream(folder / "game.ini", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        compat::InvalidatePathCache();
        if (codec == &TextCodec::Utf8())
            CheckLineCount(data, size);

        Owner first;
        const auto firstValues = LoadAndSave(first);
        const std::string firstSave = ReadSettings();
        Owner second;
        const auto secondValues = LoadAndSave(second);
        const std::string secondSave = ReadSettings();

        for (const auto& [name, value] : firstValues)
        {
            const auto again = secondValues.find(name);
            if (again == secondValues.end() || again->second != value)
                Fail(name, value, again == secondValues.end() ? "" : again->second);
        }
        if (firstSave != secondSave)
            Fail("the saved file", firstSave, secondSave);
    }
    TextCodec::SetCurrent(TextCodec::Utf8());
    return 0;
}
