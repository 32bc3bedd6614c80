// 200 GUI texts of a box font on the ES 3.0 headless device, drawn by a camera's GUI layer
// (the registry's flush, the depth sort, each text's generator look-up in the text-mesh cache,
// its placement and its material's pass), beside the same 200 cached text meshes drawn straight
// through the device: one pixel matrix, one view matrix and one pass per mesh. And 1,000
// bordered rectangles drawn with DrawGUITexture (rounding, the nine-slice grid, the texture bound
// and the pass set per rectangle) beside the same grids written to the device's dynamic vertex
// buffer directly under one pass.
#include "CameraBenchmarkRuntime.h"
#include "RawGLSquares.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtility.h"
#include "Camera/RenderManager.h"
#include "GfxDevice/DynamicVBO.h"
#include "GfxDevice/GfxDevice.h"
#include "IMGUI/GUILayer.h"
#include "IMGUI/GUIText.h"
#include "IMGUI/GUITexture.h"
#include "Images/TextureFormat.h"
#include "Meshes/Mesh.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Text/Font.h"
#include "Text/TextMeshGenerator.h"
#include "Text/TextModule.h"
#include "Text/UTF16String.h"
#include "Textures/Texture2D.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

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
    if (!StartCameraBenchmarkRuntime({&RegisterClass_Texture, &RegisterClass_Texture2D, &RegisterTextClasses, &RegisterGUIElementClasses}))
        return nullptr;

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

void BM_GUILayerDraws200Texts_EngineVsEngine(benchmark::State& state)
{
    GUIScene* scene = MakeGUIScene();
    if (!scene)
        return state.SkipWithError("no device or render manager");
    GfxDevice& device = GetGfxDevice();
    device.SetViewport(0, 0, 960, 640);
    RunGUIFrames(state, [&]() { scene->layer->RenderGUILayer(); });
}
BENCHMARK(BM_GUILayerDraws200Texts_EngineVsEngine)->Unit(benchmark::kMicrosecond)->UseRealTime();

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

namespace
{
const int kRects = 1000;

struct RectScene
{
    Texture2D* texture = nullptr;
    Material* material = nullptr;
    std::vector<Rectf> rects;
};

// A 16 x 16 texture, the built-in GUI texture shader's material, and 1,000 rectangles of 40 x 24
// pixels on fractional places across the view.
RectScene* MakeRectScene()
{
    static RectScene s_Scene;
    static bool s_Made = false;
    if (s_Made)
        return &s_Scene;
    if (!MakeGUIScene())
        return nullptr;
    s_Scene.texture = CreateObjectFromCode<Texture2D>(kDidCopyOrCreate);
    if (!s_Scene.texture->InitTexture(16, 16, kTexFormatRGBA32, 0, 1))
        return nullptr;
    std::vector<ColorRGBA32> pixels(256, ColorRGBA32{200, 120, 40, 255});
    s_Scene.texture->SetPixels32(0, pixels.data(), 256);
    s_Scene.texture->Apply(false, false);
    std::ifstream in(std::string(ORBEL_SHADER_SOURCES_DIR) + "/Builtin/Internal-GUITexture.shader");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    s_Scene.material = text.empty() ? nullptr : Material::CreateWithShaderText(text, 0);
    for (int i = 0; i < kRects; ++i)
        s_Scene.rects.push_back(Rectf{(i % 25) * 38.3f, (i / 25) * 15.7f, 40.0f, 24.0f});
    s_Made = s_Scene.material != nullptr;
    return s_Made ? &s_Scene : nullptr;
}

void RunRectFrames(benchmark::State& state, std::function<void()> frame)
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewport(0, 0, 960, 640);
    RawGLSquares::RunDeviceFrames(state, device, [&]() {
        LoadPixelMatrix(Rectf{0, 0, 960, 640}, device, true, false);
        frame();
    });
    state.SetItemsProcessed(state.iterations() * kRects);
}
} // namespace

void BM_DrawGUITexture1000BorderedRects_EngineVsEngine(benchmark::State& state)
{
    RectScene* scene = MakeRectScene();
    if (!scene)
        return state.SkipWithError("no device, render manager or GUI texture shader");
    const ColorRGBA32 grey{128, 128, 128, 255};
    RunRectFrames(state, [&]() {
        for (const Rectf& rect : scene->rects)
            DrawGUITexture(rect, scene->texture, 4, 4, 4, 4, grey, scene->material);
    });
}
BENCHMARK(BM_DrawGUITexture1000BorderedRects_EngineVsEngine)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The baseline: the same 4 x 4 grids (rounded corners, 4-pixel borders of a 16-texel texture),
// made once; each frame the texture bound and the pass set once, then each grid written to the
// dynamic vertex buffer and drawn.
void BM_BorderedQuadsThroughTheDynamicBuffer(benchmark::State& state)
{
    RectScene* scene = MakeRectScene();
    if (!scene)
        return state.SkipWithError("no device, render manager or GUI texture shader");
    struct Vertex
    {
        float x, y, z;
        ColorRGBA32 color;
        float u, v;
    };
    std::vector<Vertex> grids;
    for (const Rectf& rect : scene->rects)
    {
        const float x0 = std::floor(rect.x + 0.5f), x1 = std::floor(rect.x + rect.width + 0.5f);
        const float y0 = std::floor(rect.y + 0.5f), y1 = std::floor(rect.y + rect.height + 0.5f);
        const float xs[4] = {x0, x0 + 4, x1 - 4, x1}, ys[4] = {y1, y1 - 4, y0 + 4, y0};
        const float uv[4] = {0.0f, 0.25f, 0.75f, 1.0f};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                grids.push_back(Vertex{xs[column], ys[row], 0, ColorRGBA32{128, 128, 128, 255}, uv[column], uv[row]});
    }
    uint16_t indices[54];
    for (int cell = 0, n = 0; cell < 9; ++cell)
    {
        const uint16_t corner = uint16_t(cell / 3 * 4 + cell % 3);
        const uint16_t quad[6] = {corner, uint16_t(corner + 4), uint16_t(corner + 1), uint16_t(corner + 1), uint16_t(corner + 4),
                                  uint16_t(corner + 5)};
        for (uint16_t index : quad)
            indices[n++] = index;
    }
    const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    RunRectFrames(state, [&]() {
        BindGUITexture(*scene->material->GetPropertySheet(), scene->texture);
        scene->material->SetPropertiesChanged();
        const VertexChannelBinding* binding = scene->material->SetPass(0);
        DynamicVBO* vbo = GetGfxDevice().GetDynamicVBO();
        if (!binding || !vbo)
            return;
        for (int i = 0; i < kRects; ++i)
        {
            void* vertexOut = nullptr;
            void* indexOut = nullptr;
            if (!vbo->ReserveChunk(channels, 16, 54, kDrawIndexedTriangles, &vertexOut, &indexOut))
                return;
            std::memcpy(vertexOut, &grids[size_t(i) * 16], sizeof(Vertex) * 16);
            std::memcpy(indexOut, indices, sizeof(indices));
            vbo->CommitChunk(16, 54);
            vbo->DrawCommittedChunk(*binding);
        }
    });
}
BENCHMARK(BM_BorderedQuadsThroughTheDynamicBuffer)->Unit(benchmark::kMicrosecond)->UseRealTime();
