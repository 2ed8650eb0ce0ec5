/*
 * Keeps the shell's resources and adds two things of its own. The constructor looks for up to
 * kSmallLogos small logo pictures on disk, each with an optional click rectangle and link.
 * FinishLoading parses the inventory description. The first call to LoadQueued loads everything
 * still queued in one go and finishes loading by hand; every later call returns at once.
 */
#include "game/shell/GameData.h"

#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;

namespace TheGame
{

GameData::GameData()
{
    for (int i = 0; i < kSmallLogos; ++i)
        AddSmallLogo(i);
}

GameData::~GameData() = default;

void GameData::AddSmallLogo(int index)
{
    // For index 0 the base is "logos\0_logo_small": the picture is base + ".png" and the optional
    // description is base + ".xml".
    const std::string base = "logos\\" + std::to_string(index) + "_logo_small";
    // A missing picture adds no logo, so the list can hold fewer than kSmallLogos entries and its
    // indexes need not match the file numbers.
    if (!FileManager::instance->FileExists(base + ".png"))
        return;
    auto logo = std::make_unique<SmallLogo>();
    ShaderDescriptor description;
    description.AddTexture(base, false, true);
    logo->shader =
        ShaderManager::instance->CreateShader(description, ShaderManager::kShared, true, false);
    // The keeper registers the shader under the picture's file name; SmallLogo only points at it.
    AddShader(base + ".png", logo->shader);

    // A broken description only leaves the defaults.
    if (FileManager::instance->FileExists(base + ".xml"))
    {
        try
        {
            std::unique_ptr<GameTools::XMLNode<char>> root;
            GameTools::XMLParser().ParseFile(base + ".xml", root);
            GameTools::XMLNode<char>* node = root != nullptr ? root->GetChild("logo") : nullptr;
            // The rectangle and link are taken only when all three attributes are present; if any
            // one is missing, the far-off defaults and the empty link stay.
            if (node != nullptr && node->HasAttribute("min_point") &&
                node->HasAttribute("max_point") && node->HasAttribute("link"))
            {
                Vector2 minPoint;
                Vector2 maxPoint;
                node->ReadVector2Attribute("min_point", minPoint);
                node->ReadVector2Attribute("max_point", maxPoint);
                logo->minPoint = minPoint;
                logo->maxPoint = maxPoint;
                logo->link = node->GetAttribute("link");
            }
        }
        catch (const FatalError&)
        {
            // Fatal errors pass on; any other error from parsing or reading is swallowed here.
            throw;
        }
        catch (const Error&)
        {
        }
    }
    // The logo is kept even without a usable description, so a caller must cope with the default
    // rectangle.
    m_smallLogos.push_back(std::move(logo));
}

bool GameData::FinishLoading(std::uint32_t step)
{
    // Parses only when the keeper is at step 101 or when the call asks for all steps; any other
    // step returns false.
    if (GetStep() != 101 && step != kAllSteps)
        return false;
    try
    {
        GameTools::XMLParser().ParseFile(kInventoryFile, m_inventory);
    }
    catch (const FileError& error)
    {
        MessageManager::instance->Abort(error.GetMessageText());
    }
    return true;
}

void GameData::LoadQueued()
{
    if (m_queuedLoaded)
        return;
    // The flag is set before loading, so any later call, including one made during this load,
    // returns at once.
    m_queuedLoaded = true;
    LoadResources(kAllSteps, 0.0f);
    FinishLoading(kAllSteps);
    SetProgress(1.0f);
    // The step and progress are set directly here, because this path does not pass through the
    // stepwise loading that would normally advance them.
    SetStep(GetFinishingSteps() + 102);
}

} // namespace TheGame
