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
    GetGPUProjectionMatrix(Projection(), true, true, out);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out.m_Data[i], Projection().m_Data[i]);
}

TEST(GPUProjectionMatrix, OtherClipSpacesRemapDepthAndInvertY)
{
    const Matrix4x4f in = Projection();
    Matrix4x4f out;
    GetGPUProjectionMatrix(in, false, true, out);
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_EQ(out.Get(0, c), in.Get(0, c));
        EXPECT_EQ(out.Get(1, c), -in.Get(1, c));
        EXPECT_EQ(out.Get(2, c), 0.5f * in.Get(2, c) + 0.5f * in.Get(3, c));
        EXPECT_EQ(out.Get(3, c), in.Get(3, c));
    }
    GetGPUProjectionMatrix(in, false, false, out);
    EXPECT_EQ(out.Get(1, 2), in.Get(1, 2));
}

std::string g_Order;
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
    ReloadGraphicsResources(kReloadRenderTextures | kReloadShaders);
    EXPECT_EQ(g_Order, "SR");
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
