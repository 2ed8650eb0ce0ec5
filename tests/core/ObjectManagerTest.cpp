/*
 * Tests ObjectManager, a list of base-class pointers. Remove takes an object out by moving the
 * last element into its slot and never deletes it. DeleteAll and the destructor delete every
 * stored pointer and skip null entries. Counted raises a shared counter in its destructor, so each
 * deletion through a Base pointer can be counted.
 */
#include "engine/core/ObjectManager.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

using namespace ZephraEngine;

namespace
{

class Base
{
public:
    // The destructor is virtual so that deleting through Base* runs ~Counted and bumps the
    // counter.
    virtual ~Base() = default;
};

// Counts its deletions through a pointer to the base.
class Counted : public Base
{
public:
    explicit Counted(int& deleted) : m_deleted(deleted) {}
    ~Counted() override { ++m_deleted; }

private:
    int& m_deleted;
};

} // namespace

TEST(ObjectManager, RemoveMovesTheLastIntoTheSlot)
{
    struct Case
    {
        const char* name;
        int removed; // index into the list; -1 null, -2 an object not in it
        bool found;
        std::vector<int> left; // indices of the original objects, in order
    };
    // Removing index 1 of [0,1,2,3] moves 3 into slot 1, giving [0,3,2]. Removing the last element
    // just shrinks the list. A null or absent pointer returns false and leaves the list untouched.
    const Case cases[] = {
        {"first", 0, true, {3, 1, 2}},       {"middle", 1, true, {0, 3, 2}},
        {"last", 3, true, {0, 1, 2}},        {"null", -1, false, {0, 1, 2, 3}},
        {"absent", -2, false, {0, 1, 2, 3}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        int deleted = 0;
        // This object lives on the stack and is never added, so it only serves as the absent
        // target.
        Counted outsider(deleted);
        std::vector<Base*> objects;
        ObjectManager<Base> pool;
        for (int i = 0; i < 4; ++i)
        {
            objects.push_back(new Counted(deleted));
            pool.Add(objects.back());
        }
        Base* target = test.removed >= 0    ? objects[static_cast<std::size_t>(test.removed)]
                       : test.removed == -1 ? nullptr
                                            : &outsider;
        EXPECT_EQ(test.found, pool.Remove(target));
        std::vector<Base*> expected;
        for (int index : test.left)
            expected.push_back(objects[static_cast<std::size_t>(index)]);
        EXPECT_EQ(expected, pool.GetList());
        EXPECT_EQ(0, deleted) << "Remove never deletes";
        // Only a removed object has left the pool, so the test deletes it itself. The remaining
        // objects are deleted by the pool's destructor when the iteration ends.
        if (test.found)
            delete target;
    }
}

TEST(ObjectManager, RemoveFromAnEmptyListOrTheOnlyObject)
{
    int deleted = 0;
    ObjectManager<Base> pool;
    Counted outsider(deleted);
    EXPECT_FALSE(pool.Remove(&outsider));
    auto* only = new Counted(deleted);
    pool.Add(only);
    EXPECT_TRUE(pool.Remove(only));
    EXPECT_TRUE(pool.GetList().empty());
    // A second Remove of the same pointer fails, so the caller still owns it and must delete it.
    EXPECT_FALSE(pool.Remove(only)) << "already taken out";
    delete only;
}

TEST(ObjectManager, DeleteAllAndDestructorDeleteEveryObjectAndSkipEmptySlots)
{
    int deleted = 0;
    {
        ObjectManager<Base> pool;
        pool.Add(new Counted(deleted));
        // Null slots are skipped when deleting, so only the two Counted objects add to the count.
        pool.Add(nullptr);
        pool.Add(new Counted(deleted));
        pool.DeleteAll();
        EXPECT_EQ(2, deleted);
        EXPECT_TRUE(pool.GetList().empty());

        pool.Add(new Counted(deleted));
        pool.Add(nullptr);
    }
    // The destructor deleted the one object added after DeleteAll: 2 + 1 = 3.
    EXPECT_EQ(3, deleted);
}
