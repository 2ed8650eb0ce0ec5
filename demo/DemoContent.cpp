/*
 * Writes demo text files and makes flat single-colour textures, each with a matching shader
 * registered in a data keeper under the picture's name. The two helpers share no state. The
 * textures are handed back to the caller, who must release them.
 */
#include "demo/DemoContent.h"

#include <cstdio>
#include <memory>

#include "compat/win32/FileSystem.h"
#include "engine/core/FileUtils.h"
#include "engine/core/RenderSystem.h"
#include "engine/resources/Image.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/TextureManager.h"
#include "tools/DataKeeper.h"

using namespace ZephraEngine;

namespace QuillmoraDemo
{

void WriteDemoText(const std::wstring& path, const std::string& text)
{
    // Folders on the path are created first, because opening a file for writing does not create
    // them; if the open still fails, nothing is written and no error is reported.
    CreateFolderChain(path);
    if (std::FILE* file = compat::OpenFile(path, "wb"))
    {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
}

std::vector<Texture2D*> AddFlatShaders(ShaderManager& shaders, GameTools::DataKeeper& keeper,
                                       const std::vector<FlatPicture>& pictures, bool blended)
{
    std::vector<Texture2D*> textures;
    for (const FlatPicture& picture : pictures)
    {
        auto image = std::make_unique<Image>();
        image->Create(8, 8, 32, true);
        image->Fill(picture.color);
        // The texture is created under the picture's name, which is the same name the descriptor
        // below refers to for its texture.
        textures.push_back(shaders.GetTextureManager().CreateTexture(std::move(image), picture.name,
                                                                     false, false));
        ShaderDescriptor description;
        description.AddTexture(picture.name, false, true);
        // Without blending, the shader is made with the descriptor's defaults; with it, the usual
        // source-alpha over inverse-source-alpha blend is used.
        if (blended)
            description.SetBlending(true, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
        keeper.AddShader(picture.name, shaders.CreateShader(description, 0, true, false));
    }
    return textures;
}

} // namespace QuillmoraDemo
