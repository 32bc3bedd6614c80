/*
 * Builds and takes down the scene runtime around each sprite test and makes the textures, sprites
 * and objects the tests use. Time comes from a clock that moves only when a test calls Frame, so
 * results do not depend on real time. Sprites come about in two ways: MakeSprite builds the mesh
 * from a texture, while LoadSprite writes a sprite out, swaps its geometry in the bytes and reads
 * it back.
 */
#include "SpriteTestSupport.h"

#include "TestSupport/SceneRuntime.h"
#include "TestSupport/TransferTestSupport.h"

#include "Sprites/SpritesModule.h"

#include "Camera/CameraModule.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PlayerSettings.h"
#include "ObjectModel/GraphicsSettings.h"
#include "Renderers/Renderer.h"
#include "Scene/Behaviour.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Textures/RenderTexture.h"
#include "Textures/Texture2D.h"

#include "Images/TextureFormat.h"

#include <cstring>

double SpriteTest::s_Now = 0.0;

namespace
{
double SpriteTestClock() { return SpriteTest::s_Now; }
}

void SpriteTest::SetUp()
{
    // The clock is static and would otherwise carry its time over from the test before.
    s_Now = 1.0;
    SetTimeSinceStartupSource(&SpriteTestClock);
    // The classes have to be registered before the managers below can be made from their class
    // IDs.
    StartSceneRuntime({&RegisterClass_GameManager, &RegisterClass_GlobalGameManager, &RegisterClass_NamedObject, &RegisterClass_Behaviour,
                       &RegisterClass_Transform, &RegisterClass_TimeManager, &RegisterClass_DelayedCallManager, &RegisterCameraClasses,
                       &RegisterClass_GraphicsSettings, &RegisterClass_PlayerSettings, &RegisterClass_Texture, &RegisterClass_Texture2D,
                       &RegisterClass_RenderTexture, &RegisterClass_Renderer, &RegisterSpritesClasses});
    InitManagerContext();
    m_Time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::kClassID));
    m_Calls = static_cast<DelayedCallManager*>(CreateGameManagerFromCode(DelayedCallManager::kClassID));
    SetManagerInContext(kTimeManagerIndex, m_Time);
    SetManagerInContext(kDelayedCallManagerIndex, m_Calls);
    // Both updates read the same clock value, so no time passes until the first Frame.
    m_Time->Update();
    m_Time->Update();
}

void SpriteTest::TearDown()
{
    // Pending renderers are flushed while the scene still exists; the clock source goes last,
    // after the runtime that uses it has stopped.
    Renderer::FlushPendingRenderers();
    DeleteObjectNow(m_Calls);
    // The slot would otherwise still point at the deleted manager.
    SetManagerInContext(kDelayedCallManagerIndex, nullptr);
    StopSceneRuntime();
    SetTimeSinceStartupSource(nullptr);
}

void SpriteTest::Frame(double dt)
{
    // The clock moves first, then the time manager reads it, and the delayed calls run last,
    // against the new time.
    s_Now += dt;
    m_Time->Update();
    m_Calls->Update(kRunDynamicFrameRate);
}

Texture2D& SpriteTest::MakeTexture(int width, int height, const std::function<bool(int, int)>& opaque)
{
    Texture2D& texture = *CreateObjectFromCode<Texture2D>(kDidCopyOrCreate);
    EXPECT_TRUE(texture.InitTexture(width, height, kTexFormatRGBA32, 0, 1));
    std::vector<ColorRGBA32> pixels(size_t(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(x + y * width)] = opaque(x, y) ? ColorRGBA32{255, 255, 255, 255} : ColorRGBA32{0, 0, 0, 0};
    texture.SetPixels32(0, pixels.data(), width * height);
    return texture;
}

Sprite& SpriteTest::MakeSprite(Texture2D& texture, const Rectf& rect, int meshType, float pixelsToUnits, Vector2f pivot, unsigned extrusion)
{
    Sprite& sprite = *CreateObjectFromCode<Sprite>(kDidCopyOrCreate);
    sprite.Initialize(&texture, rect, pivot, pixelsToUnits, extrusion, meshType, Vector4f{0, 0, 0, 0});
    // Called once Initialize has set the texture and rectangle.
    sprite.OnLoadedOrCreated(kDidCopyOrCreate);
    return sprite;
}

Sprite& SpriteTest::LoadSprite(Texture2D* texture, const std::vector<Vector3f>& positions, const std::vector<uint16_t>& indices,
                               const Rectf& textureRect)
{
    // The stored form of an empty sprite, with the geometry put where its two empty arrays are:
    // 52 bytes from the end (the counts, the rectangles, the settings and the UV transform).
    Sprite& source = *CreateObjectFromCode<Sprite>(kDidCopyOrCreate);
    // Mesh type 0 gives the plain rectangle, whose geometry has a known length; the cut below
    // relies on that.
    source.Initialize(texture, textureRect, Vector2f{0.5f, 0.5f}, 100.0f, 0, 0, Vector4f{0, 0, 0, 0});
    const std::vector<uint8_t> full = WriteTransferBytes(source);
    // The full rectangle's 4 vertices and 6 indices sit before the fixed 44-byte tail.
    const size_t fullGeometry = 4 + 4 * 12 + 4 + 6 * 2;
    // The geometry takes 4 + 48 + 4 + 12 = 68 bytes, so the last 68 + 44 = 112 are cut off, and
    // the final 44 are put back after the new arrays.
    const size_t tail = 44;
    std::vector<uint8_t> bytes(full.begin(), full.end() - std::ptrdiff_t(fullGeometry + tail));
    auto put32 = [&](uint32_t v) { bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4); };
    put32(uint32_t(positions.size()));
    for (const Vector3f& p : positions)
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&p), reinterpret_cast<const uint8_t*>(&p) + 12);
    put32(uint32_t(indices.size()));
    for (uint16_t i : indices)
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&i), reinterpret_cast<const uint8_t*>(&i) + 2);
    // The tail must start on a 4-byte boundary: three indices take 6 bytes and need 2 zeros, six
    // take 12 and need none.
    while (bytes.size() % 4)
        bytes.push_back(0);
    bytes.insert(bytes.end(), full.end() - std::ptrdiff_t(tail), full.end());
    DeleteObjectNow(&source);
    // Made without its after-load hook, which runs once the fields are read.
    Sprite& sprite = *static_cast<Sprite*>(Object::CreateObjectOfClass(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The reader must use up exactly the bytes built above, so a mistake in the layout shows here
    // and not later as odd geometry.
    EXPECT_EQ(ReadTransferBytes(bytes, sprite), bytes.size());
    sprite.OnLoadedOrCreated(kDidLoadFromMainThread);
    return sprite;
}

GameObject& SpriteTest::MakeObject(const char* name, std::vector<const char*> components)
{
    // The list is a copy, so it can be changed: Transform goes in front, and the null marks the
    // end of the array, which is passed without a count.
    components.insert(components.begin(), "Transform");
    components.push_back(nullptr);
    return CreateGameObject(name, components.data());
}

bool SpriteCoversPoint(const Sprite& sprite, float x, float y)
{
    const SpriteRenderData& rd = sprite.GetRenderData();
    // t + 2 keeps one or two leftover indices from being read as a triangle; a sprite without
    // indices covers nothing.
    for (size_t t = 0; t + 2 < rd.indices.size(); t += 3)
    {
        const Vector3f& a = rd.vertices[rd.indices[t]].pos;
        const Vector3f& b = rd.vertices[rd.indices[t + 1]].pos;
        const Vector3f& c = rd.vertices[rd.indices[t + 2]].pos;
        const float d1 = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        const float d2 = (c.x - b.x) * (y - b.y) - (c.y - b.y) * (x - b.x);
        const float d3 = (a.x - c.x) * (y - c.y) - (a.y - c.y) * (x - c.x);
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0))
            return true;
    }
    return false;
}
