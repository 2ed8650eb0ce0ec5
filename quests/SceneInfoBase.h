#pragma once

// Where the files of one scene of a location lie, read from its entry in the
// level list.

#include <string>

#include "tools/XMLNode.h"

namespace VovizUrozez
{

struct SceneInfoBase
{
    virtual ~SceneInfoBase() = default;

    // Fatal, naming the entry and the attribute.
    [[noreturn]] static void AbortMissingAttribute(GameTools::XMLNode<char>& node,
                                                   const char* attribute);

    std::string sceneFolder;
    std::string scenePath;
    // Empty when the entry names no such file.
    std::string glintsPath;
    std::string hintsPath;

protected:
    // A missing "scene_folder" or "scene_file" is fatal.
    explicit SceneInfoBase(GameTools::XMLNode<char>& node);
};

} // namespace VovizUrozez
