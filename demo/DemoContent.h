#pragma once

// Content the demo writes and registers for itself: text files under its
// data folder and one-colour pictures as shaders of a data keeper.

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

// Missing folders on the path are made first.
void WriteDemoText(const std::wstring& path, const std::string& text);
// An 8 x 8 picture of each colour, registered in the keeper as a shader of
// its name (alpha-blended when asked); the caller releases the textures.
std::vector<ZephraEngine::Texture2D*> AddFlatShaders(ZephraEngine::ShaderManager& shaders,
                                                     GameTools::DataKeeper& keeper,
                                                     const std::vector<FlatPicture>& pictures,
                                                     bool blended);

} // namespace QuillmoraDemo
