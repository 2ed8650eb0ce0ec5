/*
 * Checks Camera's projections and rectangles, its view matrix and axes, the Frustum built from
 * them, CameraManager's id bookkeeping, and Camera_D3D8's device calls and pixels.
 * CameraRenderSystem stands in as the render system instance. The cameras the manager creates come
 * back as NotingCamera, which appends itself to a shared list on each Update, and view uploads are
 * only counted. FakeWindow supplies the window and desktop sizes that the viewport and the
 * full-screen widening follow. Each camera is configured with setters, Update computes its
 * matrices, and the getters or Apply then read them.
 */
#include "engine/resources/Camera.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/d3d8/D3D8Control.h"
#include "engine/core/BoundingBox.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/Camera_D3D8.h"
#include "engine/resources/Frustum.h"
#include "tests/support/StubRenderSystem.h"
#include "tests/support/platform/FakeWindow.h"
#include "tests/support/render/D3D8TestDevice.h"
#include "tests/support/render/SharedD3D8DeviceTest.h"

using namespace ZephraEngine;

namespace
{

// Makes base cameras that note their updates, and counts the view matrices
// sent to the device.
class CameraRenderSystem : public TestSupport::StubRenderSystem
{
public:
    // The constructor makes this object the render system instance and the destructor clears it,
    // so tests that create cameras through a manager or call Apply keep one alive for as long as
    // they do.
    CameraRenderSystem() { instance = this; }
    ~CameraRenderSystem() override { instance = nullptr; }

    Camera* CreateCamera(bool orthographic) override;
    // Counts view uploads instead of performing them, so a test can tell when Apply sent the view.
    void UpdateViewMatrix() override { ++viewUpdates; }

    // Cameras in the order their Update ran; UpdateFollowsTheWindowAndClearsTheCurrentCamera
    // compares it with the ids-in-use order.
    std::vector<const Camera*> updated;
    int viewUpdates = 0;
};

class NotingCamera : public Camera
{
public:
    // Keeps a reference to the render system's list, not a copy, so that list must outlive the
    // camera.
    NotingCamera(bool orthographic, std::vector<const Camera*>& updated)
        : Camera(orthographic), m_updated(updated)
    {
    }
    void Update() override
    {
        // The base update runs first, so a camera is recorded only after its matrices are
        // computed.
        Camera::Update();
        m_updated.push_back(this);
    }

private:
    std::vector<const Camera*>& m_updated;
};

Camera* CameraRenderSystem::CreateCamera(bool orthographic)
{
    return new NotingCamera(orthographic, updated);
}

struct Element
{
    int index;
    float value;
};

// Every one of the 16 elements that is not listed is expected to be 0. The tolerance is 1e-5 for
// values up to 1 in size and relative to the value beyond that. If an index is listed twice, the
// last entry wins.
void ExpectElements(const Matrix4& matrix, const std::vector<Element>& elements)
{
    for (int index = 0; index < 16; ++index)
    {
        float expected = 0.0f;
        for (const Element& element : elements)
        {
            if (element.index == index)
                expected = element.value;
        }
        EXPECT_NEAR(expected, matrix.m[index], 1e-5f * std::max(1.0f, std::fabs(expected)))
            << "element " << index;
    }
}

void ExpectVector(const Vector3& expected, const Vector3& actual, float tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

} // namespace

TEST(Camera, FreshCamerasGiveTheKnownProjections)
{
    struct Case
    {
        const char* name;
        bool orthographic;
        float nearPlane, farPlane;
        std::vector<Element> base, baseBiased, device, deviceBiased;
    };
    // Perspective: field of view and aspect as made, so r = tan(pi / 6).
    const float x = 1.0f / (0.57735027f * 1.3333334f);
    const float y = 1.0f / 0.57735027f;
    // Orthographic 1024 x 768: the same scale and offset in every form.
    auto ortho = [](float element10, float element14)
    {
        return std::vector<Element>{{0, 2.0f / 1024}, {5, 2.0f / 768}, {10, element10}, {12, -1.0f},
                                    {13, -1.0f},      {14, element14}, {15, 1.0f}};
    };
    // With near 1 and far 1000 the base perspective has -1 in element 11, -(f+n)/(f-n) = -1001/999
    // in 10 and -2fn/(f-n) = -2000/999 in 14. The z-biased forms use a far plane one unit further,
    // 1001, giving -1002/1000 and -2002/1000. The device form has +1 in 11, f/(f-n) = 1000/999 in
    // 10 and -fn/(f-n) = -1000/999 in 14.
    const std::vector<Case> cases = {
        {"perspective",
         false,
         1.0f,
         1000.0f,
         {{0, x}, {5, y}, {10, -1001.0f / 999}, {11, -1.0f}, {14, -2000.0f / 999}},
         {{0, x}, {5, y}, {10, -1002.0f / 1000}, {11, -1.0f}, {14, -2002.0f / 1000}},
         {{0, x}, {5, y}, {10, 1000.0f / 999}, {11, 1.0f}, {14, -1000.0f / 999}},
         {{0, x}, {5, y}, {10, 1001.0f / 1000}, {11, 1.0f}, {14, -1001.0f / 1000}}},
        {"orthographic", true, 1.0f, 1000.0f, ortho(-1.0f / 999, -1.0f / 999),
         ortho(-2.0f / 1000, -1002.0f / 1000), ortho(-1.0f / 999, -1.0f / 999),
         ortho(-1.0f / 1000, -1.0f / 1000)},
        // The GUI camera: depth from +500 in front to -500 behind.
        {"orthographic GUI depth", true, 500.0f, -500.0f, ortho(1.0f / 1000, 0.5f),
         ortho(2.0f / 1000, 1.0f / 1000), ortho(1.0f / 1000, 0.5f),
         ortho(1.0f / 999, 500.0f / 999)},
    };
    // For the orthographic device forms, element 10 is 1/(n-f) and 14 is n/(n-f). Near 1 and far
    // 1000 give -1/999 twice. The GUI's near 500 and far -500 give 1/1000 and 0.5, and its biased
    // far of -499 gives 1/999 and 500/999.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // No device call is made by an update.
        Camera_D3D8 camera(nullptr, c.orthographic);
        camera.SetWidth(1024.0f);
        camera.SetHeight(768.0f);
        camera.SetNear(c.nearPlane);
        camera.SetFar(c.farPlane);
        camera.Update();
        ExpectElements(camera.GetProjection(), c.base);
        ExpectElements(camera.GetZBiasedProjection(), c.baseBiased);
        ExpectElements(camera.GetDeviceProjection(), c.device);
        ExpectElements(camera.GetDeviceZBiasedProjection(), c.deviceBiased);
    }
}

// For a fresh perspective camera the half height is r = tan(pi/6) ≈ 0.57735, as in the projection
// test, and the half width is 4/3 of it, ≈ 0.7698.
TEST(Camera, PerspectiveNearRectangleIsTheFourByThreeArea)
{
    Camera camera(false);
    camera.Update();
    const Camera::Rectangle& area = camera.GetNearRectangle();
    EXPECT_NEAR(0.57735f, area.top, 1e-5f);
    EXPECT_NEAR(-0.57735f, area.bottom, 1e-5f);
    EXPECT_NEAR(0.7698f, area.right, 1e-4f);
    EXPECT_NEAR(-0.7698f, area.left, 1e-4f);
}

// The device projection follows a change in the frame it is made, and the
// very first one is already finite.
TEST(Camera_D3D8, DeviceProjectionFollowsTheSameUpdate)
{
    // An orthographic camera's first Update must already give only finite device elements, with
    // m[0] equal to 2/width.
    Camera_D3D8 camera(nullptr, true);
    camera.SetWidth(640.0f);
    camera.SetHeight(480.0f);
    camera.Update();
    for (float element : camera.GetDeviceProjection().m)
        ASSERT_TRUE(std::isfinite(element));
    EXPECT_FLOAT_EQ(2.0f / 640, camera.GetDeviceProjection().m[0]);

    camera.SetWidth(320.0f);
    camera.SetNear(2.0f);
    camera.SetFar(10.0f);
    // Width 320, near 2 and far 10 all reach the device projection in the same Update: m[0] =
    // 2/320 and m[10] = 1/(n-f) = 1/(2-10), while the biased far of 11 gives 1/(2-11).
    camera.Update();
    EXPECT_FLOAT_EQ(2.0f / 320, camera.GetDeviceProjection().m[0]);
    EXPECT_FLOAT_EQ(1.0f / (2.0f - 10.0f), camera.GetDeviceProjection().m[10]);
    EXPECT_FLOAT_EQ(1.0f / (2.0f - 11.0f), camera.GetDeviceZBiasedProjection().m[10]);

    Camera_D3D8 perspective(nullptr, false);
    perspective.Update();
    const float wide = perspective.GetDeviceProjection().m[5];
    // Changing the field of view to 1.0 must raise m[5] in the next Update, and the device's m[5]
    // must equal the base projection's.
    perspective.SetFieldOfView(1.0f);
    perspective.Update();
    EXPECT_GT(perspective.GetDeviceProjection().m[5], wide);
    EXPECT_FLOAT_EQ(perspective.GetProjection().m[5], perspective.GetDeviceProjection().m[5]);
}

TEST(Camera, AFullScreenKeeping4To3WidensOnlyTheVisibleRectangle)
{
    struct Case
    {
        const char* name;
        bool orthographic;
        std::uint32_t desktopWidth, desktopHeight;
        bool fullScreen, wideScreen;
        Camera::Rectangle visible; // for the orthographic 1024 x 768 or a unit-near perspective
    };
    const float top = 0.57735027f;
    const float right = top * 1.3333334f;
    // wider is how much wider the desktop's aspect is than 4:3, (1920/1080)/(4/3) ≈ 1.333; taller
    // is the same for a 5:4 desktop, (4/3)/(1280/1024) ≈ 1.067.
    const float wider = (1920.0f / 1080.0f) / 1.3333334f;
    const float taller = 1.3333334f / (1280.0f / 1024.0f);
    // Only a full-screen window without wide screen on a desktop that is not 4:3 widens. The
    // orthographic rectangle, 1024 wide, grows on each side by (wider - 1) × 512 ≈ 170.7, to
    // -170.7 and 1194.7. A 5:4 desktop instead grows the 768 height by (taller - 1) × 384 ≈ 25.6
    // above and below. Rectangles read top, bottom, left, right.
    const Case cases[] = {
        // The cursor and the GUI's bars keep 4:3 in full screen without wide
        // screen; wide screen stretches the picture over the display.
        {"windowed", true, 1920, 1080, false, false, {768, 0, 0, 1024}},
        {"full, wide screen", true, 1920, 1080, true, true, {768, 0, 0, 1024}},
        {"full, 4:3 desktop", true, 1024, 768, true, false, {768, 0, 0, 1024}},
        {"full, wider desktop",
         true,
         1920,
         1080,
         true,
         false,
         {768, 0, -(wider - 1) * 512, 1024 + (wider - 1) * 512}},
        {"full, narrower desktop",
         true,
         1280,
         1024,
         true,
         false,
         {768 + (taller - 1) * 384, -(taller - 1) * 384, 0, 1024}},
        {"perspective, wide screen", false, 1920, 1080, true, true, {top, -top, -right, right}},
        {"perspective, wider",
         false,
         1920,
         1080,
         true,
         false,
         {top, -top, -right * wider, right * wider}},
        {"perspective, narrower",
         false,
         1280,
         1024,
         true,
         false,
         {top * taller, -top * taller, -right, right}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Only the desktop size and the two flags vary; the window and camera sizes are the same
        // in every case.
        TestSupport::FakeWindow window(800, 600, c.desktopWidth, c.desktopHeight);
        window.SetMode(800, 600, c.fullScreen, c.wideScreen, false);
        Camera_D3D8 camera(nullptr, c.orthographic);
        camera.SetWidth(1024.0f);
        camera.SetHeight(768.0f);
        camera.Update();
        const Camera::Rectangle& area = camera.GetVisibleRectangle();
        const float tolerance = c.orthographic ? 1e-3f : 1e-5f;
        EXPECT_NEAR(c.visible.top, area.top, tolerance);
        EXPECT_NEAR(c.visible.bottom, area.bottom, tolerance);
        EXPECT_NEAR(c.visible.left, area.left, tolerance);
        EXPECT_NEAR(c.visible.right, area.right, tolerance);
        // The widening does not touch the near rectangle: it stays 1024 by 768 orthographic, and r
        // by 4r/3 in perspective.
        const Camera::Rectangle& near = camera.GetNearRectangle();
        EXPECT_NEAR(c.orthographic ? 768.0f : top, near.top, tolerance);
        EXPECT_NEAR(c.orthographic ? 1024.0f : right, near.right, tolerance);
        // Both projections span the visible rectangle.
        const float span = area.right - area.left;
        const float scale = c.orthographic ? 2.0f : 2.0f * camera.GetNear();
        // m[0] is 2/span orthographically or 2n/span in perspective, the span being the visible
        // width, so both projections widen with it: 2/(1194.7 + 170.7) ≈ 0.00146 for the wider
        // desktop.
        EXPECT_NEAR(scale / span, camera.GetProjection().m[0], 1e-6f);
        EXPECT_NEAR(scale / span, camera.GetDeviceProjection().m[0], 1e-6f);
    }
}

TEST(Camera, ViewAndAxesFromOrientationAndPosition)
{
    // A quarter turn about +z: the camera's x axis points along world +y.
    const float half = std::sqrt(0.5f);
    Camera camera(false);
    camera.SetOrientation({0, 0, half, half});
    camera.SetPosition({1, 2, 3});
    camera.Update();
    const Matrix4& view = camera.GetView();
    // The view's translation is the position in camera axes, negated: right (0,1,0) · (1,2,3) = 2,
    // up (-1,0,0) · p = -1 and look (0,0,1) · p = 3 give -2, 1 and -3.
    EXPECT_NEAR(-2.0f, view.m[12], 1e-5f);
    EXPECT_NEAR(1.0f, view.m[13], 1e-5f);
    EXPECT_NEAR(-3.0f, view.m[14], 1e-5f);
    ExpectVector({0, 1, 0}, camera.GetRight());
    ExpectVector({-1, 0, 0}, camera.GetUp());
    ExpectVector({0, 0, 1}, camera.GetLook());
    // One unit along the camera's right, from the camera, is camera-space x.
    ExpectVector({1, 0, 0}, TransformPoint(Matrix4::Transpose(view), {1, 3, 3}));
}

TEST(Camera, ExtraViewAndTransformScale)
{
    struct Case
    {
        const char* name;
        bool extraView;
        float scale;
        float element0;  // the transform's scaling
        float element12; // the extra view's offset
    };
    // A transform scale of exactly 1 keeps the 2× transform matrix out of the view, while 2
    // applies it, doubling m[0] and the up vector's y. The extra view adds its x offset of 5 to
    // m[12] only while it is enabled.
    const Case cases[] = {
        {"neither", false, 2.0f, 2.0f, 0.0f},
        {"extra view", true, 1.0f, 1.0f, 5.0f},
        {"both", true, 2.0f, 2.0f, 5.0f},
        {"scale of exactly 1 is off", false, 1.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Camera camera(false);
        camera.SetExtraViewEnabled(c.extraView);
        camera.SetExtraView(Matrix4::Translation({5, 0, 0}));
        Matrix4 scaling;
        scaling.m[0] = scaling.m[5] = scaling.m[10] = 2.0f;
        camera.SetTransformMatrix(scaling);
        camera.SetTransformScale(c.scale);
        camera.Update();
        EXPECT_FLOAT_EQ(c.element0, camera.GetView().m[0]);
        EXPECT_FLOAT_EQ(c.element12, camera.GetView().m[12]);
        EXPECT_FLOAT_EQ(c.element0, camera.GetUp().y);
        // Only the look vector is normalised.
        ExpectVector({0, 0, 1}, camera.GetLook());
    }
}

TEST(Frustum, PlanesPassThroughTheViewVolumeCorners)
{
    const float half = std::sqrt(0.5f);
    Camera camera(false);
    camera.SetFar(100.0f);
    camera.SetOrientation({0, half, 0, half});
    camera.SetPosition({4, -2, 7});
    camera.Update();
    const Matrix4 rotation = Matrix4::Rotation(camera.GetOrientation());
    const Camera::Rectangle& r = camera.GetNearRectangle();
    const float n = camera.GetNear();
    const float f = camera.GetFar();
    // Maps a camera-space point to world space: the camera's rotation first, then its position.
    auto world = [&](float x, float y, float z) {
        return TransformPoint(rotation, {x, y, z}) + camera.GetPosition();
    };
    auto distance = [](const Plane& p, const Vector3& v)
    { return p.a * v.x + p.b * v.y + p.c * v.z + p.d; };
    // By similar triangles, a far corner is a near corner scaled by f/n.
    const float k = f / n;
    struct Side
    {
        int plane;
        float x0, y0, x1, y1; // two near-plane corners on this plane
    };
    const Side sides[] = {
        {FRUSTUM_RIGHT, r.right, r.bottom, r.right, r.top},
        {FRUSTUM_LEFT, r.left, r.bottom, r.left, r.top},
        {FRUSTUM_BOTTOM, r.left, r.bottom, r.right, r.bottom},
        {FRUSTUM_TOP, r.left, r.top, r.right, r.top},
    };
    const Frustum& frustum = camera.GetFrustum();
    for (const Side& side : sides)
    {
        SCOPED_TRACE(side.plane);
        const Plane& plane = frustum.GetPlane(side.plane);
        // Each plane's normal has unit length, so distance gives true distances.
        EXPECT_NEAR(1.0f, std::sqrt(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c),
                    1e-5f);
        // The camera looks along -z in its own space, so near corners sit at z = -n and far ones
        // at z = -f.
        EXPECT_NEAR(0.0f, distance(plane, world(side.x0, side.y0, -n)), 1e-4f);
        EXPECT_NEAR(0.0f, distance(plane, world(side.x1, side.y1, -n)), 1e-4f);
        EXPECT_NEAR(0.0f, distance(plane, world(side.x0 * k, side.y0 * k, -f)), 1e-3f);
        EXPECT_NEAR(0.0f, distance(plane, world(side.x1 * k, side.y1 * k, -f)), 1e-3f);
    }
    const Vector3 nearCorners[] = {world(r.left, r.bottom, -n), world(r.right, r.top, -n)};
    for (const Vector3& corner : nearCorners)
        EXPECT_NEAR(0.0f, distance(frustum.GetPlane(FRUSTUM_NEAR), corner), 1e-4f);
    const Vector3 farCorners[] = {world(r.left * k, r.bottom * k, -f),
                                  world(r.right * k, r.top * k, -f)};
    for (const Vector3& corner : farCorners)
        EXPECT_NEAR(0.0f, distance(frustum.GetPlane(FRUSTUM_FAR), corner), 1e-3f);
    // The middle of the volume is on the inner side of every plane.
    const Vector3 middle = world(0, 0, -(n + f) / 2);
    // A positive distance for the middle on every plane shows that all the normals point inward.
    for (int plane = 0; plane < FRUSTUM_PLANE_COUNT; ++plane)
        EXPECT_GT(distance(frustum.GetPlane(plane), middle), 0.0f) << plane;
}

TEST(Frustum, TestBoxAtTheEdges)
{
    // An orthographic camera over [0, 10] x [0, 10]: the right plane is x = 10.
    Camera camera(true);
    camera.SetWidth(10.0f);
    camera.SetHeight(10.0f);
    camera.Update();
    struct Case
    {
        const char* name;
        Vector3 min, max;
        bool inside;
    };
    // The cases treat a box as a sphere with half its diagonal as radius. (10,5,0)-(12,5,0) has
    // centre 11 and radius 1, touching x = 10 from outside, while (9.5..11.5) has centre 10.5 and
    // crosses it. The tiny boxes have radii 0.0004√3 ≈ 0.00069 and 0.0006√3 ≈ 0.00104, so a radius
    // under 0.001 counts as outside even in the middle, and so does a zero-size box.
    const Case cases[] = {
        {"inside", {2, 2, 0}, {4, 4, 0}, true},
        {"across the right plane", {9.5f, 5, 0}, {11.5f, 5, 0}, true},
        {"sphere touching the right plane from outside", {10, 5, 0}, {12, 5, 0}, false},
        {"beyond the left plane", {-5, 5, 0}, {-3, 5, 0}, false},
        {"above the top plane", {5, 12, 0}, {5, 14, 0}, false},
        {"zero size in the middle", {5, 5, 0}, {5, 5, 0}, false},
        {"radius just below 0.001", {5, 5, 5}, {5.0008f, 5.0008f, 5.0008f}, false},
        {"radius just above 0.001", {5, 5, 5}, {5.0012f, 5.0012f, 5.0012f}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BoundingBox box;
        box.Set(c.min, c.max);
        EXPECT_EQ(c.inside, camera.GetFrustum().TestBox(box));
    }
}

// Members are built in order, so the window exists before the render system and both exist before
// any manager a test makes.
class CameraManagerTest : public testing::Test
{
protected:
    TestSupport::FakeWindow m_window{800, 600, 1024, 768};
    CameraRenderSystem m_render;
};

TEST_F(CameraManagerTest, ReleasedIdsAreReusedOnce)
{
    CameraManager manager;
    // Camera 0 is the default camera the manager makes itself; the three created get ids 1, 2 and
    // 3, so cameras[i] has id i.
    EXPECT_EQ(manager.GetDefaultCamera(), manager.GetCamera(0));
    std::vector<Camera*> cameras = {manager.GetDefaultCamera()};
    for (int i = 0; i < 3; ++i)
        cameras.push_back(manager.CreateCamera(i == 1));
    EXPECT_TRUE(cameras[2]->IsOrthographic());

    // Releasing id 2 clears its slot and queues the id; the next creation reuses it but joins the
    // end of the in-use list, giving 0, 1, 3, 2.
    manager.ReleaseCamera(cameras[2]);
    EXPECT_EQ(nullptr, manager.GetCamera(2));
    EXPECT_EQ((std::deque<std::uint32_t>{2}), manager.GetFreeIds());
    Camera* reused = manager.CreateCamera(false);
    EXPECT_EQ(reused, manager.GetCamera(2));
    EXPECT_EQ((std::list<std::uint32_t>{0, 1, 3, 2}), manager.GetIdsInUse());
    EXPECT_TRUE(manager.GetFreeIds().empty());

    // One release, two creations: the second gets a new id, and the first
    // camera made is not overwritten.
    manager.ReleaseCamera(cameras[1]);
    Camera* first = manager.CreateCamera(false);
    Camera* second = manager.CreateCamera(false);
    EXPECT_EQ(first, manager.GetCamera(1));
    EXPECT_EQ(second, manager.GetCamera(4));
    // Id 1 is reused and appended first, then the new id 4.
    EXPECT_EQ((std::list<std::uint32_t>{0, 3, 2, 1, 4}), manager.GetIdsInUse());

    // Two releases: the last freed is taken first.
    manager.ReleaseCamera(first);
    manager.ReleaseCamera(cameras[3]);
    EXPECT_EQ((std::deque<std::uint32_t>{1, 3}), manager.GetFreeIds());
    Camera* third = manager.CreateCamera(true);
    Camera* fourth = manager.CreateCamera(true);
    EXPECT_EQ(third, manager.GetCamera(3));
    EXPECT_EQ(fourth, manager.GetCamera(1));
    // Reused ids again join the end of the in-use list, 3 before 1.
    EXPECT_EQ((std::list<std::uint32_t>{0, 2, 4, 3, 1}), manager.GetIdsInUse());
}

TEST_F(CameraManagerTest, ReleaseIgnoresNullAndForeignCameras)
{
    CameraManager manager;
    Camera* camera = manager.CreateCamera(false);
    Camera foreign(false);
    // A null camera and one the manager did not create change nothing; releasing the same camera
    // twice queues its id only once.
    manager.ReleaseCamera(nullptr);
    manager.ReleaseCamera(&foreign);
    EXPECT_EQ((std::list<std::uint32_t>{0, 1}), manager.GetIdsInUse());
    manager.ReleaseCamera(camera);
    manager.ReleaseCamera(camera);
    EXPECT_EQ((std::deque<std::uint32_t>{1}), manager.GetFreeIds());
    EXPECT_EQ((std::list<std::uint32_t>{0}), manager.GetIdsInUse());
}

TEST_F(CameraManagerTest, UpdateFollowsTheWindowAndClearsTheCurrentCamera)
{
    CameraManager manager;
    // The viewport starts at the window's 800 × 600.
    EXPECT_EQ(800u, manager.GetViewportWidth());
    EXPECT_EQ(600u, manager.GetViewportHeight());
    Camera* one = manager.CreateCamera(false);
    Camera* two = manager.CreateCamera(true);
    manager.ReleaseCamera(one);
    // three takes the freed id 1, so it sits after two in the in-use list 0, 2, 1.
    Camera* three = manager.CreateCamera(false);
    manager.SetCurrentCamera(two, true);

    m_window.SetMode(1024, 768, false, false, false);
    // Update takes the new 1024 × 768 client size at origin 0, 0, updates each camera in the
    // in-use order, and clears the current camera set just before.
    manager.Update();
    EXPECT_EQ(0u, manager.GetViewportX());
    EXPECT_EQ(0u, manager.GetViewportY());
    EXPECT_EQ(1024u, manager.GetViewportWidth());
    EXPECT_EQ(768u, manager.GetViewportHeight());
    EXPECT_EQ((std::vector<const Camera*>{manager.GetDefaultCamera(), two, three}),
              m_render.updated);
    EXPECT_EQ(nullptr, manager.GetCurrentCamera());
}

TEST(Camera_D3D8, ApplySendsTheProjectionAndTheViewOnlyWhenChanged)
{
    TestSupport::D3D8TestDevice test;
    ASSERT_TRUE(test.Ok());
    CameraRenderSystem render;
    Camera_D3D8 camera(test.Device(), false);
    camera.Update();
    // Builds the expected log line for a projection upload, printing the 16 elements with %g.
    auto projectionCall = [](const Matrix4& matrix)
    {
        std::string text = "SetTransform(3, [";
        for (int index = 0; index < 16; ++index)
        {
            char number[32];
            std::snprintf(number, sizeof(number), index == 0 ? "%g" : ", %g",
                          static_cast<double>(matrix.m[index]));
            text += number;
        }
        return text + "])";
    };
    const std::vector<std::string> once = {projectionCall(camera.GetDeviceProjection())};
    const std::vector<std::string> biased = {projectionCall(camera.GetDeviceZBiasedProjection())};

    // Calls are logged from here until StopD3D8Recording; each TakeD3D8Calls returns only the
    // calls made since the last one.
    compat::StartD3D8Recording();
    // The camera's view is the identity the cache starts with.
    camera.Apply();
    EXPECT_EQ(once, compat::TakeD3D8Calls());
    EXPECT_EQ(0, render.viewUpdates);

    // Moving the camera changes its view, so ApplyZBiased sends the biased projection and uploads
    // the view once, after which the render system's cache holds that view.
    camera.SetPosition({0, 0, 5});
    camera.Update();
    camera.ApplyZBiased();
    EXPECT_EQ(biased, compat::TakeD3D8Calls());
    EXPECT_EQ(1, render.viewUpdates);
    EXPECT_TRUE(Matrix4Equal(camera.GetView(), render.GetCache().view));

    // The projection goes every time; the unchanged view only under force.
    camera.Apply();
    EXPECT_EQ(once, compat::TakeD3D8Calls());
    EXPECT_EQ(1, render.viewUpdates);
    render.SetForce(true);
    camera.Apply();
    EXPECT_EQ(2, render.viewUpdates);
    compat::StopD3D8Recording();
}

namespace
{

// Camera pixel tests on the suite's shared device: identity world, no
// lighting, and an orthographic camera the size of the back buffer.
class GeometryPixelsCamera : public TestSupport::SharedD3D8DeviceTest
{
protected:
    void SetUp() override
    {
        SharedD3D8DeviceTest::SetUp();
        // The base SetUp reports a fatal failure when it has no device, and everything below needs
        // one.
        if (HasFatalFailure())
            return;
        const D3DMATRIX identity = TestSupport::Identity();
        m_device->SetTransform(D3DTS_VIEW, &identity);
        m_device->SetTransform(D3DTS_WORLD, &identity);
        m_device->SetRenderState(D3DRS_LIGHTING, FALSE);
        // Near 500 and far -500, as for the GUI camera, keep depths from +500 in front to -500
        // behind inside the range; 64 × 64 makes one world unit one pixel.
        m_orthographic = std::make_unique<Camera_D3D8>(m_device, true);
        m_orthographic->SetWidth(64.0f);
        m_orthographic->SetHeight(64.0f);
        m_orthographic->SetNear(500.0f);
        m_orthographic->SetFar(-500.0f);
        m_orthographic->Update();
    }

    CameraRenderSystem m_render;
    std::unique_ptr<Camera_D3D8> m_orthographic;
};

} // namespace

// An orthographic camera the size of the back buffer maps world units to
// pixels, y up.
TEST_F(GeometryPixelsCamera, OrthographicCameraPlacesAQuadExactly)
{
    TestSupport::D3D8TestDevice& test = m_test;
    IDirect3DDevice8* device = m_device;
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(D3D_OK, device->BeginScene());
    m_orthographic->Apply();
    // The quad spans x 2 to 5 and y 2 to 6, covering pixel columns 2 to 4 and world rows 2 to 5;
    // with y up, world row y is screen row 63 - y.
    test.DrawQuad(2, 2, 5, 6, 0xFFFF0000);
    device->EndScene();
    test.ReadBack();
    for (UINT y = 0; y < 64; ++y)
    {
        for (UINT x = 0; x < 64; ++x)
        {
            // World rows 2 to 5 are screen rows 58 to 61 counted from the top.
            const bool covered = x >= 2 && x < 5 && y >= 58 && y < 62;
            ASSERT_EQ(covered ? 255 : 0, test.At(x, y).r) << x << ", " << y;
        }
    }
}

// Through a perspective camera: the nearer quad hides the farther one, a quad
// at equal depth still draws, and a quad in front of the near plane is clipped.
TEST_F(GeometryPixelsCamera, PerspectiveCameraDepth)
{
    TestSupport::D3D8TestDevice& test = m_test;
    IDirect3DDevice8* device = m_device;
    // A camera's view as the render system sends it: third column negated,
    // so the camera looks along -z.
    D3DMATRIX view = TestSupport::Identity();
    view._33 = -1.0f;
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    Camera_D3D8 camera(device, false);
    camera.Update();

    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(D3D_OK, device->BeginScene());
    camera.Apply();
    // Draw order matters: red at -10, then the small blue at -5 in front of it, then green at the
    // same -10 as red, which must still replace red, then the large white at -0.5, which must
    // vanish. The centre shows blue and pixel (38, 32) shows green.
    test.DrawQuad(-2, -2, 2, 2, 0xFFFF0000, 0, 0, 1, 1, -10.0f);
    test.DrawQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0xFF0000FF, 0, 0, 1, 1, -5.0f);
    test.DrawQuad(-2, -2, 2, 2, 0xFF00FF00, 0, 0, 1, 1, -10.0f);
    test.DrawQuad(-8, -8, 8, 8, 0xFFFFFFFF, 0, 0, 1, 1, -0.5f);
    device->EndScene();
    test.ReadBack();

    const TestSupport::Pixel centre = test.At(32, 32);
    EXPECT_EQ(0, centre.r);
    EXPECT_EQ(0, centre.g);
    EXPECT_EQ(255, centre.b);
    const TestSupport::Pixel side = test.At(38, 32);
    EXPECT_EQ(0, side.r);
    EXPECT_EQ(255, side.g);
    // The corner lies outside the red and green quads, so any colour there could only come from
    // the clipped white quad.
    const TestSupport::Pixel outside = test.At(2, 2);
    EXPECT_EQ(0, outside.r + outside.g + outside.b);
}

// With the y-up orthographic camera a triangle looks on screen as it does in
// the world, so its winding there decides the culling.
TEST_F(GeometryPixelsCamera, CullingFollowsTheWindingOnScreen)
{
    TestSupport::D3D8TestDevice& test = m_test;
    IDirect3DDevice8* device = m_device;
    // Up the left side, then down to the right: clockwise as seen.
    const std::vector<TestSupport::ColoredVertex> clockwise = {
        {10, 10, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0},
        {10, 50, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0},
        {50, 10, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0}};
    const struct
    {
        DWORD cull;
        bool drawn;
    } cases[] = {{D3DCULL_NONE, true}, {D3DCULL_CW, false}, {D3DCULL_CCW, true}};
    // Clockwise culling removes the triangle and counter-clockwise culling keeps it, which shows
    // the y-up mapping keeps the winding seen in world coordinates.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.cull);
        device->SetRenderState(D3DRS_CULLMODE, c.cull);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        ASSERT_EQ(D3D_OK, device->BeginScene());
        m_orthographic->Apply();
        test.DrawTriangles(clockwise);
        device->EndScene();
        test.ReadBack();
        // World (20, 20) is screen row 43.
        EXPECT_EQ(c.drawn ? 255 : 0, test.At(20, 43).r);
    }
}
