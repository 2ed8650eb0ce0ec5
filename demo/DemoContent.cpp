#include "demo/DemoContent.h"

#include <cstdio>
#include <memory>

#include "compat/win32/FileSystem.h"
#include "engine/resources/Image.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/TextureManager.h"
#include "tools/DataKeeper.h"

using namespace ZephraEngine;

namespace QuillmoraDemo
{

void WriteDemoText(const std::wstring& path, const char* text)
{
    if (std::FILE* file = compat::OpenFile(path, "wb"))
    {
        std::fputs(text, file);
        std::fclose(file);
    }
}

void RegisterFlatPictures(ShaderManager& shaders, GameTools::DataKeeper& keeper,
                          const std::vector<FlatPicture>& pictures,
                          std::vector<Texture2D*>& textures)
{
    for (const FlatPicture& picture : pictures)
    {
        auto image = std::make_unique<Image>();
        image->Create(8, 8, 32, true);
        image->Fill(picture.color);
        textures.push_back(shaders.GetTextureManager().CreateTexture(std::move(image), picture.name,
                                                                     false, false));
        ShaderDescriptor description;
        description.AddTexture(picture.name, false, true);
        keeper.AddShader(picture.name, shaders.CreateShader(description, 0, true, false));
    }
}

} // namespace QuillmoraDemo
