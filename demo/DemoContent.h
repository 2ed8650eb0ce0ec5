#pragma once

// What the demo's parts write and register at start-up, so the demo needs
// no data files.

#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace ZephraEngine
{
class ShaderManager;
class Texture2D;
} // namespace ZephraEngine

namespace GameTools
{
class DataKeeper;
}

namespace QuillmoraDemo
{

struct FlatPicture
{
    const char* name;
    ZephraEngine::Color color;
};

// The text as a file at the engine path; a file that cannot be opened is
// left out.
void WriteDemoText(const std::wstring& path, const char* text);
// Each picture as an 8 x 8 texture and a shader showing it, registered in
// the keeper under its name; the textures are added to textures for the
// caller to release.
void RegisterFlatPictures(ZephraEngine::ShaderManager& shaders, GameTools::DataKeeper& keeper,
                          const std::vector<FlatPicture>& pictures,
                          std::vector<ZephraEngine::Texture2D*>& textures);

} // namespace QuillmoraDemo
