/*
 * Tests XMLNode's DeepCopy and SetText. The copy must keep names, texts that may be null,
 * attribute order with duplicates and null values, child order and parent links, and it must not
 * share storage with the original, so later changes to either side stay apart. Further cases cover
 * the sorted attribute order carried into the copy, a chain 200000 levels deep copied without a
 * deep stack, and SetText given its own text, null, or a shared empty text.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tools/XMLNode.h"

using GameTools::XMLNode;

namespace
{

using Node = XMLNode<char>;

// Appends a new child and returns it; the parent owns it.
Node* Add(Node& parent, const char* name, const char* text)
{
    // AppendChild is called on the child with the parent as its argument.
    auto* child = new Node(name, text);
    child->AppendChild(&parent);
    return child;
}

} // namespace

TEST(XMLNode, DeepCopyKeepsNamesTextsAttributesAndOrder)
{
    Node original("root", nullptr);
    // Setting a twice with false as the third argument adds a second entry instead of replacing
    // the first, so the node holds three attributes.
    original.SetAttribute("z", "1", false);
    original.SetAttribute("a", nullptr, false);
    original.SetAttribute("a", "2", false);
    Node* first = Add(original, "b", "text");
    first->SetAttribute("k", "v", false);
    Add(*first, "leaf", "");
    Add(original, "a", nullptr);
    Add(original, "", "");

    const std::unique_ptr<Node> copy = original.DeepCopy();
    ASSERT_NE(nullptr, copy);
    // The copy's root has no parent, even though the original is complete.
    EXPECT_EQ(nullptr, copy->GetParent());
    EXPECT_STREQ("root", copy->GetName());
    EXPECT_EQ(nullptr, copy->GetText());
    // Stored order, duplicates and null values kept, still unsorted.
    ASSERT_EQ(3u, copy->GetAttributes().size());
    EXPECT_STREQ("z", copy->GetAttributes()[0]->name);
    EXPECT_STREQ("a", copy->GetAttributes()[1]->name);
    EXPECT_EQ(nullptr, copy->GetAttributes()[1]->value);
    EXPECT_STREQ("2", copy->GetAttributes()[2]->value);

    ASSERT_EQ(3u, copy->GetChildren().size());
    const Node* copiedFirst = copy->GetChildren()[0]->node;
    // The child is a new node, not the original one.
    EXPECT_NE(first, copiedFirst);
    EXPECT_STREQ("b", copiedFirst->GetName());
    EXPECT_STREQ("text", copiedFirst->GetText());
    EXPECT_EQ(copy.get(), copiedFirst->GetParent());
    ASSERT_EQ(1u, copiedFirst->GetChildren().size());
    EXPECT_STREQ("leaf", copiedFirst->GetChildren()[0]->node->GetName());
    EXPECT_STREQ("a", copy->GetChildren()[1]->node->GetName());
    EXPECT_EQ(nullptr, copy->GetChildren()[1]->node->GetText());
    EXPECT_STREQ("", copy->GetChildren()[2]->node->GetName());

    // The copy owns its own data: changing the original leaves it alone.
    first->SetAttribute("k", "changed", true);
    // These changes to the original must not reach the copy's attribute value or text.
    first->SetText("changed");
    EXPECT_STREQ("v", copy->GetChildren()[0]->node->GetAttributes()[0]->value);
    EXPECT_STREQ("text", copiedFirst->GetText());
    // Lookups on the copy build its own indexes.
    EXPECT_EQ(copy->GetChildren()[1]->node, copy->GetChild("a"));
    EXPECT_STREQ("1", copy->GetAttribute("z"));
}

TEST(XMLNode, DeepCopyKeepsTheSortedAttributeOrder)
{
    Node original("n", "");
    original.SetAttribute("b", "1", false);
    original.SetAttribute("a", "2", false);
    ASSERT_STREQ("2", original.GetAttribute("a")); // sorts the list
    const std::unique_ptr<Node> copy = original.DeepCopy();
    ASSERT_EQ(2u, copy->GetAttributes().size());
    EXPECT_STREQ("a", copy->GetAttributes()[0]->name);
    // Adding an attribute after copying the sorted list must still let b be found.
    copy->SetAttribute("c", "3", false);
    EXPECT_STREQ("1", copy->GetAttribute("b"));
}

TEST(XMLNode, DeepCopyOfAVeryDeepTreeNeedsNoDeepStack)
{
    Node original("d", "");
    Node* bottom = &original;
    // A recursive copy of this chain would need one stack frame per level, and the depth count
    // below walks it with a loop.
    for (int level = 0; level < 200000; ++level)
        bottom = Add(*bottom, "d", "");
    const std::unique_ptr<Node> copy = original.DeepCopy();
    int depth = 0;
    for (const Node* node = copy.get(); !node->GetChildren().empty();
         node = node->GetChildren()[0]->node)
        ++depth;
    EXPECT_EQ(200000, depth);
}

TEST(XMLNode, SetTextReplacesOrClearsTheText)
{
    Node node("n", "old");
    // Passing the node's own text must keep it readable while it is replaced.
    node.SetText(node.GetText());
    EXPECT_STREQ("old", node.GetText());
    node.SetText("new");
    EXPECT_STREQ("new", node.GetText());
    node.SetText(nullptr);
    EXPECT_EQ(nullptr, node.GetText());
    // Empty texts may share one block: replacing one must not free it.
    Node empty("e", "");
    empty.SetText("x");
    node.SetText("");
    // Replacing node's empty text must leave empty's separately set text x untouched.
    node.SetText("y");
    EXPECT_STREQ("x", empty.GetText());
    EXPECT_STREQ("y", node.GetText());
}
