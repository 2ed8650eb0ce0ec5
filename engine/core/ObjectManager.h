#pragma once

// An owning list of objects, used by every pool of the engine. Slots may be
// empty (null); walks skip them.

#include <vector>

#include "engine/core/DeletePointers.h"

namespace ZephraEngine
{

template <typename T>
class ObjectManager
{
public:
    ObjectManager() = default;
    virtual ~ObjectManager() { DeleteAll(); }

    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    // Appends object; the list owns it from now on.
    void Add(T* object) { m_objects.push_back(object); }

    // Takes object out of the list without deleting it: the last element
    // moves into its slot. False for null or an object not in the list.
    bool Remove(T* object)
    {
        if (object == nullptr)
            return false;
        for (T*& slot : m_objects)
        {
            if (slot == object)
            {
                slot = m_objects.back();
                m_objects.pop_back();
                return true;
            }
        }
        return false;
    }

    // Deletes every object and empties the list.
    void DeleteAll() { DeletePointers(m_objects); }

    std::vector<T*>& GetList() { return m_objects; }
    const std::vector<T*>& GetList() const { return m_objects; }

private:
    std::vector<T*> m_objects;
};

} // namespace ZephraEngine
