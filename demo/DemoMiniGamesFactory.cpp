/*
 * Builds a DemoMiniGame from the context for any requested type name and hands ownership to the
 * caller.
 */
#include "demo/DemoMiniGamesFactory.h"

#include "demo/DemoMiniGame.h"

namespace QuillmoraDemo
{

std::unique_ptr<VovizUrozez::MiniGameBase>
DemoMiniGamesFactory::Create(const std::string& /*type*/,
                             const VovizUrozez::MiniGameContext& context)
{
    return std::make_unique<DemoMiniGame>(context);
}

} // namespace QuillmoraDemo
