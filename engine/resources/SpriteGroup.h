#pragma once

// Many small camera-facing quads drawn as one model of the model manager's
// pool: a fixed number of sprite slots whose occupied ones are written into
// the model's vertices every frame, farthest first when sorting is on.

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace ZephraEngine
{

class Camera;
class Model;
class ShaderDescriptor;

struct Sprite
{
    bool free = true;
    float depth = 0.0f; // sort key of the last update
    Vector3 position;
    float size = 0.0f;     // half the quad's edge along the camera's right and up
    float rotation = 0.0f; // radians about the viewing axis
    Color color;
};

class SpriteGroup
{
public:
    // Static, triangle list, coloured, depth test, transparent, visible, no
    // depth write, dynamic vertices.
    static constexpr std::uint32_t kModelFlags = 0x2C04A9;

    // capacity slots, all free; the model's shader comes from description.
    SpriteGroup(std::uint32_t capacity, const ShaderDescriptor& description, bool lazyTextures);
    // The source's slots and settings over a pooled copy of its model.
    SpriteGroup(const SpriteGroup& source);
    SpriteGroup& operator=(const SpriteGroup&) = delete;
    // Takes the model out of the model manager's pool and deletes it.
    virtual ~SpriteGroup();

    // Occupies the slot at the back of the free queue and returns its index;
    // a full group returns 0 and changes nothing.
    std::uint32_t AddSprite(const Vector3& position, float size, const Color& color);
    // Frees an occupied slot; a free slot or an index past the capacity is
    // left alone, so no slot is ever queued twice.
    void RemoveSprite(std::uint32_t index);
    // Writes the quads of the occupied slots facing the camera; nothing while
    // the model is hidden.
    void Update();

    std::uint32_t GetCapacity() const { return m_capacity; }
    Sprite& GetSprite(std::uint32_t index) { return m_sprites[index]; }
    const Sprite& GetSprite(std::uint32_t index) const { return m_sprites[index]; }
    // Only the back is used: the most recently freed slot is taken first.
    const std::vector<std::uint32_t>& GetFreeSlots() const { return m_freeSlots; }
    // The occupied slots of the last update in draw order.
    const std::vector<std::uint32_t>& GetDrawList() const { return m_drawList; }
    Camera* GetCamera() const { return m_camera; }
    // The quads face the camera they are drawn with.
    void SetCamera(Camera* camera);
    Model& GetModel() { return *m_model; }
    // Mean position of the sprites drawn in the last update.
    const Vector3& GetCentre() const { return m_centre; }

    bool sort = true;
    // Multiplies every sprite's colour.
    Color color{1.0f, 1.0f, 1.0f, 1.0f};

private:
    // A vector reserved to the capacity: a double-ended queue would allocate
    // and free blocks as frames push and pop across block boundaries.
    std::vector<std::uint32_t> m_freeSlots;
    std::uint32_t m_capacity;
    std::vector<Sprite> m_sprites;
    std::vector<std::uint32_t> m_drawList;
    // Depth keys with slot indices, sorted in place of the draw list.
    std::vector<std::uint64_t> m_sortKeys;
    Camera* m_camera = nullptr;
    Model* m_model = nullptr;
    Vector3 m_centre;
};

} // namespace ZephraEngine
