// A developer demo until the game can start: the engine object with a window
// of textured, blended quads under an orthographic camera, one of them
// following the mouse, a lit turning box and a particle fountain, all pooled
// models the model manager draws, a dialog of GUI controls, a texture-pack
// sprite lit by its hit masks, a small hidden-object search and the developer
// console; or, with --location, the sample game's first location, or with
// --minigame one minigame from its content kit.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "compat/win32/FileSystem.h"
#include "demo/DemoCardPairs.h"
#include "demo/DemoContent.h"
#include "demo/DemoDialog.h"
#include "demo/DemoFont.h"
#include "demo/DemoGlints.h"
#include "demo/DemoHud.h"
#include "demo/DemoInventory.h"
#include "demo/DemoKitMiniGame.h"
#include "demo/DemoLocation.h"
#include "demo/DemoPackSprite.h"
#include "demo/DemoParticles.h"
#include "demo/DemoPictures.h"
#include "demo/DemoPyro.h"
#include "demo/DemoScenePlayer.h"
#include "demo/DemoSearch.h"
#include "demo/DemoText.h"
#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Locale.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/platform/Controls.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/platform/Window.h"
#include "engine/resources/Camera.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/GUIFont.h"
#include "engine/resources/GUIFontManager.h"
#include "engine/resources/Image.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/Light.h"
#include "engine/resources/LightManager.h"
#include "engine/resources/Model.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureManager.h"
#include "engine/resources/VertexBuffer.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/Engine.h"
#include "quests/HintResult.h"
#include "quests/HintSystem.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/ToolArguments.h"
#include "tests/support/video/TheoraVideoWriter.h"
#include "tools/VideoPlayer.h"

using namespace ZephraEngine;

namespace QuillmoraDemo
{
namespace
{

// Passed to the engine settings as the application name, together with kVersion as the version.
constexpr const wchar_t* kTitle = L"Quillmora engine demo";
constexpr std::int32_t kVersion = 100;
// The name the console font is registered under in the Demo constructor; the Console is built with
// the same string, so the two must stay equal.
constexpr const char* kConsoleFont = "console";
constexpr float kConsoleFontPixels = 16.0f;
// Forced as the default video mode in DemoSettings; it matches kWidth and kHeight, which set the
// GUI's virtual screen.
constexpr const char* kVideoMode = "1024x768x32";
// The sample content's font of the map's place titles, under the name the
// map asks for.
constexpr const char* kMapTitleFont = "map_location_title";
// A content path relative to the demo's root folder, registered in the location branch of the Demo
// constructor, after DemoLocation::InstallSample has run.
constexpr const char* kMapTitleFontFolder = "data\\fonts\\map_location_title";
constexpr float kMapTitleFontPixels = 24.0f;
// The GUI's virtual screen; the fountain's position and the default scene's fixed placements are
// laid out against it, while DemoScene follows the real back buffer size each frame.
constexpr std::uint32_t kWidth = 1024;
constexpr std::uint32_t kHeight = 768;
// About 60 frames a second where presenting does not wait for the display.
constexpr auto kFramePeriod = std::chrono::microseconds(16667);

// The fixed part of the help text; ParseOptions appends the minigame types at run time, so the
// list shown is the one --minigame accepts.
const char* const kUsage = "Usage: quillmora_demo [--frames N] [--video FILE]\n"
                           "                      [--location [--tour]] [--hud [--tour]]\n"
                           "                      [--minigame TYPE]\n"
                           "                      [--card-pairs] [--pyro FILE]\n"
                           "Shows the engine drawing into a window until Esc is pressed or\n"
                           "the window is closed; \"~\" opens the developer console, a\n"
                           "click on an inventory slot picks its item up or puts it back,\n"
                           "\"I\" hands over a new item, \"H\" logs a quest hint and \"J\" a\n"
                           "hidden-object hint, \"G\" solves the lamp's quest, whose glint\n"
                           "stops. Ends\n"
                           "with status 2 when the log showed an error line or an\n"
                           "argument is wrong.\n"
                           "  --frames N  end after N frames (N > 0)\n"
                           "  --video F   loop the Ogg Theora video F; its .vkf key-frame\n"
                           "              index must lie beside it (make_demo_video\n"
                           "              writes both)\n"
                           "  --location  play the harbour instead, a place of the test\n"
                           "              content only (the game has none): a click on\n"
                           "              the crate opens its close-up, one on the\n"
                           "              darkening closes it, the lock's bar starts its\n"
                           "              minigame, \"M\" toggles the map, \"D\" the diary\n"
                           "  --tour      with --location: open the close-ups, solve the\n"
                           "              minigame, open and close the map and the diary\n"
                           "              by itself in the first 90 frames; with\n"
                           "              --minigame: close and reopen the game, skip it,\n"
                           "              close and reopen it again in the first 110\n"
                           "              frames\n"
                           "  --hud       the harbour with the in-game panel over it: \"U\"\n"
                           "              slides the panel away and back, \"K\" switches\n"
                           "              the hint and skip buttons, a click starts a hint\n"
                           "              rune ring, \"A\" shows an arrow, \"C\" a comment\n"
                           "              (a click cuts it), \"T\" the dialog (a click the\n"
                           "              next phrase), \"B\" the minigame banner; the\n"
                           "              bar rises at the bottom edge, \"I\" gives an item,\n"
                           "              \"S\" opens the shop's search (a click or \"F\"\n"
                           "              finds an object); with --tour each shows by\n"
                           "              itself, the bar's pages, an item picked up and\n"
                           "              put back and the search after frame 120; with\n"
                           "              --frames the tour's end ends the run, a limit\n"
                           "              reached first is an error\n"
                           "  --minigame TYPE\n"
                           "              play the minigame of that type from its content\n"
                           "              kit instead (the log says how); \"S\" skips and\n"
                           "              the solution shows, \"C\" closes and reopens it\n"
                           "              with its progress kept; the types are listed\n"
                           "              below\n"
                           "  --card-pairs  play the card-pairs game: two turned cards that\n"
                           "              match go to the panel, two pairs there earn an\n"
                           "              item, \"H\" logs a hint; a finished game deals again\n"
                           "  --pyro F    play the particle effect file F (the sample's are\n"
                           "              data/scenes/common/particles/*.pyro) on a circling\n"
                           "              layer: \"P\" hides and shows it, \"O\" switches\n"
                           "              whether the particles follow the layer\n"
                           "  -h, --help  show this text\n";

// Filled by ParseOptions. The Demo constructor picks one mode in the order card pairs, pyro,
// minigame, location, and otherwise the default scene.
struct Options
{
    // 0: until the user ends it.
    std::uint64_t frames = 0;
    // Also set by --hud, because the panel is drawn over the location.
    bool location = false;
    bool hud = false;
    // Read by Run, which steps the minigame, the location or the HUD with it; the default scene
    // and the other modes ignore it.
    bool tour = false;
    // A video file on disk to loop; empty for none.
    std::string video;
    // The minigame to play alone; empty for none.
    std::string miniGame;
    bool cardPairs = false;
    // An effect file on disk to play; empty for none.
    std::string pyro;
};

// Nothing when the demo goes on, else the status to end with.
std::optional<int> ParseOptions(int argc, char** argv, Options& options)
{
    std::string usage = kUsage;
    usage += "Minigame types:\n";
    // One indented line per type, the same list the --minigame check below uses.
    for (const std::string& type : DemoKitMiniGame::Types())
        usage += "  " + type + "\n";
    // The parser gets the whole usage text, so --help shows the type list too.
    TestSupport::ToolArguments arguments("quillmora_demo", usage);
    // --frames is taken as text and checked after parsing, so a bad count gets its own message.
    std::string frames;
    bool framesGiven = false;
    arguments.Value("--frames", frames, &framesGiven);
    arguments.Flag("--location", options.location);
    arguments.Flag("--hud", options.hud);
    arguments.Flag("--tour", options.tour);
    arguments.Value("--video", options.video);
    arguments.Value("--pyro", options.pyro);
    arguments.Flag("--card-pairs", options.cardPairs);
    arguments.Value("--minigame", options.miniGame);
    // Any status from the parser (help shown or a bad argument) ends main with it before the
    // engine is created.
    if (const std::optional<int> status = arguments.Parse(argc, argv, 0, 0))
        return status;
    if (framesGiven)
    {
        // The range starts at 1, so "--frames 0" fails with "--frames needs a positive count, not
        // \"0\""; a limit of 0 is what Run reads as no limit, the default when --frames is absent.
        const std::optional<std::uint64_t> count = TestSupport::ToolArguments::Number(
            frames, 1, std::numeric_limits<std::uint64_t>::max());
        if (!count)
            return arguments.Fail("--frames needs a positive count, not \"" + frames + "\"");
        options.frames = *count;
    }
    // --hud implies --location: DemoHud is made only in the constructor's location branch.
    options.location = options.location || options.hud;
    const std::vector<std::string> types = DemoKitMiniGame::Types();
    // For example "--minigame foo" fails with "no minigame \"foo\" to show" when foo is not among
    // the kit's types.
    if (!options.miniGame.empty() &&
        std::find(types.begin(), types.end(), options.miniGame) == types.end())
        return arguments.Fail("no minigame \"" + options.miniGame + "\" to show");
    // The engine logs a video without its index as an error, which would end
    // the run with status 2 after the fact: refused here, before anything runs.
    if (!options.video.empty())
    {
        // The error_code overloads report a missing or unreadable path as false instead of
        // throwing.
        std::error_code error;
        if (!std::filesystem::is_regular_file(options.video, error))
            return arguments.Fail("no video file \"" + options.video + "\"");
        // The same index path that InstallDemoVideo later copies from, so a file that passes here
        // is there to copy.
        const std::string index = TestSupport::VideoIndexPath(options.video);
        if (!std::filesystem::is_regular_file(index, error))
            return arguments.Fail("no key-frame index \"" + index + "\" beside the video");
    }
    return std::nullopt;
}

// The coloured, textured vertex of the engine's meshes (FVF 0x152).
struct Vertex
{
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR color;
    float u, v;
};
// Nine floats and one 4-byte colour; padding or a reordered field would shift every vertex that
// Place writes through the locked buffer.
static_assert(sizeof(Vertex) == 36, "the device reads 36-byte vertices");

// Converts 0 to 1 float channels through the engine's Color into the packed colour the vertices
// carry.
D3DCOLOR Argb(float r, float g, float b, float a)
{
    return Color{r, g, b, a}.ToARGB();
}

// One quad: a unit square scaled, turned and moved by the world matrix.
struct Sprite
{
    // The centre in pixels, with y measured down from the top; Place flips y for the camera.
    float x = 0.0f;
    float y = 0.0f;
    // Scale factors for the unit quad, so these are the quad's size in pixels.
    float width = 1.0f;
    float height = 1.0f;
    // In radians, through the std::cos and std::sin calls in Place.
    float angle = 0.0f;
    // Top left, top right, bottom right, bottom left.
    D3DCOLOR colors[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    // The largest texture coordinate Place writes. A value of 2 shows the picture twice, which
    // needs a material that is not clamped, as the floor's is.
    float repeatU = 1.0f;
    float repeatV = 1.0f;

    void SetColor(D3DCOLOR color)
    {
        // Gives all four corners the same colour, so the quad has no gradient.
        for (D3DCOLOR& corner : colors)
        {
            corner = color;
        }
    }
};

// Flags of a GUI quad: static, owned, coloured, transparent, depth set by
// its owner; shown.
constexpr std::uint32_t kQuadFlags = 0xC31 | Model::kVisible;

enum class Blend
{
    Opaque,
    Alpha,
    Additive,
};

// Builds a one-texture shader description. Opaque leaves the descriptor's default blending; Alpha
// draws source alpha over the destination; Additive adds the source times its alpha, so
// overlapping glows get lighter. clamp is passed to AddTexture's texture addressing.
ShaderDescriptor Material(const char* texture, Blend blend, bool clamp)
{
    ShaderDescriptor description;
    description.AddTexture(texture, false, clamp);
    if (blend == Blend::Alpha)
    {
        description.SetBlending(true, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    }
    else if (blend == Blend::Additive)
    {
        description.SetBlending(true, BLEND_SRC_ALPHA, BLEND_ONE);
    }
    return description;
}

// Pooled models the model manager draws: a tiled floor, blended cards, a
// ring with glows circling it, a pointer, and a lit box turning under a
// perspective camera.
class DemoScene
{
public:
    // Order matters here: the GUI camera exists before CreateQuad attaches each quad to it, and
    // the pictures are registered under their names before the materials that name them are built.
    DemoScene(ShaderManager& shaders, ModelManager& models, CameraManager& cameras,
              LightManager& lights)
        : m_shaders(shaders), m_models(models), m_cameras(cameras), m_lights(lights)
    {
        // Pixels, y up, depths -500 to 500 in front: the GUI's camera.
        m_camera = cameras.CreateCamera(true);
        m_camera->SetNear(500.0f);
        m_camera->SetFar(-500.0f);
        // The box's camera, made with false where the GUI's is made with true; Update sizes it to
        // the window each frame.
        m_boxCamera = cameras.CreateCamera(false);

        // Shaders find the pictures by name in the texture registry.
        TextureManager& textures = shaders.GetTextureManager();
        // Each generated picture is registered under the name the materials below look up; the
        // destructor releases this same list.
        m_pictures = {textures.CreateTexture(MakeTile(128), "demo_tile", false, false),
                      textures.CreateTexture(MakeGlow(128), "demo_glow", false, false),
                      textures.CreateTexture(MakeRing(256), "demo_ring", false, false),
                      textures.CreateTexture(MakeCard(128), "demo_card", false, false)};

        m_floor = CreateQuad(Material("demo_tile", Blend::Opaque, false));
        // Marks the floor opaque, so it is ordered with the opaque models by the far depth set in
        // Update rather than with the blended quads.
        m_floor->SetFlags(Model::kOpaque);
        for (Model*& card : m_cards)
        {
            card = CreateQuad(Material("demo_card", Blend::Alpha, true));
        }
        m_ring = CreateQuad(Material("demo_ring", Blend::Alpha, true));
        for (Model*& glow : m_glows)
        {
            glow = CreateQuad(Material("demo_glow", Blend::Additive, true));
        }
        m_pointerGlow = CreateQuad(Material("demo_glow", Blend::Additive, true));
        m_pointerRing = CreateQuad(Material("demo_ring", Blend::Alpha, true));

        // The box template stays unpooled; its pooled copy is drawn.
        std::unique_ptr<Model> box =
            ModelManager::CreateBox({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, 0);
        // Copies the template into the pool under the box camera; the unpooled template is freed
        // when the constructor returns.
        m_box = models.CopyModel(m_boxCamera, 0, *box);
        // Applies an opaque card material to the pooled copy, not to the template.
        Material("demo_card", Blend::Opaque, true).ApplyToModel(*m_box);

        // A directional light from the upper front, with a warm diffuse colour; the ambient colour
        // below keeps the box's unlit faces visible.
        m_light = lights.CreateLight();
        m_light->kind = LIGHT_DIRECTIONAL;
        m_light->direction = {-0.4f, -0.5f, -0.75f};
        m_light->diffuse = {1.0f, 0.95f, 0.85f, 1.0f};
        lights.SetAmbientColor({0.25f, 0.25f, 0.3f, 1.0f});
    }

    // Frees what the constructor made: the light, every quad, the box and the pictures, with the
    // cameras released last after the models made against them.
    ~DemoScene()
    {
        m_lights.ReleaseLight(m_light);
        // m_quads holds every model from CreateQuad; the box is not among them and is deleted on
        // its own.
        for (Model* model : m_quads)
        {
            m_models.DeleteModel(model);
        }
        m_models.DeleteModel(m_box);
        for (Texture2D* picture : m_pictures)
        {
            m_shaders.GetTextureManager().ReleaseTexture(picture);
        }
        m_cameras.ReleaseCamera(m_boxCamera);
        m_cameras.ReleaseCamera(m_camera);
    }

    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;

    // Moves the models for this frame; the model manager draws them.
    void Update(float width, float height, float seconds, float cursorX, float cursorY,
                bool pressed)
    {
        // Both cameras are refreshed only when the back buffer size changes, not on every frame.
        FollowWindow(*m_camera, width, height);
        FollowWindow(*m_boxCamera, width, height);
        // Kept for Place, which flips y against this height.
        m_flipHeight = height;
        // The depth restarts every frame, so the order of the Place calls below is the draw order
        // of the blended quads: cards, ring, glows, then the pointer on top.
        m_depth = 0.0f;
        const float pi = std::numbers::pi_v<float>;

        Sprite floor;
        floor.x = width * 0.5f;
        floor.y = height * 0.5f;
        floor.width = width;
        floor.height = height;
        // One repeat per 128 pixels keeps the 128-pixel tile at its own size; a 1024 x 768 window
        // gives 8 x 6 tiles.
        floor.repeatU = width / 128.0f;
        floor.repeatV = height / 128.0f;
        // Corners 0 and 1 are the top, 2 and 3 the bottom, so the floor shades from blue at the
        // top to teal at the bottom.
        floor.colors[0] = floor.colors[1] = Argb(0.15f, 0.2f, 0.45f, 1.0f);
        floor.colors[2] = floor.colors[3] = Argb(0.1f, 0.45f, 0.45f, 1.0f);
        Place(*m_floor, floor);
        // Opaque models draw far first: the floor before the box.
        m_floor->depth = 1.0e9f;

        // Overlapping cards, so the blending shows.
        const float cardTints[3][3] = {
            {1.0f, 0.55f, 0.45f}, {0.5f, 0.9f, 0.5f}, {0.5f, 0.65f, 1.0f}};
        for (int i = 0; i < 3; ++i)
        {
            Sprite card;
            // The cards sit at 30, 50 and 70 percent of the width. Each bobs by 30 pixels and
            // sways by up to 0.25 radians, offset by its index so they move out of step.
            card.x = width * (0.3f + 0.2f * static_cast<float>(i));
            card.y = height * 0.32f + 30.0f * std::sin(seconds * 1.3f + static_cast<float>(i));
            card.width = card.height = 240.0f;
            card.angle = 0.25f * std::sin(seconds * 0.7f + 2.0f * static_cast<float>(i));
            // Alpha 0.85, so the card below shows through where cards overlap.
            card.SetColor(Argb(cardTints[i][0], cardTints[i][1], cardTints[i][2], 0.85f));
            Place(*m_cards[i], card);
        }

        Sprite ring;
        ring.x = width * 0.5f;
        ring.y = height * 0.66f;
        ring.width = ring.height = 300.0f;
        // The ring turns at 0.8 radians a second.
        ring.angle = seconds * 0.8f;
        Place(*m_ring, ring);

        // Glows circling the ring, lighter where they overlap.
        for (int i = 0; i < 6; ++i)
        {
            // Six glows 2π/6 apart, that is 60 degrees, turning at 1.1 radians a second on a
            // 190-pixel radius about the ring's centre.
            const float angle = seconds * 1.1f + 2.0f * pi * static_cast<float>(i) / 6.0f;
            Sprite glow;
            glow.x = ring.x + 190.0f * std::cos(angle);
            glow.y = ring.y + 190.0f * std::sin(angle);
            glow.width = glow.height = 150.0f;
            // Three cosines a third of a turn apart sweep a hue wheel; i = 0 gives (1, 0.25,
            // 0.25), a light red.
            const float hue = static_cast<float>(i) / 6.0f;
            glow.SetColor(Argb(0.5f + 0.5f * std::cos(2.0f * pi * hue),
                               0.5f + 0.5f * std::cos(2.0f * pi * (hue - 1.0f / 3.0f)),
                               0.5f + 0.5f * std::cos(2.0f * pi * (hue + 1.0f / 3.0f)), 0.9f));
            Place(*m_glows[i], glow);
        }

        // The pointer: a warm glow in a small ring, larger while a button is down.
        Sprite pointerGlow;
        pointerGlow.x = cursorX;
        pointerGlow.y = cursorY;
        // 200 pixels while the button is down, 140 otherwise, and the colour shifts to orange-red;
        // the ring shrinks to 80 from 120 in the same way.
        pointerGlow.width = pointerGlow.height = pressed ? 200.0f : 140.0f;
        pointerGlow.SetColor(pressed ? Argb(1.0f, 0.5f, 0.3f, 1.0f) : Argb(1.0f, 0.9f, 0.5f, 1.0f));
        Place(*m_pointerGlow, pointerGlow);
        Sprite pointerRing;
        pointerRing.x = cursorX;
        pointerRing.y = cursorY;
        pointerRing.width = pointerRing.height = pressed ? 120.0f : 80.0f;
        // A negative angle, so the pointer ring turns against the big ring at 2 radians a second.
        pointerRing.angle = -seconds * 2.0f;
        Place(*m_pointerRing, pointerRing);

        // The box turns about two axes, low on the left.
        const float half = seconds * 0.5f;
        const Quaternion spin{0.35f * std::sin(half), 0.9f * std::sin(half), 0.0f, std::cos(half)};
        // Reset first, so the transform is rebuilt each frame rather than building up over frames.
        m_box->ResetTransform();
        m_box->MultiplyTransform(Matrix4::Rotation(spin));
        m_box->MultiplyTransform(Matrix4::Translation({-3.6f, -1.9f, -9.0f}));
    }

private:
    Model* CreateQuad(const ShaderDescriptor& description)
    {
        // Room for four vertices and four indices under the GUI camera; Place fills the vertices
        // every frame.
        Model* model = m_models.CreateModel(kQuadFlags, 4, 4, &description, m_camera, false, false);
        // One strip quad: bottom left, bottom right, top left, top right.
        const std::uint32_t strip[4] = {3, 2, 0, 1};
        // As a strip, the indices give two triangles, (3, 2, 0) and (2, 0, 1), which share one
        // diagonal.
        model->GetIndexBuffer().SetIndices(4, strip);
        // The local bounds match the ±0.5 vertices that Place writes; the world matrix scales both
        // alike.
        model->GetBox().localMin = {-0.5f, -0.5f, -0.5f};
        model->GetBox().localMax = {0.5f, 0.5f, 0.5f};
        // Recorded so that the destructor deletes every quad.
        m_quads.push_back(model);
        return model;
    }

    static void FollowWindow(Camera& camera, float width, float height)
    {
        // Update runs only on a change, so the projection is not recomputed on every frame.
        if (camera.GetWidth() != width || camera.GetHeight() != height)
        {
            camera.SetWidth(width);
            camera.SetHeight(height);
            camera.Update();
        }
    }

    // Writes the sprite into its model; later sprites draw over earlier ones.
    void Place(Model& model, const Sprite& sprite)
    {
        // Row-major: m[0] to m[3] are the first row, with the translation in the last column
        // (m[3], m[7]). The upper left 2 x 2 block is the rotation with width and height scales.
        const float cosine = std::cos(sprite.angle);
        const float sine = std::sin(sprite.angle);
        Matrix4 world;
        world.m[0] = cosine * sprite.width;
        world.m[1] = -sine * sprite.height;
        world.m[3] = sprite.x;
        world.m[4] = sine * sprite.width;
        world.m[5] = cosine * sprite.height;
        world.m[7] = sprite.y;
        // The scene is laid out in pixels y down; the camera's y goes up.
        for (int column = 4; column < 7; ++column)
        {
            world.m[column] = -world.m[column];
        }
        world.m[7] = m_flipHeight - world.m[7];
        model.ResetTransform();
        model.MultiplyTransform(world);

        // Row 0 of a picture is its bottom, so the top edge (y down) takes
        // the largest v.
        const float u = sprite.repeatU;
        const float v = sprite.repeatV;
        VertexBuffer& buffer = model.GetVertexBuffer();
        // Locks the quad's four vertices and writes them through the Vertex layout that the
        // static_assert pins to 36 bytes.
        auto* vertices = static_cast<Vertex*>(buffer.Lock(0, 4));
        // Local y = -0.5 lands at the top of the screen after the flip, so vertex 0 is the top
        // left corner and takes colors[0] and the largest v.
        vertices[0] = {-0.5f, -0.5f, 0.0f, 0, 0, 1, sprite.colors[0], 0, v};
        vertices[1] = {0.5f, -0.5f, 0.0f, 0, 0, 1, sprite.colors[1], u, v};
        vertices[2] = {0.5f, 0.5f, 0.0f, 0, 0, 1, sprite.colors[2], u, 0};
        vertices[3] = {-0.5f, 0.5f, 0.0f, 0, 0, 1, sprite.colors[3], 0, 0};
        // Unlocked before the frame is drawn; the buffer is rewritten on every Place call.
        buffer.Unlock();
        // Transparent models draw in ascending depth.
        model.depth = m_depth;
        // Each later sprite gets a larger depth, so it draws over the earlier ones.
        m_depth += 1.0f;
    }

    ShaderManager& m_shaders;
    ModelManager& m_models;
    CameraManager& m_cameras;
    LightManager& m_lights;
    Camera* m_camera = nullptr;
    Camera* m_boxCamera = nullptr;
    Light* m_light = nullptr;
    // The window height of the current frame, set in Update before any Place call.
    float m_flipHeight = 0.0f;
    // The next blended quad's depth, counting from 0 each frame.
    float m_depth = 0.0f;
    std::vector<Texture2D*> m_pictures;
    // Every quad from CreateQuad, the floor included, for the destructor.
    std::vector<Model*> m_quads;
    Model* m_floor = nullptr;
    Model* m_cards[3] = {};
    Model* m_ring = nullptr;
    Model* m_glows[6] = {};
    Model* m_pointerGlow = nullptr;
    Model* m_pointerRing = nullptr;
    Model* m_box = nullptr;
};

// A dark blue picture, lighter towards its top edge, behind the console.
std::unique_ptr<Image> MakeConsoleBackground(std::uint32_t size)
{
    auto image = std::make_unique<Image>();
    // A square 32-bit picture, size pixels on each side.
    image->Create(size, size, 32, true);
    for (std::uint32_t row = 0; row < size; ++row)
    {
        // Row 0 is the picture's bottom, so the bytes rise with the row. For size 64, row 0 gives
        // 10, 16 and 40, and row 63 about 29, 45 and 99, each with alpha 255.
        const float up = static_cast<float>(row) / static_cast<float>(size);
        std::uint8_t* pixel = image->GetRow(row);
        for (std::uint32_t column = 0; column < size; ++column, pixel += 4)
        {
            pixel[0] = static_cast<std::uint8_t>(10.0f + 20.0f * up);
            pixel[1] = static_cast<std::uint8_t>(16.0f + 30.0f * up);
            pixel[2] = static_cast<std::uint8_t>(40.0f + 60.0f * up);
            pixel[3] = 255;
        }
    }
    return image;
}

// The console's font, made at build time, copied into the demo's data;
// returns its content path. Its description names its picture by this folder.
std::string InstallConsoleFont(const std::wstring& baseFolder)
{
    // The returned content path, relative to the demo's root folder.
    const std::string folder = "data\\fonts\\dejavu_sans_mono";
    const std::wstring target = baseFolder + L"\\" + NarrowToWide(folder);
    // The target folder chain is made first, then the build-time font folder named by
    // QM_DEMO_CONSOLE_FONT_FOLDER is copied into it.
    CreateFolderChain(target);
    CopyFolderTo(NarrowToWide(QM_DEMO_CONSOLE_FONT_FOLDER), target);
    return folder;
}

// Registers the font of an installed folder under name.
void RegisterFont(const std::string& folder, const std::string& name, float pixels)
{
    // The folder must hold font.srf and font.fnt; the font's description draws with alpha
    // blending.
    ShaderDescriptor description(folder + "\\font.srf");
    description.SetBlending(true, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    GUIFont* font = GUIManager::instance->GetFontManager().LoadFont(
        false, name, folder + "\\font.fnt", description);
    // The size is set only when LoadFont returned a font; a font that did not load is skipped
    // here.
    if (font != nullptr)
    {
        font->SetSize(pixels);
    }
}

// The demo's pictures are made in code, so its texture information file
// lists nothing: total length, magic, version 100 and no entries.
void WriteEmptyTextureInfo(const std::wstring& folder)
{
    // Written under the demo's data folder, before the engine is built: the Demo constructor calls
    // this inside m_engine's initializer.
    const std::wstring path = folder + L"\\data\\textures.tsf";
    CreateFolderChain(path);
    const std::uint8_t bytes[17] = {17, 0, 0, 0, 'Z', 'E', 'T', 'S', 'F', 100, 0, 0, 0, 0, 0, 0, 0};
    // If the file cannot be opened, nothing is written and this function raises no error.
    if (std::FILE* file = compat::OpenFile(path, "wb"))
    {
        std::fwrite(bytes, 1, sizeof(bytes), file);
        std::fclose(file);
    }
}

// A small gameplay for the hint key: two quests at the yard, the second
// opened by the first, and the mill next to it.
constexpr const char* kHintLocation = "yard";

void WriteHintFiles(const std::wstring& folder)
{
    // read_sign and open_gate are both at the yard; open_gate depends on read_sign and is the
    // final quest, and the mill has no quests.
    WriteDemoText(folder + L"\\data\\hints\\quests.xml",
                  "<quests final_quest=\"open_gate\">"
                  "<yard>"
                  "<read_sign type=\"dialog\" dialog=\"sign\" highlight_layer=\"sign\"/>"
                  "<open_gate type=\"dialog\" dialog=\"gate\" highlight_layer=\"gate\">"
                  "<dependency><read_sign/></dependency></open_gate>"
                  "</yard><mill/></quests>");
    // The yard and the mill lead to each other. These two paths must match the ones the Demo
    // constructor hands to HintSystem.
    WriteDemoText(folder + L"\\data\\hints\\navigation.xml",
                  "<navigation><yard><mill/></yard><mill><yard/></mill></navigation>");
}

// Content names are relative to the demo's folder: the video and its index
// are copied there. Returns the content name.
std::string InstallDemoVideo(const std::wstring& folder, const std::string& source)
{
    namespace fs = std::filesystem;
    // NativePath turns the engine's wide path into one std::filesystem accepts.
    const fs::path target = fs::path(compat::NativePath(folder + L"\\data\\demo_video"));
    fs::create_directories(target);
    // overwrite_existing replaces a copy from an earlier run; a failed copy throws
    // filesystem_error, which main turns into status 1.
    fs::copy_file(source, target / "video.ogv", fs::copy_options::overwrite_existing);
    fs::copy_file(TestSupport::VideoIndexPath(source), target / "video.vkf",
                  fs::copy_options::overwrite_existing);
    // A content name relative to the root folder, in the backslash form the engine's other content
    // paths use here.
    return "data\\demo_video\\video.ogv";
}

EngineSettings DemoSettings(const std::wstring& folder)
{
    EngineSettings settings;
    settings.applicationName = kTitle;
    settings.version = kVersion;
    settings.rootFolder = folder;
    settings.configFolder = folder;
    settings.configName = L"quillmora_demo";
    // The log goes to the demo's folder; Run counts its error lines through the console at the
    // end.
    settings.logEnabled = true;
    settings.logFolder = folder;
    settings.logName = L"quillmora_demo";
    settings.usePacks = false;
    // The settings file may hold anything; the demo's window stays 1024 x 768.
    settings.forceDefaultVideoMode = true;
    settings.defaultVideoMode = kVideoMode;
    // Full screen and wide screen are forced to their defaults too, like the video mode, so a
    // saved settings file does not change the window.
    settings.forceDefaultFullScreen = true;
    settings.forceDefaultWideScreen = true;
    settings.centreWindow = true;
    return settings;
}

// The engine with the demo's scene, particle fountain, dialog and console.
class Demo
{
public:
    // The comma operator writes the empty texture information file before DemoSettings is built
    // and the engine constructed. m_shaders binds to ShaderManager::instance, which is read only
    // after m_engine is built because m_engine is declared first.
    Demo(const std::wstring& folder, const std::string& video, bool location,
         const std::string& miniGame, bool cardPairs, const std::string& pyro = {},
         bool hud = false)
        : m_engine((WriteEmptyTextureInfo(folder), DemoSettings(folder))),
          m_shaders(*ShaderManager::instance)
    {
        // Prints where the engine writes its log, as a native path.
        std::printf("Log: %s\n", compat::NativePath(MessageManager::instance->GetPath()).c_str());
        GUIManager& gui = *GUIManager::instance;
        // The GUI lays itself out on a kWidth x kHeight virtual screen.
        gui.SetVirtualScreen(static_cast<float>(kWidth), static_cast<float>(kHeight));

        // Both fonts are registered before the console, which is built with kConsoleFont.
        RegisterFont(InstallDemoFont(folder), kDemoFontName, static_cast<float>(kDemoFontPixels));
        RegisterFont(InstallConsoleFont(folder), kConsoleFont, kConsoleFontPixels);
        // The console's picture is registered under the name the descriptor below looks up.
        m_consoleBackground = m_shaders.GetTextureManager().CreateTexture(
            MakeConsoleBackground(64), "demo_console", false, false);
        ShaderDescriptor background;
        background.AddTexture("demo_console", false, true);
        background.SetBlending(true, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
        // The engine deletes the console.
        Console::instance = new Console(&background, kConsoleFont, m_engine.GetTitleWithVersion(),
                                        0.95f, 308.0f, 1000.0f);
        // The running clock whose time the default scene and the pyro mode read each frame.
        m_clock = TimerManager::instance->CreateTimer(0.0f, true);
        // Each special mode returns early and leaves the default scene's members null; EndFrame
        // and the destructor test the same pointers to tell the modes apart.
        if (cardPairs)
        {
            m_cardPairs = std::make_unique<DemoCardPairs>(folder);
            return;
        }
        if (!pyro.empty())
        {
            m_pyro = std::make_unique<DemoPyro>(folder, pyro);
            return;
        }
        if (!miniGame.empty())
        {
            m_miniGame = std::make_unique<DemoKitMiniGame>(folder, miniGame);
            return;
        }
        if (location)
        {
            DemoLocation::InstallSample(folder, QM_SAMPLE_FOLDER);
            // The map's title font is registered after the sample is installed and before the
            // location is made.
            RegisterFont(kMapTitleFontFolder, kMapTitleFont, kMapTitleFontPixels);
            m_location = std::make_unique<DemoLocation>(folder, m_shaders);
            if (hud)
            {
                // The HUD's content is installed only with --hud, after the location it is drawn
                // over.
                DemoHud::InstallSample(folder, QM_SAMPLE_FOLDER);
                m_hud = std::make_unique<DemoHud>();
            }
            return;
        }

        m_scene = std::make_unique<DemoScene>(m_shaders, *ModelManager::instance,
                                              *CameraManager::instance, *LightManager::instance);
        // The fountain stands at 85 percent of the width and is laid out against the virtual
        // screen.
        m_fountain = CreateFountain(folder, "demo_glow", kWidth * 0.85f, kWidth, kHeight);
        m_dialog = CreateDemoDialog(gui, m_shaders.GetTextureManager(), kDemoFontName);
        // Upper left, over the floor: wrapped, centred, with a coloured run.
        m_paragraph = MakeDemoParagraph(gui.GetFontManager(), kDemoFontName, gui.GetCamera(),
                                        {24.0f, 560.0f}, {330.0f, 190.0f});
        // Lower right, clear of the dialog and the glows.
        m_star = std::make_unique<DemoPackSprite>(folder, Vector2{740.0f, 90.0f});
        // The hint files are written before HintSystem reads them in its constructor.
        WriteHintFiles(folder);
        m_hints = std::make_unique<VovizUrozez::HintSystem>(
            m_variables, "data\\hints\\navigation.xml", "data\\hints\\quests.xml");
        m_scenePlayer = std::make_unique<DemoScenePlayer>(folder, m_shaders);
        // Its trail is the fountain's particle file.
        m_inventory = std::make_unique<DemoInventory>(folder, m_shaders, m_variables);
        m_search = std::make_unique<DemoSearch>(folder, m_shaders);
        m_glints = std::make_unique<DemoGlints>(folder, m_shaders);
        // A video is played only in the default mode; each special mode has returned before this
        // point.
        if (!video.empty())
        {
            // Lower right, at the video's own size, looping.
            const GameTools::VideoPlayerFiles files{InstallDemoVideo(folder, video), "", "", ""};
            m_video = std::make_unique<GameTools::VideoPlayer>(
                files, nullptr, Vector2{560.0f, 40.0f}, Vector2{}, nullptr);
            m_video->SetLoop(true);
            m_video->SetShown(true);
            m_video->Play();
        }
    }

    // The timer and the console picture are released in every mode. m_engine, the first member
    // declared, is destroyed after this body, so every release here runs while the engine's
    // managers still exist.
    ~Demo()
    {
        TimerManager::instance->ReleaseTimer(m_clock);
        m_shaders.GetTextureManager().ReleaseTexture(m_consoleBackground);
        // A special mode owns only its one object, plus the HUD with --hud, so nothing of the
        // default scene needs releasing.
        if (m_location || m_miniGame || m_cardPairs || m_pyro)
        {
            m_pyro.reset();
            m_hud.reset();
            m_location.reset();
            m_miniGame.reset();
            m_cardPairs.reset();
            return;
        }
        m_inventory.reset();
        m_glints.reset();
        // The scene's sprites live in the star's sprite manager: they go first.
        m_search.reset();
        m_scenePlayer.reset();
        m_star.reset();
        m_video.reset();
        m_paragraph.reset();
        // The dialog's controls go back to the GUI manager and its pictures to the texture
        // manager.
        DestroyDemoDialog(*GUIManager::instance, m_shaders.GetTextureManager(), m_dialog);
        ReleaseFountain(m_fountain);
        m_scene.reset();
    }

    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

    // Runs until Esc (with the console closed), the window's close or
    // frameLimit frames (0: no limit). Returns the number of error lines the
    // log showed.
    std::size_t Run(std::uint64_t frameLimit, bool tour)
    {
        std::uint64_t frames = 0;
        // -1 differs from the first rate read, so the first EndFrame sets the title.
        std::int32_t shownRate = -1;
        // A frameLimit of 0 sets no frame limit; otherwise exactly frameLimit frames run unless
        // the run ends sooner.
        while (Config::instance->GetBool("exit") && (frameLimit == 0 || frames < frameLimit))
        {
            // Taken before the frame's work, so sleep_until below caps the frame, not the gap
            // between frames.
            const auto frameStart = std::chrono::steady_clock::now();
            m_engine.BeginFrame();
            Controls& controls = *Controls::instance;
            // Esc counts only while the console is closed; with the console open, the key is left
            // to the console.
            if (controls.IsKeyPressedOnce("ESCAPE") &&
                Console::instance->GetState() == CONSOLE_CLOSED)
            {
                m_engine.RequestExit();
            }
            // False while the console is open; each mode gets it so that typing in the console
            // does not trigger game keys.
            const bool keys = Console::instance->GetState() == CONSOLE_CLOSED;
            if (m_cardPairs)
            {
                // Each mode's branch runs the engine's update, then its own update, then EndFrame,
                // and skips the default scene.
                m_engine.Update();
                m_cardPairs->Update(keys);
                EndFrame(shownRate);
                ++frames;
                std::this_thread::sleep_until(frameStart + kFramePeriod);
                continue;
            }
            if (m_pyro)
            {
                m_engine.Update();
                m_pyro->Update(keys, m_clock->GetTime());
                EndFrame(shownRate);
                ++frames;
                std::this_thread::sleep_until(frameStart + kFramePeriod);
                continue;
            }
            if (m_miniGame)
            {
                m_engine.Update();
                if (tour)
                    m_miniGame->TourStep(frames);
                m_miniGame->Update(keys);
                EndFrame(shownRate);
                ++frames;
                std::this_thread::sleep_until(frameStart + kFramePeriod);
                continue;
            }
            if (m_location)
            {
                m_engine.Update();
                // M and D are handled here rather than in DemoLocation, and only while the console
                // is closed.
                if (keys && controls.IsKeyPressedOnce("M"))
                    m_location->ToggleMap();
                if (keys && controls.IsKeyPressedOnce("D"))
                    m_location->ToggleDiary();
                // With the HUD, the location's own tour is not run; the HUD has its own tour.
                if (tour && !m_hud)
                    m_location->TourStep(frames);
                m_location->Update();
                if (m_hud)
                {
                    if (tour)
                        m_hud->TourStep(frames);
                    m_hud->Update(keys);
                    // A counted run has shown what it came for.
                    if (tour && frameLimit != 0 && m_hud->IsTourOver())
                        m_engine.RequestExit();
                }
                EndFrame(shownRate);
                ++frames;
                std::this_thread::sleep_until(frameStart + kFramePeriod);
                continue;
            }
            if (controls.IsKeyPressedOnce("H") && keys)
            {
                // The hint system logs its search; the answer follows.
                VovizUrozez::HintResult hint;
                // Always asks for the yard, the location WriteHintFiles set up.
                m_hints->GetHint(kHintLocation, hint);
                MessageManager::instance->Write(L"Hint for '" + NarrowToWide(kHintLocation) +
                                                L"': layer '" + NarrowToWide(hint.layer) +
                                                L"', item '" + NarrowToWide(hint.item) + L"'");
            }
            if (controls.IsKeyPressedOnce("J") && keys)
                m_search->LogHint();
            if (controls.IsKeyPressedOnce("G") && keys)
                m_glints->SolveLampQuest();
            // In the default mode, the engine's update comes after the hint keys are read.
            m_engine.Update();

            float cursorX = 0.0f;
            float cursorY = 0.0f;
            controls.GetCursorPosition(cursorX, cursorY);
            // The scene follows the real back buffer size rather than kWidth and kHeight; the cast
            // relies on the D3D8 render system being the one in use.
            const D3DPRESENT_PARAMETERS& present =
                static_cast<RenderSystem_D3D8&>(*RenderSystem::instance).GetPresentParameters();
            m_scene->Update(static_cast<float>(present.BackBufferWidth),
                            static_cast<float>(present.BackBufferHeight), m_clock->GetTime(),
                            cursorX, cursorY, controls.IsKeyPressed("MOUSE1"));
            PollDemoDialog(m_dialog);
            m_star->Update();
            m_scenePlayer->Update();
            m_inventory->Update();
            m_search->Update();
            m_glints->Update();
            if (m_video)
                m_video->Update();

            // The GUI is drawn before the paragraph, so the paragraph lies on top of it.
            GUIManager::instance->Render();
            // Built directly, not pooled: the demo draws it itself.
            m_paragraph->Render();
            EndFrame(shownRate);
            ++frames;
            std::this_thread::sleep_until(frameStart + kFramePeriod);
        }
        MessageManager::instance->Write(L"Demo ended after " +
                                        NarrowToWide(std::to_string(frames)) + L" frames");
        // The console has gathered every line of the run; errors are red.
        std::size_t errors = 0;
        // Written after the last frame, so counted here.
        if (tour && m_hud && !m_hud->IsTourOver())
        {
            MessageManager::instance->Error(L"HUD: the tour ended before its last step");
            std::fprintf(stderr, "quillmora_demo: the HUD tour ended before its last step\n");
            ++errors;
        }
        // Every line the console gathered over the run is checked.
        for (const auto& line : Console::instance->GetLines())
        {
            // Only the exact colour (1, 0, 0) counts as an error line.
            if (line->color.r == 1.0f && line->color.g == 0.0f && line->color.b == 0.0f)
            {
                std::fprintf(stderr, "quillmora_demo: logged error: %s\n",
                             WideToNarrow(line->text).c_str());
                ++errors;
            }
        }
        return errors;
    }

private:
    // Draws the pooled models and presents; the title shows the frame rate.
    void EndFrame(std::int32_t& shownRate)
    {
        // In the default mode, Run has already drawn the GUI before the paragraph; the special
        // modes draw it here.
        if (m_location || m_miniGame || m_cardPairs || m_pyro)
            GUIManager::instance->Render();
        // The render lists are built from the pooled models' flags and depths before drawing.
        ModelManager::instance->BuildRenderLists();
        ModelManager::instance->Render();
        const std::int32_t rate = TimerManager::instance->GetFramesPerSecond();
        // The title changes only when the rate changes, not on every frame.
        if (rate != shownRate)
        {
            shownRate = rate;
            Window::instance->SetTitle(m_engine.GetTitleWithVersion() + L" - " +
                                       NarrowToWide(IntToString(rate)) + L" fps");
        }
        m_engine.EndFrame();
    }

    Engine m_engine;
    ShaderManager& m_shaders;
    std::unique_ptr<DemoScene> m_scene;
    Fountain m_fountain;
    DemoDialog m_dialog;
    std::unique_ptr<GUITextLabel> m_paragraph;
    // Shared by the hint system and the inventory, and declared before both, so it is built before
    // them and destroyed after them.
    SceneTools::SceneVariableManager m_variables;
    std::unique_ptr<VovizUrozez::HintSystem> m_hints;
    std::unique_ptr<DemoPackSprite> m_star;
    std::unique_ptr<DemoScenePlayer> m_scenePlayer;
    std::unique_ptr<DemoInventory> m_inventory;
    std::unique_ptr<DemoSearch> m_search;
    std::unique_ptr<DemoGlints> m_glints;
    // Released in every mode by the destructor.
    Texture2D* m_consoleBackground = nullptr;
    Timer* m_clock = nullptr;
    std::unique_ptr<GameTools::VideoPlayer> m_video;
    std::unique_ptr<DemoLocation> m_location;
    std::unique_ptr<DemoHud> m_hud;
    std::unique_ptr<DemoKitMiniGame> m_miniGame;
    std::unique_ptr<DemoCardPairs> m_cardPairs;
    std::unique_ptr<DemoPyro> m_pyro;
};

} // namespace
} // namespace QuillmoraDemo

int main(int argc, char** argv)
{
    QuillmoraDemo::Options options;
    if (const std::optional<int> status = QuillmoraDemo::ParseOptions(argc, argv, options))
        return *status;
    // A missing locale is only reported; the demo goes on.
    if (!SetProcessLocale())
    {
        std::fputs("quillmora_demo: the C.UTF-8 locale is missing; text stays in \"C\"\n", stderr);
    }
    std::wstring folder = compat::AppDataFolder();
    if (!folder.empty())
    {
        // The demo's own folder under the per-user application data folder.
        folder += L"\\quillmora_demo";
        compat::MakeFolder(folder);
    }
    try
    {
        QuillmoraDemo::Demo demo(folder, options.video, options.location, options.miniGame,
                                 options.cardPairs, options.pyro, options.hud);
        // Any error line in the log, or an unfinished HUD tour, ends the run with status 2.
        if (demo.Run(options.frames, options.tour) != 0)
        {
            return 2;
        }
    }
    catch (const Error& error)
    {
        // Engine errors thrown while building or running the demo end it with status 1.
        std::fprintf(stderr, "quillmora_demo: %s\n", WideToNarrow(error.GetMessageText()).c_str());
        return 1;
    }
    catch (const std::filesystem::filesystem_error& error)
    {
        // Failed copies of the video or of other content end the run with status 1 as well.
        std::fprintf(stderr, "quillmora_demo: %s\n", error.what());
        return 1;
    }
    return 0;
}
