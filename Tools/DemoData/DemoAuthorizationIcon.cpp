#include "DemoData/DemoAuthorizationIcon.h"

#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace
{
const int kSize = 32;

// Signed distance from p to the rounded rectangle centred at (cx, cy) with half sizes (hx, hy)
// and corner radius r: negative inside.
float RoundedBox(float px, float py, float cx, float cy, float hx, float hy, float r)
{
    const float qx = std::fabs(px - cx) - hx + r, qy = std::fabs(py - cy) - hy + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Circle(float px, float py, float cx, float cy, float r)
{
    return std::hypot(px - cx, py - cy) - r;
}

// Coverage of a shape at distance d, one texel of smoothing.
float Cover(float d)
{
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}
} // namespace

Texture2D* MakeAuthorizationIcon()
{
    Texture2D* icon = CreateObjectFromCode<Texture2D>();
    icon->SetName("icon");
    icon->InitTexture(kSize, kSize, kTexFormatRGBA32, 0, 1);
    icon->GetSettingsForWrite().m_WrapMode = 1;
    uint8_t* texel = icon->GetRawImageData();
    // Rows run bottom to top, as the texture stores them; y below is measured from the top.
    for (int row = 0; row < kSize; ++row)
        for (int x = 0; x < kSize; ++x, texel += 4)
        {
            const float px = x + 0.5f, py = kSize - row - 0.5f;
            const float backing = Cover(RoundedBox(px, py, 16, 16, 15.5f, 15.5f, 6));
            // The camera: a body with a lens hole, on the left half.
            const float body = RoundedBox(px, py, 11, 16, 7.5f, 5.5f, 2);
            const float lens = Circle(px, py, 11, 16, 3);
            const float camera = Cover(std::max(body, -lens));
            // The microphone: a capsule on a stem and foot, on the right half.
            const float head = RoundedBox(px, py, 24, 13.5f, 3, 5.5f, 3);
            const float stem = RoundedBox(px, py, 24, 21.5f, 0.75f, 2.5f, 0.5f);
            const float foot = RoundedBox(px, py, 24, 24.5f, 3.5f, 0.75f, 0.5f);
            const float microphone = Cover(std::min({head, stem, foot}));
            const float ink = std::max(camera, microphone);
            const float r = 48 + (250 - 48) * ink, g = 92 + (250 - 92) * ink, b = 168 + (250 - 168) * ink;
            texel[0] = uint8_t(std::lround(r));
            texel[1] = uint8_t(std::lround(g));
            texel[2] = uint8_t(std::lround(b));
            texel[3] = uint8_t(std::lround(255 * backing));
        }
    return icon;
}
