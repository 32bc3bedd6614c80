#pragma once
// Screen-space GUI elements over the camera tests' runtime: the GUI element classes, a test
// element of a fixed screen rect that records its draws, bitmap fonts of square glyphs, and game
// objects carrying elements and GUI layers.

#include "TestSupport/CameraTestSupport.h"

#include "IMGUI/GUIElement.h"

#include <string>
#include <vector>

class Font;
class GUILayer;
class GUIText;
class Material;
class Object;

// An element whose screen rect is set by the test; each draw appends its game object's name.
class TestRectElement : public GUIElement
{
    ORBEL_CLASS(TestRectElement, GUIElement, 231)
    TestRectElement(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}
    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf&) override { return rect; }
    Rectf rect{0, 0, 0, 0};
};
ORBEL_DECLARE_CLASS_ENTRY(TestRectElement);
// The names of the test elements drawn, in order, and the camera rect of the last draw.
extern std::vector<std::string> gDrawnElements;
extern Rectf gLastDrawRect;

class GUIElementTest : public CameraTest
{
protected:
    void RegisterMoreClasses() override;
    void SetUp() override;
    void TearDown() override;

    // An active game object with a Transform and a test element of the rect, at local z = depth.
    TestRectElement& MakeElement(const char* name, const Rectf& rect, float depth, unsigned layer = 0);
    // An active game object with a Transform and a GUIText at the position.
    GUIText& MakeText(const char* name, const char* text, const Vector3f& position);
    // The camera's game object with a GUI layer added.
    GUILayer& AddLayer(Camera& camera);

};

// Writes the objects into a built-in resources file in the folder, each at the local ID of its
// row (its file name and class), deletes them and fills the table from the file.
struct BuiltinResourceObject
{
    const char* fileName;
    Object* object;
};
void InstallBuiltinResources(const std::vector<BuiltinResourceObject>& objects, const std::string& folder);
// The text of a built-in shader of the data builder ("Internal-GUITexture.shader").
std::string ReadBuiltinShaderText(const char* fileName);

// The GUI element classes and the test element, for a fixture's class list.
void RegisterGUIElementTestClasses();
// A bitmap font whose glyphs 'a' to 'z' are `advance` wide and `height` high (line height
// `height`, pixel scale 1), with a material of no shader.
Font& MakeBoxFont(float advance, float height);
