// A directional light's shadow map of 500 boxes on the ES 3.0 device through RenderShadowMap
// (caster culling by the planes around the camera's shadow range, the casters' passes sorted and
// merged by the dynamic batcher into a 1024 x 1024 native shadow map), beside the same boxes'
// depth drawn into a depth texture of that size with plain GL: one draw per box, and all boxes
// moved on the CPU into one buffer and drawn at once.
#include "HeadlessGfxDevice.h"

#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Camera/CullResults.h"
#include "Camera/Light.h"
#include "Camera/RenderManager.h"
#include "Camera/Shadows.h"
#include "Foundation/Math/CullingGeometry.h"
#include "GfxDevice/GfxDevice.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/GraphicsSettings.h"
#include "ObjectModel/NamedObject.h"
#include "ObjectModel/PlayerSettings.h"
#include "ObjectModel/QualitySettings.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/Behaviour.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderSystem.h"
#include "Textures/RenderTexture.h"
#include "Textures/TemporaryRenderTexturePool.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Times three ways of filling one directional shadow map and reports boxes per second for each.
// MakeShadowScene builds the object world once and keeps it in a static, so the three benchmarks
// share the same boxes, camera, light and cull results. The engine path renders from that scene
// directly; the raw paths first let FindEngineMap render one engine map, take the light's matrix
// and the map size from it, and then draw through RawDepthMap. BoxGeometry, BoxPosition and the
// two caster shader strings feed both sides, so a change to any of them shifts all three results
// together.
const int kCasters = 500;
// 500 boxes in 25 columns give 20 rows; BoxPosition uses this both as divisor and as modulus.
const int kColumns = 25;

// A caster pass of our own: the position through the matrix, pushed away by the bias.
const char* const kCasterVertex =
    "in vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp vec4 orbel_LightShadowBias;\n"
    "void main () { highp vec4 p = glstate_matrix_mvp * _glesVertex; p.z += orbel_LightShadowBias.x; gl_Position = p; }\n";
// The colour written here has no target in the raw map, which has only a depth attachment.
const char* const kCasterFragment = "out highp vec4 color;\nvoid main () { color = vec4 (gl_FragCoord.z); }\n";

// Wraps the two shader bodies in the engine's shader text. The bodies carry no #version line,
// because this text and RawDepthMap::Compile each put their own in front.
std::string CasterShaderText()
{
    // Both bodies end with a newline, which keeps the #endif after each at the start of its own
    // line, as the preprocessor requires.
    const std::string program = std::string("!!GLES3\n#version 300 es\n#ifdef VERTEX\n") + kCasterVertex + "#endif\n#ifdef FRAGMENT\n" +
                                kCasterFragment + "#endif\n";
    return "Shader \"Casters\" { SubShader { Pass { Name \"SHADOWCASTER\" Tags { \"LightMode\" = \"ShadowCaster\" } "
           "ZWrite On ZTest LEqual Cull Off "
           "Program \"vp\" { SubProgram \"gles3 \" { Keywords { \"SHADOWS_DEPTH\" } Bind \"vertex\" Vertex \"" +
           program +
           "\" } } Program \"fp\" { SubProgram \"gles3 \" { Keywords { \"SHADOWS_DEPTH\" } \"!!GLES3\" } } } } }";
}

// The unit box: 24 corners, 12 triangles.
void BoxGeometry(std::vector<Vector3f>& positions, std::vector<uint16_t>& indices)
{
    // Each axis gives two opposite faces, and the other two axes span the face: for a = 1 the
    // normal is y, u is z and v is x.
    const Vector3f axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float sign : {-1.0f, 1.0f})
        {
            // u and v do not flip with the sign, so opposite faces are wound in opposite senses
            // seen from outside. That does not matter here, as both the engine shader and the raw
            // pass draw with culling off.
            const Vector3f n = axes[a] * sign, u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            // Indices are relative to what the vector already holds, so faces can be appended: the
            // third face starts at 8 and its triangles are 8, 9, 10 and 8, 10, 11.
            const uint16_t first = uint16_t(positions.size());
            for (const Vector3f& c : {n - u - v, n + u - v, n + u + v, n - u + v})
                positions.push_back(c * 0.5f);
            for (uint16_t q : {0, 1, 2, 0, 2, 3})
                indices.push_back(uint16_t(first + q));
        }
}

// Box i on a 25 x 20 grid, 1.5 apart, lifted by its row.
Vector3f BoxPosition(int i)
{
    // The integer division gives the row. Box 0 lands at (-18, 0.5, -14), box 26 at (-16.5, 0.6,
    // -12.5) and box 499 at (18, 2.4, 14.5).
    return {1.5f * float(i % kColumns) - 18.0f, 0.5f + 0.1f * float(i / kColumns), 1.5f * float(i / kColumns) - 14.0f};
}

struct ShadowScene
{
    Camera* camera = nullptr;
    Light* light = nullptr;
    CullResults results;
    // World bounds of what receives shadows, grown box by box; it starts empty so that the first
    // box sets the sides.
    AABBMinMax receivers = AABBMinMax::Empty();
    Matrix4x4f worldToClip;   // the light's, as the engine's map used it
    int mapSize = 0;
};

// The object runtime with the camera, renderer, shader, light and quality classes; 500 boxes of
// one caster material seen by a camera from above and lit by a directional light.
ShadowScene* MakeShadowScene()
{
    // Set only at the end, once the whole scene stands, so a later call either gets a complete
    // scene or tries again.
    static ShadowScene* s_Scene = nullptr;
    if (s_Scene != nullptr)
        return s_Scene;
    if (!EnsureHeadlessGfxDevice(960, 640))
        return nullptr;
    InitObjectRuntime();
    RegisterClass_EditorExtension();
    RegisterClass_GameObject();
    RegisterClass_Component();
    RegisterClass_NamedObject();
    RegisterClass_Behaviour();
    RegisterClass_Transform();
    RegisterClass_Mesh();
    RegisterClass_Renderer();
    RegisterClass_MeshFilter();
    RegisterClass_MeshRenderer();
    RegisterClass_Shader();
    RegisterClass_Material();
    RegisterClass_Texture();
    RegisterClass_RenderTexture();
    RegisterClass_GameManager();
    RegisterClass_GlobalGameManager();
    RegisterClass_BuildSettings();
    RegisterClass_PlayerSettings();
    RegisterClass_GraphicsSettings();
    RegisterClass_QualitySettings();
    RegisterCameraClasses();
    RunClassRegistrations();
    CreateMessageHandler();
    RunClassInitCallbacks();
    RunClassPostInitCallbacks();
    BuildMessageTable();
    InitManagerContext();
    Vexil::InitializeShaderSystem();
    SetManagerInContext(kBuildSettingsIndex, CreateGameManagerFromCode(BuildSettings::kClassID));
    SetManagerInContext(kQualitySettingsIndex, CreateGameManagerFromCode(QualitySettings::kClassID));
    if (GetRenderManagerPtr() == nullptr || GetTemporaryRenderTexturePoolPtr() == nullptr)
        return nullptr;
    // The same size as the headless device above; its width of 960 also enters the map size worked
    // out at the light below.
    GetRenderManager().SetWindowRect({0, 0, 960, 640});
    QualitySettings& quality = GetQualitySettings();
    // The farthest corner of the receiver bounds, (18.5, 0, 15), is about 65 units from the camera
    // at (0, 30, -40), so a range of 80 reaches past the last box.
    quality.SetShadowDistance(80.0f);
    quality.SetShadowProjection(0);

    Material* material = Material::CreateWithShaderText(CasterShaderText(), 0);
    if (material == nullptr || material->GetShader() == nullptr || !material->GetShader()->IsSupported())
        return nullptr;
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;
    BoxGeometry(positions, indices);
    Mesh* box = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    box->SetVertices(positions.data(), uint32_t(positions.size()));
    // The mesh call takes 32-bit indices, while BoxGeometry makes the 16-bit ones the raw path
    // uploads, hence the widened copy.
    std::vector<int32_t> triangles(indices.begin(), indices.end());
    box->SetIndicesFromScript(triangles.data(), uint32_t(triangles.size()), 0, kTopologyTriangles);

    ShadowScene* scene = new ShadowScene();
    static const char* const kBox[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    for (int i = 0; i < kCasters; ++i)
    {
        GameObject& object = CreateGameObject("Box", kBox);
        object.GetComponent<Transform>()->SetPosition(BoxPosition(i));
        // The boxes share one mesh and one material and differ only in their transform, which is
        // what allows their draws to be merged.
        object.GetComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(box));
        MeshRenderer& renderer = *object.GetComponent<MeshRenderer>();
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Material>(material), 0);
        const Vector3f p = BoxPosition(i);
        // Half a unit on either side, because the box is one unit wide and centred on its
        // position. Over the grid this ends at x from -18.5 to 18.5, z from -14.5 to 15 and a top
        // of 2.9.
        scene->receivers.m_Min = {std::min(scene->receivers.m_Min.x, p.x - 0.5f), std::min(scene->receivers.m_Min.y, p.y - 0.5f),
                                  std::min(scene->receivers.m_Min.z, p.z - 0.5f)};
        scene->receivers.m_Max = {std::max(scene->receivers.m_Max.x, p.x + 0.5f), std::max(scene->receivers.m_Max.y, p.y + 0.5f),
                                  std::max(scene->receivers.m_Max.z, p.z + 0.5f)};
    }
    // The ground under them receives too.
    scene->receivers.m_Min.y = 0.0f;

    static const char* const kCamera[] = {"Transform", "Camera", nullptr};
    GameObject& eye = CreateGameObject("Eye", kCamera);
    eye.GetComponent<Transform>()->SetPosition({0, 30, -40});
    eye.GetComponent<Transform>()->SetLocalEulerAngles({40, 0, 0});
    scene->camera = eye.GetComponent<Camera>();
    static const char* const kLight[] = {"Transform", "Light", nullptr};
    GameObject& sun = CreateGameObject("Sun", kLight);
    sun.GetComponent<Transform>()->SetLocalEulerAngles({60, 30, 0});
    scene->light = sun.GetComponent<Light>();
    scene->light->SetType(kLightTypeDirectional);
    scene->light->SetShadowType(1);
    // The high level: 960 x 3.8 -> 4096, / 4.
    scene->light->GetShadowsForWrite().m_Resolution = 1;

    // Culling comes last, after the boxes, camera and light are in place. It runs once, outside
    // the timed loops, and the map renders reuse its result, so moving an object later would need
    // a new cull.
    Renderer::FlushPendingRenderers();
    CullCamera(*scene->camera, scene->results);
    s_Scene = scene;
    return scene;
}

// Builds the visible light entry by hand instead of taking it from the cull results, with a screen
// rectangle covering the whole view.
VisibleLight SunEntry(ShadowScene& scene)
{
    VisibleLight visible;
    visible.light = scene.light;
    visible.type = kLightTypeDirectional;
    visible.screenRect = {0, 0, 1, 1};
    return visible;
}
} // namespace

void BM_ShadowMap500Casters(benchmark::State& state)
{
    // The first benchmark to get here pays for building the scene; this happens before the timed
    // loop.
    ShadowScene* scene = MakeShadowScene();
    if (scene == nullptr)
        return state.SkipWithError("no device, render manager or caster shader");
    GfxDevice& device = GetGfxDevice();
    const VisibleLight visible = SunEntry(*scene);
    int casters = 0, drawCalls = 0, size = 0;
    auto frame = [&]() {
        device.ResetFrameStats();
        // A fresh copy for each map, so that a render starts from the same culling input whatever
        // the previous one did to its context.
        ShadowCullContext context = scene->results.shadowCullContext;
        ShadowCascadeInfo cascades;
        Matrix4x4f matrices[4];
        RenderTexture* map = RenderShadowMap(context, cascades, visible, scene->receivers, matrices);
        // The counters are read before EndFrame, while they still belong to the map just drawn
        // since ResetFrameStats.
        casters = device.GetFrameStats().shadowCasters;
        drawCalls = device.GetFrameStats().drawCalls;
        if (map != nullptr)
        {
            size = map->GetWidth();
            // Handing the map back lets the next frame take it from the pool again; without this
            // each iteration would hold on to one more texture.
            GetTemporaryRenderTexturePoolPtr()->Release(map);
        }
        // Kept inside the timed work, as the raw versions keep their glFinish, so that the time is
        // not just that of recording commands.
        device.FinishRendering();
        device.EndFrame();
    };
    // One untimed frame takes the first-use costs and fills the caster count. If culling dropped
    // even one box, the comparison with the raw paths, which draw 500, would be uneven, so the run
    // is refused.
    frame();
    if (casters != kCasters)
        return state.SkipWithError("the map did not draw every box");
    for (auto _ : state)
        frame();
    // Items are boxes, not maps, here and in the raw versions, so the rates can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * kCasters);
    state.counters["draw calls per map"] = double(drawCalls);
    state.counters["map size"] = double(size);
}
// Wall-clock time is used because time spent waiting for the GPU or on other threads does not show
// in this thread's CPU time.
BENCHMARK(BM_ShadowMap500Casters)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace
{
// The light's matrix as the engine's map placed it, and the depth map's size, from one render.
bool FindEngineMap(ShadowScene& scene, Matrix4x4f& outWorldToClip, int& outSize)
{
    // Renders one map only to learn its matrix and size; the depth itself is not used, so the
    // texture goes straight back to the pool. The outputs are valid only when this returns true.
    ShadowCullContext context = scene.results.shadowCullContext;
    ShadowCascadeInfo cascades;
    Matrix4x4f matrices[4];
    const VisibleLight visible = SunEntry(scene);
    RenderTexture* map = RenderShadowMap(context, cascades, visible, scene.receivers, matrices);
    if (map == nullptr)
        return false;
    outSize = map->GetWidth();
    GetTemporaryRenderTexturePoolPtr()->Release(map);
    // The receivers' matrix is the texture bias times the light's world-to-clip.
    Matrix4x4f unbias;
    // The bias maps clip coordinates from -1..1 to 0..1 as 0.5 * c + 0.5, so its inverse is 2 * t
    // - 1: a texture coordinate of 0.25 goes back to -0.5. The matrix is column-major, with the
    // scale at 0, 5 and 10 and the translation at 12 to 14.
    unbias.SetIdentity();
    unbias.m_Data[0] = unbias.m_Data[5] = unbias.m_Data[10] = 2.0f;
    unbias.m_Data[12] = unbias.m_Data[13] = unbias.m_Data[14] = -1.0f;
    outWorldToClip = unbias;
    // The inverse must stand on the left, where it cancels the bias that was applied last.
    outWorldToClip.MultiplyInPlace(matrices[0]);
    return true;
}

// Owns a plain GL depth map and the buffers to fill it. Make needs a current context, Begin must
// precede the draws of each map, and the destructor deletes everything. Pass it by reference: a
// copy would delete the same GL names a second time.
struct RawDepthMap
{
    // Zero means not created. GL ignores zero in its delete calls, so the destructor also works
    // after Make stopped halfway.
    GLuint program = 0, vs = 0, fs = 0, texture = 0, framebuffer = 0, vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    GLuint batchVertices = 0, batchIndices = 0;
    GLint mvp = -1;
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;
    int size = 0;

    // The compile status is not read here; a shader that failed to compile makes the link fail,
    // and Make checks that.
    static GLuint Compile(GLenum kind, const char* body)
    {
        GLuint shader = glCreateShader(kind);
        const std::string text = std::string("#version 300 es\n") + body;
        const char* source = text.c_str();
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }
    bool Make(int mapSize)
    {
        size = mapSize;
        vs = Compile(GL_VERTEX_SHADER, kCasterVertex);
        fs = Compile(GL_FRAGMENT_SHADER, kCasterFragment);
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        // A location binding takes effect only at the next link, so this must come before
        // glLinkProgram. The draws rely on the position being attribute 0.
        glBindAttribLocation(program, 0, "_glesVertex");
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked)
            return false;
        // Only the matrix is looked up. The shader's bias uniform is left at the zero that linking
        // gives it, so the raw depths are not pushed away.
        mvp = glGetUniformLocation(program, "glstate_matrix_mvp");
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
        // The default minifying filter expects mip levels, and this texture has only level 0.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        const GLenum none = GL_NONE;
        // There is no colour attachment, so colour output is switched off and only depth is
        // written.
        glDrawBuffers(1, &none);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            return false;
        BoxGeometry(positions, indices);
        glGenVertexArrays(1, &vertexArray);
        // Bound before the index buffer, because the element array binding is stored in the vertex
        // array object.
        glBindVertexArray(vertexArray);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(positions.size() * sizeof(Vector3f)), positions.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &batchVertices);
        glGenBuffers(1, &batchIndices);
        // Only the enable is set here. The attribute pointer records whichever array buffer is
        // bound when it is set, so each draw function binds its own buffer and then sets the
        // pointer.
        glEnableVertexAttribArray(0);
        return true;
    }
    ~RawDepthMap()
    {
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteVertexArrays(1, &vertexArray);
        for (GLuint buffer : {vertexBuffer, indexBuffer, batchVertices, batchIndices})
            glDeleteBuffers(1, &buffer);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        glUseProgram(0);
        glDeleteProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        // The raw calls changed GL state without the device knowing, so what it remembers of that
        // state must be dropped before it draws again. The device may already be gone, hence the
        // null check.
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->InvalidateState();
    }
    // Bound, cleared and set up as the engine's map pass is: depth writes and tests, no culling,
    // the one-texel border kept by the scissor.
    void Begin()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, size, size);
        // glClear obeys both the scissor and the depth mask, so the scissor goes off and depth
        // writes go on first; otherwise the border, or the whole map, would keep old depths.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        // For a 1024 map this leaves columns and rows 1 to 1022 open, and texels 0 and 1023 stay
        // at the cleared depth.
        glScissor(1, 1, size - 2, size - 2);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glUseProgram(program);
        glBindVertexArray(vertexArray);
    }
};

// Shared frame of the raw benchmarks: draw receives the prepared map and the light's matrix and
// issues only the box draws. The scene comes first, since it creates the GL context and the engine
// map that the matrix is read from.
template<class Draw>
void RunRawMaps(benchmark::State& state, Draw draw)
{
    ShadowScene* scene = MakeShadowScene();
    Matrix4x4f worldToClip;
    int size = 0;
    if (scene == nullptr || !FindEngineMap(*scene, worldToClip, size))
        return state.SkipWithError("no scene to take the light's matrix from");
    RawDepthMap raw;
    if (!raw.Make(size))
        return state.SkipWithError("no raw depth map");
    auto whole = [&]() {
        raw.Begin();
        draw(raw, worldToClip);
        // Waits for the GPU, so an iteration covers the drawing itself and not only the queuing of
        // commands.
        glFinish();
    };
    whole();
    for (auto _ : state)
        whole();
    state.SetItemsProcessed(state.iterations() * kCasters);
    // Begin leaves the scissor on. This runs before raw is destroyed and the device is told to
    // forget its state.
    glDisable(GL_SCISSOR_TEST);
}
} // namespace

// The cost of no batching at all: 500 matrix uploads and 500 draws of 36 indices from a static
// buffer in the box's own space.
void BM_RawGLDepthOneByOne(benchmark::State& state)
{
    RunRawMaps(state, [](RawDepthMap& raw, const Matrix4x4f& worldToClip) {
        glBindBuffer(GL_ARRAY_BUFFER, raw.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, raw.indexBuffer);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3f), nullptr);
        for (int i = 0; i < kCasters; ++i)
        {
            Matrix4x4f world;
            world.MakeTranslation(BoxPosition(i));
            Matrix4x4f matrix = worldToClip;
            // The light's matrix stays on the left, so a corner is moved to its grid place first:
            // (0.5, 0.5, 0.5) of box 26 becomes (-16, 1.1, -12) and is then projected.
            matrix.MultiplyInPlace(world);
            glUniformMatrix4fv(raw.mvp, 1, GL_FALSE, matrix.m_Data);
            glDrawElements(GL_TRIANGLES, GLsizei(raw.indices.size()), GL_UNSIGNED_SHORT, nullptr);
        }
    });
}
BENCHMARK(BM_RawGLDepthOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawGLDepthMerged(benchmark::State& state)
{
    // Kept outside the draw function so that their memory survives between maps; clear() leaves
    // the capacity, and after the untimed first map the vectors no longer grow.
    std::vector<Vector3f> merged;
    std::vector<uint16_t> mergedIndices;
    RunRawMaps(state, [&](RawDepthMap& raw, const Matrix4x4f& worldToClip) {
        // Every box moved into world space and drawn in one call (12,000 corners: 16-bit indices).
        glUniformMatrix4fv(raw.mvp, 1, GL_FALSE, worldToClip.m_Data);
        glBindBuffer(GL_ARRAY_BUFFER, raw.batchVertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, raw.batchIndices);
        merged.clear();
        mergedIndices.clear();
        for (int i = 0; i < kCasters; ++i)
        {
            const Vector3f p = BoxPosition(i);
            // Corners already merged, so the box's indices point at its own 24: box 499 starts at
            // 11976 and ends at 11999. A 16-bit base would wrap beyond 2730 boxes.
            const uint16_t base = uint16_t(merged.size());
            for (const Vector3f& v : raw.positions)
                merged.push_back(v + p);
            for (uint16_t index : raw.indices)
                mergedIndices.push_back(uint16_t(base + index));
        }
        // The upload is part of the measured work, as are the CPU moves above: 18,000 indices and
        // their corners go to GL for each map.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(merged.size() * sizeof(Vector3f)), merged.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mergedIndices.size() * sizeof(uint16_t)), mergedIndices.data(), GL_STREAM_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3f), nullptr);
        glDrawElements(GL_TRIANGLES, GLsizei(mergedIndices.size()), GL_UNSIGNED_SHORT, nullptr);
    });
}
BENCHMARK(BM_RawGLDepthMerged)->Unit(benchmark::kMillisecond)->UseRealTime();

