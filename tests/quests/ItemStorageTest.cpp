/*
 * Checks that ItemStorage hands out items that stay apart after it grows: with room reserved for
 * three, forty items are made from nodes named i0 to i39, and each keeps its own name and found
 * flag.
 */
#include "quests/ItemStorage.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quests/ItemNode.h"
#include "tools/XMLNode.h"

using namespace VovizUrozez;

namespace
{

TEST(ItemStorage, KeepsItemsApartPastItsFirstBlock)
{
    std::vector<std::unique_ptr<GameTools::XMLNode<char>>> nodes;
    for (int i = 0; i < 40; ++i)
        nodes.push_back(
            std::make_unique<GameTools::XMLNode<char>>(("i" + std::to_string(i)).c_str(), nullptr));
    ItemStorage storage;
    storage.Reserve(3);
    std::vector<ItemStorage::Pointer> items;
    for (const auto& node : nodes)
        items.push_back(storage.Make(ItemNode(*node)));
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        // Alternating flags: two pointers sharing one item would show the later write in the
        // second loop.
        items[i]->SetFound(i % 2 == 0);
        EXPECT_EQ("i" + std::to_string(i), items[i]->GetName());
    }
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(i % 2 == 0, items[i]->IsFound()) << i;
    items.clear();
}

} // namespace
