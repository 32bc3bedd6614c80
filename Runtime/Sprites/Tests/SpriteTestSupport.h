#pragma once

// The scene runtime with textures, cameras, the time and delayed-call managers and the sprite
// module's classes; textures and sprites made from pixels the test describes.

#include "Sprites/Sprite.h"

#include "Foundation/Math/Color.h"
#include "Scene/GameObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class DelayedCallManager;
class Texture2D;
class TimeManager;

class SpriteTest : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    // A readable RGBA32 texture whose pixel (x, y) is opaque white where the predicate says so.
    static Texture2D& MakeTexture(int width, int height, const std::function<bool(int, int)>& opaque);
    static Sprite& MakeSprite(Texture2D& texture, const Rectf& rect, int meshType, float pixelsToUnits = 100.0f,
                              Vector2f pivot = Vector2f{0.5f, 0.5f}, unsigned extrusion = 1);
    // A sprite stored with the given geometry (positions only) and read back, as loading does.
    static Sprite& LoadSprite(Texture2D* texture, const std::vector<Vector3f>& positions, const std::vector<uint16_t>& indices,
                              const Rectf& textureRect);
    // A game object with a transform and the named components, active.
    static GameObject& MakeObject(const char* name, std::vector<const char*> components);

    // The fake clock the time manager reads, and one frame of it.
    static double s_Now;
    void Frame(double dt);

    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
};

// Whether a point lies in one of the sprite's triangles (in its units).
bool SpriteCoversPoint(const Sprite& sprite, float x, float y);
