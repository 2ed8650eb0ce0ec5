/*
 * Creates the play object for a stage: it logs the load, keeps the level and stage records it was
 * given, and starts with a running status.
 */
#include "framework/GameLogicBase.h"

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "framework/LevelManagerBase.h"

using namespace ZephraEngine;

namespace GameFramework
{

GameLogicBase::GameLogicBase(LevelInfo* level, StageInfo* stage) : m_level(level), m_stage(stage)
{
    const char* place = stage->element != nullptr ? stage->element->GetAttribute("place") : nullptr;
    MessageManager::instance->Write(L"");
    // Level and stage numbers are zero-based and shown from 1, so level 0, stage 2 gives "Loading
    // level 1-3". A blank line is written first, and stage must not be null.
    MessageManager::instance->Write(L"Loading level " + UIntToWString(stage->level + 1) + L"-" +
                                    UIntToWString(stage->stage + 1) + L" (" +
                                    NarrowToWide(place != nullptr ? place : "") + L") ...");
    m_status = kRunning;
}

void GameLogicBase::Update() {}

void GameLogicBase::SetStatus(std::int32_t status)
{
    // Stores any value; nothing limits it to the running and paused constants.
    m_status = status;
}

} // namespace GameFramework
