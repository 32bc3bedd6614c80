#pragma once

#include "GfxDevice/TexEnv.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "TestSupport/HeadlessDevice.h"

#include <gtest/gtest.h>

// A texture as the shader code sees one: fixed facts that tests set, and the user list of
// the real interface.
class TestTexture : public TexEnvTexture
{
public:
    TestTexture(TextureID id, int dimension, int width, int height) : m_ID(id), m_Dimension(dimension), m_Width(width), m_Height(height) {}

    TextureID GetTextureID() const override { return m_ID; }
    int GetDimension() const override { return m_Dimension; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    float GetTexelSizeX() const override { return 1.0f / static_cast<float>(m_Width); }
    float GetTexelSizeY() const override { return 1.0f / static_cast<float>(m_Height); }
    float GetUVScaleX() const override { return m_UVScale[0]; }
    float GetUVScaleY() const override { return m_UVScale[1]; }
    float GetMipBias() const override { return m_MipBias; }

    void SetUVScale(float x, float y)
    {
        m_UVScale[0] = x;
        m_UVScale[1] = y;
        NotifyUVScaleChanged();
    }
    void SetMipBias(float bias)
    {
        m_MipBias = bias;
        NotifyMipBiasChanged();
    }

private:
    TextureID m_ID;
    int m_Dimension;
    int m_Width, m_Height;
    float m_UVScale[2] = {1.0f, 1.0f};
    float m_MipBias = 0.0f;
};

// Tests that read the device's built-in values: one 32 x 32 headless device for the suite, and
// the shader system started around each test.
class ShaderDeviceTest : public HeadlessDeviceSuite<::testing::Test, 32>
{
protected:
    void SetUp() override;
    void TearDown() override;
};

class PlayerSettings;

// The player settings' linear colour space is active while this lives: settings asking for
// linear in manager slot 0 and device services with sRGB formats. Needs the object runtime with
// the player settings class registered and the manager context.
class LinearColorSpaceScope : public IGfxDeviceServices
{
public:
    LinearColorSpaceScope();
    ~LinearColorSpaceScope() override;
    bool IsGfxDeviceCreated() override { return true; }
    bool HasSRGBFormats() override { return true; }
    void ReapplyScreenResolution() override {}

private:
    PlayerSettings* m_Settings;
    // The device's own services come back when the scope ends.
    IGfxDeviceServices* m_PreviousServices;
};
