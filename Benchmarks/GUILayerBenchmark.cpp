// 200 GUI texts of a box font on the ES 3.0 headless device, drawn by a camera's GUI layer
// (the registry's flush, the depth sort, each text's generator look-up in the text-mesh cache,
// its placement and its material's pass), beside the same 200 cached text meshes drawn straight
// through the device: one pixel matrix, one view matrix and one pass per mesh.
#include "HeadlessGfxDevice.h"
#include "RawGLSquares.h"

#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Camera/CameraUtility.h"
#include "Camera/RenderManager.h"
#include "GfxDevice/GfxDevice.h"
#include "IMGUI/GUILayer.h"
#include "IMGUI/GUIText.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/GraphicsSettings.h"
#include "ObjectModel/NamedObject.h"
#include "ObjectModel/PlayerSettings.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/Behaviour.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderSystem.h"
#include "Text/Font.h"
#include "Text/TextMeshGenerator.h"
#include "Text/TextModule.h"
#include "Text/UTF16String.h"
#include "Textures/Texture2D.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

ORBEL_DECLARE_CLASS_ENTRY(Texture);

namespace
{
const int kTexts = 200;

struct GUIScene
{
    Camera* camera = nullptr;
    GUILayer* layer = nullptr;
    Material* material = nullptr;
    std::vector<GUIText*> texts;
};

// A bitmap font of square glyphs 'a' to 'z' and ' ' to '9', 8 pixels wide and high.
Font* MakeBoxFont()
{
    std::vector<CharacterInfo> glyphs;
    for (int ch = ' '; ch <= 'z'; ++ch)
    {
        CharacterInfo info;
        info.index = ch;
        info.width = 8;
        info.vert = Rectf{0, 0, 8, -8};
        info.uv = Rectf{0, 0, 1, 1};
        glyphs.push_back(info);
    }
    Font* font = static_cast<Font*>(ProduceObjectOfClass<Font>(kMemFont, kCreateObjectDefault));
    font->AssignNewInstanceID();
    font->Reset();
    font->SetCharacterRects(glyphs);
    font->SetLineSpacing(8);
    font->SetPixelScale(1);
    font->OnLoadedOrCreated(kDidLoadFromMainThread);
    return font;
}

GUIScene* MakeGUIScene()
{
    static GUIScene s_Scene;
    static bool s_Made = false;
    if (s_Made)
        return &s_Scene;
    if (!EnsureHeadlessGfxDevice(960, 640))
        return nullptr;
    InitObjectRuntime();
    RegisterClass_EditorExtension();
    RegisterClass_GameObject();
    RegisterClass_Component();
    RegisterClass_NamedObject();
    RegisterClass_Behaviour();
    RegisterClass_Transform();
    RegisterClass_Texture();
    RegisterClass_Texture2D();
    RegisterClass_Mesh();
    RegisterClass_Renderer();
    RegisterClass_MeshRenderer();
    RegisterClass_Shader();
    RegisterClass_Material();
    RegisterClass_GameManager();
    RegisterClass_GlobalGameManager();
    RegisterClass_BuildSettings();
    RegisterClass_PlayerSettings();
    RegisterClass_GraphicsSettings();
    RegisterCameraClasses();
    RegisterTextClasses();
    RegisterGUIElementClasses();
    RunClassRegistrations();
    CreateMessageHandler();
    RunClassInitCallbacks();
    RunClassPostInitCallbacks();
    BuildMessageTable();
    InitManagerContext();
    Vexil::InitializeShaderSystem();
    SetManagerInContext(kBuildSettingsIndex, CreateGameManagerFromCode(BuildSettings::kClassID));
    if (GetRenderManagerPtr() == nullptr)
        return nullptr;
    GetRenderManager().SetWindowRect({0, 0, 960, 640});

    Font* font = MakeBoxFont();
    s_Scene.material = Material::CreateWithShaderText(
        "Shader \"GUI Texts\" { SubShader { Pass { Cull Off ZWrite Off ZTest Always BindChannels { Bind \"vertex\", vertex Bind \"color\", color } } } }", 0);
    static const char* const kCamera[] = {"Transform", "Camera", "GUILayer", nullptr};
    GameObject& eye = CreateGameObject("Eye", kCamera);
    s_Scene.camera = eye.GetComponent<Camera>();
    s_Scene.layer = static_cast<GUILayer*>(eye.FindComponentOfExactClass(GUILayer::kClassID));
    // Twenty columns of ten rows, each text its own.
    static const char* const kText[] = {"Transform", "GUIText", nullptr};
    for (int i = 0; i < kTexts; ++i)
    {
        GameObject& gameObject = CreateGameObject("Label", kText);
        gameObject.GetComponent<Transform>()->SetLocalPosition({(i % 20) / 20.0f, (i / 20) / 10.0f, float(i % 7)});
        GUIText* text = static_cast<GUIText*>(gameObject.FindComponentOfExactClass(GUIText::kClassID));
        text->SetText("label " + std::to_string(i));
        text->SetFont(PPtr<Font>(font));
        text->SetMaterial(PPtr<Material>(s_Scene.material));
        s_Scene.texts.push_back(text);
    }
    s_Made = s_Scene.material != nullptr && s_Scene.layer != nullptr;
    return s_Made ? &s_Scene : nullptr;
}

// The device frames of the squares' benchmarks, counted in texts.
template<class Frame>
void RunGUIFrames(benchmark::State& state, Frame frame)
{
    RawGLSquares::RunDeviceFrames(state, GetGfxDevice(), frame);
    state.SetItemsProcessed(state.iterations() * kTexts);
}
} // namespace

void BM_GUILayerDraws200Texts(benchmark::State& state)
{
    GUIScene* scene = MakeGUIScene();
    if (!scene)
        return state.SkipWithError("no device or render manager");
    GfxDevice& device = GetGfxDevice();
    device.SetViewport(0, 0, 960, 640);
    RunGUIFrames(state, [&]() { scene->layer->RenderGUILayer(); });
}
BENCHMARK(BM_GUILayerDraws200Texts)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The baseline: the generators the layer uses, found once, then each frame only the device work.
void BM_CachedTextMeshesThroughTheDevice(benchmark::State& state)
{
    GUIScene* scene = MakeGUIScene();
    if (!scene)
        return state.SkipWithError("no device or render manager");
    struct Draw
    {
        TextMeshGenerator* generator;
        Matrix4x4f view;
    };
    std::vector<Draw> draws;
    for (GUIText* text : scene->texts)
    {
        const Rectf r = text->GetScreenRect(Rectf{});
        Draw draw{TextMeshGenerator::Get(UTF16String(text->GetText()), text->GetFont(), 0, 0, 0, 4, 1, true, true,
                                         ColorRGBA32{255, 255, 255, 255}),
                  Matrix4x4f()};
        draw.view.SetIdentity();
        draw.view.Get(1, 1) = -1;
        draw.view.Get(0, 3) = r.x;
        draw.view.Get(1, 3) = r.y + r.height;
        draws.push_back(draw);
    }
    GfxDevice& device = GetGfxDevice();
    device.SetViewport(0, 0, 960, 640);
    Matrix4x4f identity;
    identity.SetIdentity();
    RunGUIFrames(state, [&]() {
        LoadPixelMatrix(Rectf{0, 0, 960, 640}, device, true, false);
        for (const Draw& draw : draws)
        {
            device.SetViewMatrix(draw.view);
            device.SetWorldMatrix(identity);
            if (const VertexChannelBinding* binding = scene->material->SetPass(0))
                draw.generator->Render(*binding);
        }
    });
}
BENCHMARK(BM_CachedTextMeshesThroughTheDevice)->Unit(benchmark::kMicrosecond)->UseRealTime();
