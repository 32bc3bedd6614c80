/*
 * Builds the objects the UI tests work on and sets up the runtime they need. The helpers chain:
 * MakeQuad creates a game object through MakeUIObject, takes its renderer through RendererOf and
 * gives it four vertices from QuadVertices and a material. The fixtures register the classes these
 * helpers create, and UITest also starts and stops the shader system around each test. A probe
 * component counts two messages per object and, for removals, also in a total that outlives the
 * object.
 */
#include "UITestSupport.h"

#include "UI/Canvas.h"
#include "UI/UIRenderer.h"

#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/Renderer.h"
#include "Textures/Texture2D.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderSystem.h"
#include "Sprites/SpritesModule.h"

#include <fstream>
#include <sstream>

std::string UIShaderText()
{
    std::ifstream in(std::string(ORBEL_SHADER_SOURCES_DIR) + "/Builtin/UI-Default.shader");
    std::stringstream text;
    // A file that could not be opened gives an empty text here, not an error.
    text << in.rdbuf();
    return text.str();
}

Material& UIMaterial(const Color3& color, int stencil, int stencilComp)
{
    Material* material = Material::CreateWithShaderText(UIShaderText(), 0);
    EXPECT_NE(material, nullptr);
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf{color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f, 1});
    material->SetFloat(FastPropertyName("_Stencil"), float(stencil));
    material->SetFloat(FastPropertyName("_StencilComp"), float(stencilComp));
    return *material;
}

std::vector<UIVertex> QuadVertices(float x, float y, float w, float h, ColorRGBA32 color)
{
    // (5, 5, 2, 2) gives (5, 5), (5, 7), (7, 7), (7, 5), with UVs from 0 to 1 over the same
    // corners.
    return {UIVertex{{x, y, 0}, color, {0, 0}}, UIVertex{{x, y + h, 0}, color, {0, 1}}, UIVertex{{x + w, y + h, 0}, color, {1, 1}},
            UIVertex{{x + w, y, 0}, color, {1, 0}}};
}

GameObject& MakeUIObject(const char* name, GameObject* parent, std::initializer_list<const char*> components)
{
    // Transform is put in for every object, as the parenting below needs one on both sides. The
    // null at the end marks the end of the list, since only a bare pointer is passed on.
    std::vector<const char*> names{"Transform"};
    names.insert(names.end(), components.begin(), components.end());
    names.push_back(nullptr);
    GameObject& gameObject = CreateGameObject(name, names.data());
    if (parent != nullptr)
        gameObject.GetComponent<Transform>()->SetParent(parent->GetComponent<Transform>(), 0);
    return gameObject;
}

Canvas& CanvasOf(GameObject& gameObject)
{
    return *gameObject.GetComponent<Canvas>();
}

UIRenderer& RendererOf(GameObject& gameObject)
{
    return *gameObject.GetComponent<UIRenderer>();
}

UIRenderer& MakeQuad(const char* name, GameObject& parent, float x, float y, float w, float h, Material* material)
{
    // Parenting the finished object under a canvas is what marks that canvas's list dirty. The new
    // renderer has no slot yet, so the two setters below only store their data until the canvas
    // registers it.
    UIRenderer& renderer = RendererOf(MakeUIObject(name, &parent, {"UIRenderer"}));
    const std::vector<UIVertex> quad = QuadVertices(x, y, w, h);
    renderer.SetVertices(quad.data(), 4);
    renderer.SetMaterial(material, nullptr);
    return renderer;
}

#include "ObjectModel/ObjectSerialize.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"

namespace
{
// Kept apart from the components: a probe's own counts die with it, while this total can be read
// after the object is destroyed. Nothing here resets it, so compare the values before and after.
int gProbeRemovedTotal = 0;
} // namespace

int ProbeRemovedTotal()
{
    return gProbeRemovedTotal;
}

class UIMessageProbe : public Component
{
    ORBEL_CLASS(UIMessageProbe, Component, 233)
    UIMessageProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    static void InitializeClass()
    {
        RegisterMessageMethod<&UIMessageProbe::OnRemoved>(kOnRectTransformRemoved);
        RegisterMessageMethod<&UIMessageProbe::OnDimensionsChange>(kOnRectTransformDimensionsChange);
    }
    void OnRemoved()
    {
        ++counts.removed;
        ++gProbeRemovedTotal;
    }
    void OnDimensionsChange() { ++counts.dimensionsChanged; }
    UIMessageCounts counts;
};

ORBEL_DECLARE_CLASS_ENTRY(UIMessageProbe);
ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(UIMessageProbe, &UIMessageProbe::InitializeClass, nullptr, nullptr)

template<class TransferFunction> void UIMessageProbe::Transfer(TransferFunction& transfer)
{
    // The counts are not transferred, so they are neither stored nor loaded.
    Super::Transfer(transfer);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(UIMessageProbe)

UIMessageCounts& ProbeCounts(GameObject& gameObject)
{
    return gameObject.GetComponent<UIMessageProbe>()->counts;
}

namespace
{
void RegisterUITestClasses()
{
    RegisterClass_UIMessageProbe();
    RegisterClass_Shader();
    RegisterClass_Material();
    RegisterClass_Renderer();
    RegisterClass_Mesh();
    RegisterClass_MeshFilter();
    RegisterClass_MeshRenderer();
    RegisterClass_Texture2D();
    RegisterSpritesClasses();
    RegisterUIClasses();
}
} // namespace

void UITest::RegisterMoreClasses()
{
    RegisterUITestClasses();
}

void UITest::SetUp()
{
    CameraTest::SetUp();
    Vexil::InitializeShaderSystem();
}

void UITest::TearDown()
{
    // The base is torn down first, while the shader system still exists, in the reverse order of
    // SetUp.
    CameraTest::TearDown();
    Vexil::CleanupShaderSystem();
}

void UIDeviceTest::RegisterMoreClasses()
{
    // Adds to the base's registrations, where UITest lists its classes itself.
    CameraDeviceTest::RegisterMoreClasses();
    RegisterClass_UIMessageProbe();
    RegisterClass_Texture2D();
    RegisterSpritesClasses();
    RegisterUIClasses();
}
