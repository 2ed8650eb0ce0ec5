#pragma once

// The base of the sub-animation kinds' suites: a scene on the offscreen
// system, stepped a frame at a time, and its layers' kinds by type id.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/resources/ShaderManager.h"
#include "scenes/SceneAnimation.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tools/Sprite2D.h"
#include "tools/VideoPlayer.h"

namespace TestSupport
{

class SubAnimationKindTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }

    void Load(const SceneXml& scene)
    {
        m_player = m_system.Load(scene);
        m_player->Play();
    }

    // One engine frame of the given length in the engine's order: input,
    // GUI and sprites, the scene, then the pooled shaders' animations and the
    // video players (drawn after the update). A quarter second keeps the
    // layer times exact.
    void Frame(std::uint32_t milliseconds = 250)
    {
        m_system.Frame(milliseconds);
        m_player->Update();
        ZephraEngine::ShaderManager::instance->Update();
        for (const auto& layer : m_player->GetLayers().GetLayers())
            if (GameTools::VideoPlayer* video = layer->GetSprite()->GetVideoPlayer())
                video->Update();
        m_system.EndFrame();
    }

    SceneTools::SceneLayer& Layer(const std::string& path)
    {
        SceneTools::SceneLayer* layer = m_player->GetLayer(path);
        EXPECT_NE(nullptr, layer) << path;
        return *layer;
    }
    GameTools::Sprite2D& Sprite(const std::string& path) { return *Layer(path).GetSprite(); }
    SceneTools::SceneAnimation& Animation(const std::string& path)
    {
        return *Layer(path).GetAnimation();
    }
    template <typename Kind>
    Kind& Slot(const std::string& path, std::uint32_t typeId)
    {
        return dynamic_cast<Kind&>(*Animation(path).GetSlot(typeId));
    }
    bool Playing(const std::string& path, std::uint32_t typeId)
    {
        return Animation(path).IsPlayingSubAnimation(typeId);
    }
    bool Complete(const std::string& path, std::uint32_t typeId)
    {
        return Animation(path).IsSubAnimationComplete(typeId);
    }

    // The first count draws of RandomBetween(low, high) after seed; the
    // generator is left at seed, so the code under test draws them again.
    static std::vector<float> Draws(std::uint32_t seed, float low, float high, int count)
    {
        ZephraEngine::SetRandomSeed(seed);
        std::vector<float> draws;
        for (int i = 0; i < count; ++i)
            draws.push_back(ZephraEngine::RandomBetween(low, high));
        ZephraEngine::SetRandomSeed(seed);
        return draws;
    }

    SceneTestSystem m_system;
    std::unique_ptr<SceneTools::ScenePlayer> m_player;
};

} // namespace TestSupport
