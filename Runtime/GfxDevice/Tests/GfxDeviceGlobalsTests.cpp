/*
 * Covers device-wide functions that work without a graphics device. Projection matrices are
 * converted and compared element by element, reload hooks record the order in which they run, and
 * the device accessors are called when no device can be created. The hooks and the device chooser
 * are global state, so each test sets what it depends on.
 */
#include "GfxDevice/GfxDevice.h"

#include "Foundation/Math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
Matrix4x4f Projection()
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m.m_Data[i] = static_cast<float>(i + 1);
    return m;
}

TEST(GPUProjectionMatrix, GLClipSpaceKeepsTheMatrix)
{
    Matrix4x4f out;
    // The third argument asks for an inverted Y, but it has no effect when the second says GL clip
    // space.
    GetGPUProjectionMatrix(Projection(), true, true, out);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out.m_Data[i], Projection().m_Data[i]);
}

// Projection() holds 1 to 16 in column order, so row r, column c is 1 + r + 4c. Inverted, the
// second row is negated; the third becomes the mean of the third (3 7 11 15) and the fourth
// (4 8 12 16): 3.5 7.5 11.5 15.5.
TEST(GPUProjectionMatrix, OtherClipSpacesRemapDepthAndInvertY)
{
    // The mean of the z and w rows turns a depth range of -w to w into 0 to w. The halves are
    // exact in a float, so plain equality is enough.
    const struct
    {
        bool invert;
        float rows[4][4];
    } cases[] = {
        {true, {{1, 5, 9, 13}, {-2, -6, -10, -14}, {3.5f, 7.5f, 11.5f, 15.5f}, {4, 8, 12, 16}}},
        {false, {{1, 5, 9, 13}, {2, 6, 10, 14}, {3.5f, 7.5f, 11.5f, 15.5f}, {4, 8, 12, 16}}},
    };
    for (const auto& c : cases)
    {
        Matrix4x4f out;
        GetGPUProjectionMatrix(Projection(), false, c.invert, out);
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col)
                EXPECT_EQ(out.Get(r, col), c.rows[r][col]) << "row " << r << ", column " << col << (c.invert ? ", inverted" : "");
    }
}

// One letter is added per hook called, so the string shows both which hooks ran and in what order.
std::string g_Order;
// A small "t" would reveal a call without both unload and upload.
void ReloadTextures(bool unload, bool upload) { g_Order += (unload && upload) ? "T" : "t"; }
void ReloadShaders() { g_Order += "S"; }
void ReleaseRenderTextures() { g_Order += "R"; }

TEST(ReloadGraphicsResources, TexturesThenShadersThenRenderTextures)
{
    GraphicsResourceReloadHooks hooks;
    hooks.reloadAllTextures = ReloadTextures;
    hooks.reloadAllShaders = ReloadShaders;
    hooks.releaseAllRenderTextures = ReleaseRenderTextures;
    SetGraphicsResourceReloadHooks(hooks);
    g_Order.clear();
    ReloadGraphicsResources(kReloadTextures | kReloadShaders | kReloadRenderTextures);
    EXPECT_EQ(g_Order, "TSR");
    g_Order.clear();
    // The order of the flags does not matter, and without the texture flag that hook is left out.
    ReloadGraphicsResources(kReloadRenderTextures | kReloadShaders);
    EXPECT_EQ(g_Order, "SR");
    // Empty hooks replace the ones above, so later reloads do not reach this test's functions.
    SetGraphicsResourceReloadHooks(GraphicsResourceReloadHooks());
    ReloadGraphicsResources(7);   // no hooks: nothing to call
}

TEST(GfxDeviceGlobal, NoChooserMeansNoDevice)
{
    SetCreateGfxDeviceForContext(nullptr);
    EXPECT_FALSE(InitializeGfxDevice());
    EXPECT_FALSE(IsGfxDeviceCreated());
    EXPECT_EQ(GetGfxDeviceUnchecked(), nullptr);
    InvokeRenderPluginEvent(1);   // nothing happens without a device
}
}
