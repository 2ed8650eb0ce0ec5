#pragma once

// Checks a written content tree before it is put in place: every shader,
// model, font, sound, text key, cursor, layer path, animation, place, quest,
// subscreen, mini-game, item, drop zone, effect file and texture pack that
// the content names must resolve, every path it reads must stay under the
// base folder, and every name that becomes a file or folder name must be one
// safe component. The names the game's own code asks for by a fixed name
// (game/ContentNames.h) must resolve too. The game aborts or logs "There
// is no ..." at the first miss while playing; the lint finds them all at
// build time.
//
// The checks read the files the way the game does: resource lists are
// XML files whose root is "resources", scenes are XML files with a "layers"
// section (layer paths join element names with "/"), a scene's scripts are
// matched against its layers through their literal string arguments, and the
// levels list ties places to scenes, quests and navigation. A location's
// scenes draw only from the lists its stage names. A path is held to the
// folder it is read from as written: content has no need to climb out of it.
// A scene is read as the scene loader builds it, with the sections of the
// scenes it includes and the nodes its templates name; a scene whose
// includes do not resolve is not checked for layers. Depths are counted as
// the loader counts them: a location's close-ups must fit below the
// interface's container for the rest of play.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace SampleContent
{

struct ContentMiss
{
    std::string file; // relative to the tree, "/"-separated
    std::string name; // the name or path that does not resolve
    std::string what; // what it should have been, e.g. "no such shader"

    bool operator==(const ContentMiss&) const = default;
};

class ContentLint
{
public:
    // root is the install folder: it holds "data".
    explicit ContentLint(std::filesystem::path root);

    // Every miss, sorted by file then name; empty when the content resolves.
    std::vector<ContentMiss> Check() const;

    // "file: what 'name'", one line.
    static std::string Describe(const ContentMiss& miss);

    // The width and height a PNG's header or a JPEG's frame marker gives;
    // false for another format or a damaged header.
    static bool PictureSize(const std::vector<std::uint8_t>& bytes, std::uint32_t& width,
                            std::uint32_t& height);

private:
    std::filesystem::path m_root;
};

} // namespace SampleContent
