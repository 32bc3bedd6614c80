#pragma once
// The UI tests' fixtures: the camera tests' object runtime (and, for the device suites, the
// headless device and its 32 x 32 back buffer) with the shader system, the sprites and the UI
// classes; game objects built in code, quads, and the UI shader of the data folder.

#include "TestSupport/CameraDeviceFixture.h"

#include "UI/CanvasBatching.h"

#include <string>
#include <vector>

class Canvas;
class GameObject;
class Material;
class UIRenderer;

// The UI shader's text from the data builder's sources.
std::string UIShaderText();
// A material on the UI shader with the stencil reference and comparison.
Material& UIMaterial(const Color3& color = {255, 255, 255}, int stencil = 0, int stencilComp = 8);
// The four vertices of the rectangle, in the order the batch builder indexes (0, 1, 2, 2, 3, 0).
std::vector<UIVertex> QuadVertices(float x, float y, float w, float h, ColorRGBA32 color = {255, 255, 255, 255});
// An active game object with a Transform and the named components, under the parent when given.
GameObject& MakeUIObject(const char* name, GameObject* parent, std::initializer_list<const char*> components);
Canvas& CanvasOf(GameObject& gameObject);
UIRenderer& RendererOf(GameObject& gameObject);
// A UI renderer object under the parent with one quad and the material.
UIRenderer& MakeQuad(const char* name, GameObject& parent, float x, float y, float w, float h, Material* material);

// Counts the two rect transform messages its game object receives.
struct UIMessageCounts
{
    int removed = 0;
    int dimensionsChanged = 0;
};
UIMessageCounts& ProbeCounts(GameObject& gameObject);
// Every probe's "OnRectTransformRemoved" since the start of the program.
int ProbeRemovedTotal();

class UITest : public CameraTest
{
protected:
    void RegisterMoreClasses() override;
    void SetUp() override;
    void TearDown() override;
};

class UIDeviceTest : public CameraDeviceTest
{
protected:
    void RegisterMoreClasses() override;
};
