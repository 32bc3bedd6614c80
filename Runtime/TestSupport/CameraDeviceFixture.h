#pragma once
// Cameras drawing mesh renderers on the headless device: a 32 x 32 back buffer, unlit materials
// of one colour, squares placed in the scene, cameras looking at them, and reading pixels back.

#include "TestSupport/CameraTestSupport.h"

#include "TestSupport/HeadlessDevice.h"

#include <array>
#include <string>

class Light;
class Material;
class Mesh;
class MeshRenderer;

const int kViewSize = 32;
typedef std::array<int, 3> Color3;

// The pixel of the bound target.
Color3 PixelOf(int x, int y);
std::string ColorText(const Color3& c);
void ExpectPixelColor(const Color3& expected, int x, int y, const std::string& where);

class CameraDeviceTest : public HeadlessDeviceSuite<CameraTest, kViewSize>
{
protected:
    void RegisterMoreClasses() override;
    void SetUp() override;
    void TearDown() override;

    // A material of one unlit pass in the colour, at the queue; `state` goes into the pass and
    // `tags` into the subshader's tags.
    static Material& Unlit(const Color3& c, const char* queue = "Geometry", const char* state = "", const char* tags = "");
    // A square of the side in the x-y plane, centred on the origin, its back towards -z.
    static Mesh& Square(float side);
    // The same square turned round: its front towards a camera on -z, its normals too.
    static Mesh& FrontSquare(float side);
    static MeshRenderer& Place(const char* name, Mesh& mesh, Material* material, const Vector3f& position,
                               const Vector3f& scale = {1, 1, 1});
    // A camera at z = -10 looking along +z at the origin, clearing to the colour.
    Camera& Viewer(const char* name, const Color3& background, float depth = 0.0f);
    // A cube of the side centred on the origin, its faces turned outwards.
    static Mesh& Cube(float side);
    // A square of the side in the x-z plane, facing up.
    static Mesh& Floor(float side);
    // A camera 10 above the origin looking straight down: screen x is world x, screen y world
    // z, 2.77 pixels a unit around the centre.
    Camera& TopViewer();
    // One frame's render step, with the draw calls it took.
    static int RenderFrame();

    // The cube's shadow on the floor, seen by the top viewer: a frame with the light's shadows off
    // against one with hard shadows. Inside the rectangle |x| < 0.6, zMin < z < zMax the shadow
    // must fall (a pixel counts as darkened below a third of its lit brightness); beyond
    // |x| > edgeX or z < -1.8 nothing may change (by more than 6 in brightness).
    struct ShadowedPixels
    {
        int inside = 0;
        int darkened = 0;
        int changedOutside = 0;
    };
    static ShadowedPixels MeasureCubeShadow(Light& light, float zMin, float zMax, float edgeX);
};
