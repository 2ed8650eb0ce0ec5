// Managed textures: LockRect hands out a CPU copy of the level, UnlockRect
// sends it to OpenGL. All levels exist from creation on and draw as zeros
// until written, so a texture is always complete and draws deterministically. OpenGL holds the
// levels as well, so an uncompressed texture drops its copy after the upload
// and reads the level back if it is locked again (compressed ones keep theirs:
// a driver may store them decompressed).

#include <algorithm>

#include "compat/d3d8/D3D8Local.h"
#include "compat/win32/DriverAllocations.h"

namespace compat
{
namespace
{

// Serials start at 1 and rise by one for each texture made in the process; none is reused.
int NextSerial()
{
    static int serial = 0;
    return ++serial;
}

// Bytes per 4x4 block: 8 for DXT1, 16 for every other compressed format.
UINT BlockBytes(D3DFORMAT format)
{
    return format == D3DFMT_DXT1 ? 8 : 16;
}

// Only called for compressed textures: DXT2 and DXT3 map to DXT3, and DXT4, DXT5 or any other
// format to DXT5.
GLenum CompressedFormat(D3DFORMAT format)
{
    switch (format)
    {
    case D3DFMT_DXT1:
        // Direct3D's DXT1 has one bit of alpha.
        return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
        return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    default:
        return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    }
}

} // namespace

Direct3DTexture8::Direct3DTexture8(Direct3DDevice8* device, UINT width, UINT height, UINT levels,
                                   D3DFORMAT format)
    : m_device(device), m_width(width), m_height(height), m_format(format), m_serial(NextSerial())
{
    // The per-level flags all start false; compressed textures get zeroed copies now, while
    // uncompressed ones start with empty copies that the first LockRect fills.
    m_levels.resize(levels);
    m_locked.assign(levels, false);
    m_written.assign(levels, false);
    m_opaque.assign(levels, false);
    m_keepCopies = Compressed();
    if (m_keepCopies)
    {
        for (UINT level = 0; level < levels; ++level)
        {
            m_levels[level].assign(LevelBytes(level), 0);
        }
    }
}

Direct3DTexture8::~Direct3DTexture8()
{
    // A null device means the texture was orphaned and its context is gone, so no GL call or
    // Forget is made.
    if (m_device != nullptr)
    {
        m_device->Activate();
        if (m_name != 0)
        {
            glDeleteTextures(1, &m_name);
        }
        m_device->Forget(this);
    }
}

// Counts halvings until both sides reach 1, each side stopping at 1: 256x64 passes 256, 128, ...,
// 1 and gives 9 levels.
UINT Direct3DTexture8::FullChainLength(UINT width, UINT height)
{
    UINT levels = 1;
    while (width > 1 || height > 1)
    {
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
        ++levels;
    }
    return levels;
}

bool Direct3DTexture8::Compressed() const
{
    return m_format != D3DFMT_A8R8G8B8 && m_format != D3DFMT_X8R8G8B8;
}

UINT Direct3DTexture8::LevelWidth(UINT level) const
{
    // Each level halves, never below 1; level 7 of 256x64 is 2x1.
    return std::max(m_width >> level, 1u);
}

UINT Direct3DTexture8::LevelHeight(UINT level) const
{
    return std::max(m_height >> level, 1u);
}

UINT Direct3DTexture8::LevelPitch(UINT level) const
{
    // Compressed rows are counts of 4-pixel blocks: DXT1 at width 10 is 3 blocks of 8, a pitch of
    // 24 bytes; ARGB at width 10 is 40.
    return Compressed() ? ((LevelWidth(level) + 3) / 4) * BlockBytes(m_format)
                        : LevelWidth(level) * 4;
}

UINT Direct3DTexture8::LevelRows(UINT level) const
{
    // A compressed level counts block rows: height 6 gives (6 + 3) / 4 = 2.
    return Compressed() ? (LevelHeight(level) + 3) / 4 : LevelHeight(level);
}

std::size_t Direct3DTexture8::LevelBytes(UINT level) const
{
    return static_cast<std::size_t>(LevelPitch(level)) * LevelRows(level);
}

GLenum Direct3DTexture8::InternalFormat() const
{
    if (Compressed())
    {
        return CompressedFormat(m_format);
    }
    // X8R8G8B8 has no alpha: whatever byte 3 holds, it samples as 1.
    return m_format == D3DFMT_X8R8G8B8 ? GL_RGB8 : GL_RGBA8;
}

bool Direct3DTexture8::Allocate()
{
    DriverAllocations driver;
    m_device->Activate();
    const GLFunctions& gl = m_device->GL();
    glGenTextures(1, &m_name);
    // A zero name means no texture was made; the caller then releases the texture.
    if (m_name == 0)
    {
        return false;
    }
    gl.ActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Without the real last level a one-level texture with a mip filter would
    // be incomplete, and OpenGL would silently stop texturing.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(m_levels.size() - 1));
    // Drains errors left by earlier calls, so the check at the end reflects only this allocation.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    // Storage only: nearly every level is written before the first draw, so
    // the zeros go in at the first draw, and only where nothing was written.
    for (UINT level = 0; level < m_levels.size(); ++level)
    {
        if (Compressed())
        {
            gl.CompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), InternalFormat(),
                                    static_cast<GLsizei>(LevelWidth(level)),
                                    static_cast<GLsizei>(LevelHeight(level)), 0,
                                    static_cast<GLsizei>(LevelBytes(level)), nullptr);
        }
        else
        {
            glTexImage2D(
                GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(InternalFormat()),
                static_cast<GLsizei>(LevelWidth(level)), static_cast<GLsizei>(LevelHeight(level)),
                0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        }
    }
    // The zeros for unwritten levels are owed until FillUnwritten runs.
    m_zeroFillPending = !m_levels.empty();
    // Binding on unit 0 was changed here, so the device is told.
    m_device->TextureBindingChanged();
    // False on any GL error since the drain; CreateTexture then reports out of video memory.
    return glGetError() == GL_NO_ERROR;
}

void Direct3DTexture8::FillUnwritten()
{
    // Runs at most once: the flag is cleared before any work, and an orphaned texture does
    // nothing.
    if (!m_zeroFillPending || m_device == nullptr)
    {
        return;
    }
    m_zeroFillPending = false;
    DriverAllocations driver;
    m_device->Activate();
    const GLFunctions& gl = m_device->GL();
    gl.ActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_name);
    std::vector<BYTE> zeros;
    for (UINT level = 0; level < m_levels.size(); ++level)
    {
        // Written levels already hold their bytes in OpenGL and are skipped.
        if (m_written[level])
        {
            continue;
        }
        zeros.assign(LevelBytes(level), 0);
        const auto width = static_cast<GLsizei>(LevelWidth(level));
        const auto height = static_cast<GLsizei>(LevelHeight(level));
        if (Compressed())
        {
            gl.CompressedTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, width,
                                       height, InternalFormat(), static_cast<GLsizei>(zeros.size()),
                                       zeros.data());
        }
        else
        {
            glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, width, height, GL_BGRA,
                            GL_UNSIGNED_BYTE, zeros.data());
        }
    }
    m_device->TextureBindingChanged();
}

void Direct3DTexture8::Orphan()
{
    // Runs while the device's context is still current: uncompressed written levels whose copy was
    // dropped are read back, since their GL data dies with the context.
    for (UINT level = 0; level < m_levels.size(); ++level)
    {
        if (m_levels[level].empty() && m_written[level])
        {
            ReadBackLevel(level);
        }
    }
    // From here on LockRect and UnlockRect work only on the copies; the name is zeroed because it
    // belonged to the deleted context.
    m_keepCopies = true;
    m_device = nullptr;
    m_name = 0;
}

void Direct3DTexture8::ReadBackLevel(UINT level)
{
    std::vector<BYTE>& bytes = m_levels[level];
    // Only levels with a dropped copy come here, and only uncompressed ones drop copies, so BGRA
    // bytes fit LevelBytes exactly.
    bytes.assign(LevelBytes(level), 0);
    DriverAllocations driver;
    m_device->Activate();
    m_device->GL().ActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_name);
    // Rows of width * 4 bytes are always 4-aligned, so this packing adds no padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(level), GL_BGRA, GL_UNSIGNED_BYTE,
                  bytes.data());
    m_device->TextureBindingChanged();
}

std::size_t Direct3DTexture8::CopyBytes() const
{
    // Bytes of CPU copies held now; dropped copies count as zero.
    std::size_t bytes = 0;
    for (const std::vector<BYTE>& level : m_levels)
    {
        bytes += level.size();
    }
    return bytes;
}

DWORD Direct3DTexture8::GetLevelCount()
{
    return static_cast<DWORD>(m_levels.size());
}

HRESULT Direct3DTexture8::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                                   DWORD)
{
    if (Recording())
    {
        Record("LockRect(texture " + std::to_string(m_serial) + ", " + std::to_string(Level) + ")");
    }
    // Only the whole level may be locked, once at a time; the flags argument is ignored.
    if (Level >= m_levels.size() || pLockedRect == nullptr || pRect != nullptr || m_locked[Level])
    {
        return D3DERR_INVALIDCALL;
    }
    HRESULT injected = D3D_OK;
    if (TakeFailure(D3D8Call::LockRect, injected))
    {
        return injected;
    }
    if (m_levels[Level].empty())
    {
        // Bytes written before come back from OpenGL; from now on the
        // texture is one that is rewritten, and keeps its copies.
        if (m_written[Level] && m_device != nullptr)
        {
            // After a read-back the texture keeps every copy, so later unlocks no longer drop
            // them.
            ReadBackLevel(Level);
            m_keepCopies = true;
        }
        else
        {
            // An unwritten level starts as zeros, as OpenGL holds or will after FillUnwritten.
            m_levels[Level].assign(LevelBytes(Level), 0);
        }
    }
    m_locked[Level] = true;
    pLockedRect->Pitch = static_cast<INT>(LevelPitch(Level));
    // The pointer stays valid until UnlockRect, which may drop the copy.
    pLockedRect->pBits = m_levels[Level].data();
    return D3D_OK;
}

HRESULT Direct3DTexture8::UnlockRect(UINT Level)
{
    if (Recording())
    {
        Record("UnlockRect(texture " + std::to_string(m_serial) + ", " + std::to_string(Level) +
               ")");
    }
    if (Level >= m_levels.size() || !m_locked[Level])
    {
        return D3DERR_INVALIDCALL;
    }
    m_locked[Level] = false;
    // On an orphaned texture nothing is uploaded, the bytes stay in the copy and the level is not
    // marked written.
    if (m_device != nullptr)
    {
        if (m_format == D3DFMT_A8R8G8B8)
        {
            const std::vector<BYTE>& bytes = m_levels[Level];
            bool opaque = true;
            // Alpha is byte 3 of each BGRA pixel; the scan stops at the first one below 0xFF, e.g.
            // 0x80 in the first pixel gives false.
            for (std::size_t alpha = 3; alpha < bytes.size() && opaque; alpha += 4)
            {
                opaque = bytes[alpha] == 0xFF;
            }
            m_opaque[Level] = opaque;
        }
        UploadLevel(Level);
        // Set after the upload, so FillUnwritten skips this level.
        m_written[Level] = true;
        if (!m_keepCopies)
        {
            // Swapping with an empty vector frees the memory, which clear would keep.
            std::vector<BYTE>().swap(m_levels[Level]);
        }
    }
    return D3D_OK;
}

bool Direct3DTexture8::Opaque() const
{
    if (m_format == D3DFMT_X8R8G8B8)
    {
        return true;
    }
    // A8R8G8B8 is opaque only when every level was unlocked with full alpha; a level never
    // unlocked counts as not opaque, and compressed formats never are.
    return m_format == D3DFMT_A8R8G8B8 &&
           std::all_of(m_opaque.begin(), m_opaque.end(), [](bool opaque) { return opaque; });
}

void Direct3DTexture8::UploadLevel(UINT level)
{
    DriverAllocations driver;
    m_device->Activate();
    const GLFunctions& gl = m_device->GL();
    gl.ActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_name);
    const auto width = static_cast<GLsizei>(LevelWidth(level));
    const auto height = static_cast<GLsizei>(LevelHeight(level));
    if (Compressed())
    {
        // The whole level is replaced; for compressed data the copy's size is passed as the image
        // size.
        gl.CompressedTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, width, height,
                                   InternalFormat(), static_cast<GLsizei>(m_levels[level].size()),
                                   m_levels[level].data());
    }
    else
    {
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, width, height, GL_BGRA,
                        GL_UNSIGNED_BYTE, m_levels[level].data());
    }
    // Unit 0's binding changed, as in Allocate.
    m_device->TextureBindingChanged();
}

} // namespace compat
