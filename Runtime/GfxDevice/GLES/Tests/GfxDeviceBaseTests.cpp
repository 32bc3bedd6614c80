/*
 * Checks device behaviour that does not depend on drawing: ID counters, the native-texture map,
 * projection flips, light values, plugin events, program creation, statistics and release of
 * memory. The suite makes one context and one device, and the tests share them, so state set by
 * one test is still there for the next. Expectations therefore start from values that a test sets
 * itself, or compare with a value just read. Errors reach g_BaseErrors through the log handler,
 * and SetUp empties that list before each test.
 */
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Memory/MemoryLabels.h"
#include "Foundation/Memory/MemoryManager.h"
#include "GLContext/GLContext.h"
#include "TestSupport/DriverResidency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

extern int gTestAPILevel;

namespace
{
std::vector<std::string> g_BaseErrors;
void CaptureBaseLog(const char* message, const char*, int logType)
{
    // Other log types are dropped, so a test can compare the exact number of errors.
    if (logType == kLogTypeError)
        g_BaseErrors.push_back(message);
}

GLContext* g_BaseContext = nullptr;
// The device factory takes no arguments, so the context comes from the global. It asks the context
// for its level, which can be lower than the level requested.
GfxDevice* ChooseForBaseContext() { return CreateGfxDeviceForAPILevel(GetGLContextAPILevel(g_BaseContext)); }

// Behaviour every device inherits, checked on the real device of this API level.
class GfxDeviceBase : public ::testing::Test
{
protected:
    // The order matters: the log handler first, so that errors during creation are captured; then
    // the context; then the GL function lookup and the device factory, which must be set when
    // InitializeGfxDevice runs.
    static void SetUpTestSuite()
    {
        SetLogEntryHandler(CaptureBaseLog, true);
        GLContextSettings settings;
        settings.apiLevel = gTestAPILevel;
        settings.width = 64;
        settings.height = 32;
        g_BaseContext = CreateGLContext(settings);
        ASSERT_NE(g_BaseContext, nullptr);
        KeepGLDriverResident();
        SetGLFunctionLookup(LookupGLContextProc);
        SetCreateGfxDeviceForContext(ChooseForBaseContext);
        ASSERT_TRUE(InitializeGfxDevice());
        // The width and height repeat those of the context settings and must change together with
        // them.
        RegisterGLESBackBuffer(GetGfxDevice(), GetGLContextBackBuffer(g_BaseContext), 64, 32);
    }
    // The device goes before its context, because GL objects can be released only while their
    // context exists. The lookups and the handler are cleared last.
    static void TearDownTestSuite()
    {
        DestroyGfxDevice();
        DestroyGLContext(g_BaseContext);
        SetGLFunctionLookup(nullptr);
        SetGLExtensionStringQuery(nullptr);
        SetLogEntryHandler(nullptr, false);
    }
    void SetUp() override
    {
        // Stops a test here when the suite's set-up failed, before Device() is used.
        ASSERT_TRUE(IsGfxDeviceCreated());
        g_BaseErrors.clear();
    }
    GfxDevice& Device() { return GetGfxDevice(); }
};

// The counters are the process's: a process of its own (the death test's, which runs this test
// anew) shows where they start, whatever the tests before this one made in this one.
TEST_F(GfxDeviceBase, IDCountersStartAt11And1)
{
    // In this style the child process starts the executable again and runs this test alone, so its
    // counters are untouched. A plain fork would inherit the counts of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const TextureID first = Device().CreateTextureID();
            const TextureID second = Device().CreateTextureID();
            const ComputeBufferID buffer = Device().CreateComputeBufferID();
            std::_Exit(first == 11 && second == 12 && buffer == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Here, after whatever came before, each ID is the one after the last.
    const TextureID next = Device().CreateTextureID();
    // Just a lower bound, since earlier tests may have taken IDs; the step of one is checked next.
    EXPECT_GE(next, 11);
    EXPECT_EQ(Device().CreateTextureID(), next + 1);
    const ComputeBufferID buffer = Device().CreateComputeBufferID();
    EXPECT_GE(buffer, 1);
    EXPECT_EQ(Device().CreateComputeBufferID(), buffer + 1);
    // An external ID maps to itself and is not drawn from the counter.
    EXPECT_EQ(Device().MapExternalTextureID(77), 77);
}

// The locals serve as two distinct addresses. The second registration under one ID must replace
// the first, and the entry is visible through the render buffer query but not through the texture
// query.
TEST_F(GfxDeviceBase, NativeTextureMapKeepsTheLastHandle)
{
    int a = 0, b = 0;
    EXPECT_EQ(Device().GetNativeRenderBufferPointer(4242), nullptr);
    Device().RegisterNativeTexture(4242, &a);
    Device().RegisterNativeTexture(4242, &b);
    EXPECT_EQ(Device().GetNativeRenderBufferPointer(4242), &b);
    EXPECT_EQ(Device().GetNativeTexturePointer(4242), nullptr);
}

TEST_F(GfxDeviceBase, InvertProjectionFlipsOnlyOnChange)
{
    Matrix4x4f projection;
    // Column-major, so the y row is elements 1, 5, 9 and 13: here 0, 2, 0 and 3. Two non-zero
    // entries show that the whole row is negated and not just the scale.
    const float values16[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1, -1, 0, 3, -2, 0};
    std::copy(values16, values16 + 16, projection.m_Data);
    Device().SetProjectionMatrix(projection);
    BuiltinShaderValues& values = Device().GetBuiltinValues();
    Device().SetInvertProjectionMatrix(true);
    EXPECT_TRUE(Device().GetInvertProjectionMatrix());
    EXPECT_EQ(values.vectors[kShaderVecProjectionParams][0], -1.0f);
    EXPECT_EQ(values.matrices[kShaderMatProj][5], -2.0f);
    EXPECT_EQ(values.matrices[kShaderMatProj][13], -3.0f);
    // The flip is a negation of the stored matrix, so applying it again would bring 2 back.
    Device().SetInvertProjectionMatrix(true);   // same value: nothing changes
    EXPECT_EQ(values.matrices[kShaderMatProj][5], -2.0f);
    Device().SetInvertProjectionMatrix(false);
    EXPECT_EQ(values.vectors[kShaderVecProjectionParams][0], 1.0f);
    EXPECT_EQ(values.matrices[kShaderMatProj][5], 2.0f);
    EXPECT_EQ(values.matrices[kShaderMatProj][13], 3.0f);
}

// These calls have no effect that a caller could see except the log, so the test compares the
// messages, their number and their order.
TEST_F(GfxDeviceBase, RecordingAndMainThreadShadersOnlyLogErrors)
{
    const ColorRGBAf color{1, 1, 1, 1};
    Device().RecordSetBlendState(nullptr, 0.0f);
    Device().RecordSetColor(color);
    Device().RecordEnableFog(1, 0, 1, 1, color);
    Device().SetShadersMainThread(nullptr, nullptr);
    // An assertion, because the lines below index the list.
    ASSERT_EQ(g_BaseErrors.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g_BaseErrors[i], "GfxDevice does not support recording") << i;
    EXPECT_EQ(g_BaseErrors[3], "Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}

TEST_F(GfxDeviceBase, LightBuiltinsInViewSpace)
{
    // View: translation by (0, 0, -5).
    Matrix4x4f view;
    view.SetIdentity();
    // Element 14 is the z translation in column-major order.
    view.m_Data[14] = -5.0f;
    Device().SetViewMatrix(view);
    GfxLight point;
    // The view moves z from 3 to 3 - 5 = -2. As a point light it gets w = 1, which marks a
    // position.
    point.position[0] = 1; point.position[1] = 2; point.position[2] = 3;
    point.color[0] = 0.5f;
    point.range = 4.0f;
    point.quadAtten = 25.0f;
    point.spotAngle = 0.0f;   // not a spot light
    Device().SetLight(1, point);
    const BuiltinShaderValues& values = Device().GetBuiltinValues();
    const float* position = values.vectors[kShaderVecLightPosition0 + 1];
    EXPECT_FLOAT_EQ(position[2], -2.0f);
    EXPECT_FLOAT_EQ(position[3], 1.0f);
    const float* spot = values.vectors[kShaderVecSpotDirection0 + 1];
    EXPECT_EQ(spot[2], 1.0f);
    const float* atten = values.vectors[kShaderVecLightAtten0 + 1];
    // Without a spot angle the first two values are -1 and 1. The third is quadAtten as given, and
    // the fourth is the range squared, 4 x 4 = 16.
    EXPECT_EQ(atten[0], -1.0f);
    EXPECT_EQ(atten[1], 1.0f);
    EXPECT_EQ(atten[2], 25.0f);
    EXPECT_EQ(atten[3], 16.0f);
    EXPECT_EQ(values.vectors[kShaderVecLightColor0 + 1][0], 0.5f);

    GfxLight spotLight = point;
    spotLight.spotAngle = 60.0f;
    spotLight.spotDirection[2] = 1.0f;
    Device().SetLight(2, spotLight);
    const float* spotAtten = values.vectors[kShaderVecLightAtten0 + 2];
    // Cosines of a half and a quarter of the 60 degree angle: about 0.8660 and 0.9659. The second
    // attenuation value is 1 / (0.9659 - 0.8660), about 10.01; dividing by so small a difference
    // magnifies rounding, hence the wider tolerance for it.
    const float c1 = std::cos(30.0f * 3.14159265f / 180.0f), c2 = std::cos(15.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(spotAtten[0], c1, 1e-5);
    EXPECT_NEAR(spotAtten[1], 1.0f / (c2 - c1), 1e-3);
    // The stored direction is the light's direction negated, +1 to -1. The view's translation does
    // not touch it.
    EXPECT_FLOAT_EQ(values.vectors[kShaderVecSpotDirection0 + 2][2], -1.0f);

    GfxLight sun;
    sun.type = kLightDirectional;
    // For a directional light, position holds a direction. It is stored negated with w = 0, so the
    // translation of -5 has no influence.
    sun.position[1] = 1.0f;
    Device().SetLight(0, sun);
    const float* sunPosition = values.vectors[kShaderVecLightPosition0];
    EXPECT_FLOAT_EQ(sunPosition[1], -1.0f);
    EXPECT_EQ(sunPosition[3], 0.0f);
}

int g_PluginEvents = 0;
// Adds up the IDs instead of counting calls, so the total shows which event arrived as well as how
// often.
void CountPluginEvent(int eventID) { g_PluginEvents += eventID; }

TEST_F(GfxDeviceBase, PluginEventsReachEveryCallbackAndStateSettingsAreKept)
{
    RegisterRenderPluginEventCallback(CountPluginEvent);
    Device().IssuePluginEvent(5);
    UnregisterRenderPluginEventCallback(CountPluginEvent);
    Device().IssuePluginEvent(5);
    // One delivery of 5. If the callback still ran after it was unregistered, this would be 10.
    EXPECT_EQ(g_PluginEvents, 5);

    Device().SetMaxQueuedFrames(3);
    EXPECT_EQ(Device().GetMaxQueuedFrames(), 3);
    Device().SetInverseScale(0.5f);
    // The inverse scale ends up in the fourth component of the object vector.
    EXPECT_EQ(Device().GetBuiltinValues().objectVector[3], 0.5f);
    int multiple[2] = {};
    Device().GetTextureSizeMultiple(multiple[0], multiple[1]);
    EXPECT_EQ(multiple[0], 1);
    EXPECT_EQ(Device().GetDefaultHDRRTFormat(), 2);
    EXPECT_TRUE(Device().HandleInvalidState());
}

TEST_F(GfxDeviceBase, ProgramCreationUsesTheDevicesKind)
{
    GpuProgramCreateOutput output;
    // The text after the marker is not a valid shader, so the marker alone decides here: the
    // device creates a program for its own kind and returns null for the other.
    GpuProgram* own = Device().CreateGpuProgram(gTestAPILevel == 3 ? "!!GLES3 x" : "!!GLES x", output);
    GpuProgram* other = Device().CreateGpuProgram(gTestAPILevel == 3 ? "!!GLES x" : "!!GLES3 x", output);
    EXPECT_NE(own, nullptr);
    EXPECT_EQ(other, nullptr);
    Device().DestroyGpuProgram(own);
    // Destroying null must be accepted, since creation can return it.
    Device().DestroyGpuProgram(nullptr);
}

TEST_F(GfxDeviceBase, StatisticsAreSavedRestoredAndTimed)
{
    GfxDevice& device = Device();
    device.ResetFrameStats();
    device.AddBatchingStats(20, 30, 4);
    // A reference to the live statistics, so the later checks see each change without asking
    // again.
    const GfxDeviceStats& stats = device.GetFrameStats();
    // One call counts as one batch, whatever the number of draw calls merged into it. The batched
    // figures are kept apart from the ordinary ones, so vertices stays 0.
    EXPECT_EQ(stats.batches, 1);
    EXPECT_EQ(stats.batchedDrawCalls, 4);
    EXPECT_EQ(stats.batchedTriangles, 20);
    EXPECT_EQ(stats.batchedVertices, 30);
    EXPECT_EQ(stats.vertices, 0);
    // What is added between saving and restoring must vanish: without the restore there would be 2
    // batches and 5 batched draw calls.
    device.SaveDrawStats();
    device.AddBatchingStats(1, 1, 1);
    device.RestoreDrawStats();
    EXPECT_EQ(stats.batches, 1);
    EXPECT_EQ(stats.batchedDrawCalls, 4);

    device.BeginFrameStats();
    EXPECT_TRUE(stats.timingActive);
    device.EndFrameStats();
    EXPECT_FALSE(stats.timingActive);
    // Zero is allowed, because an empty frame can be shorter than the clock can resolve.
    EXPECT_GE(stats.frameTime, 0.0);
    device.ResetFrameStats();
    EXPECT_EQ(stats.batches, 0);
}

// The shut-down destroys the device: what it and its caps hold is released, and a device made
// afterwards starts with an empty native-texture map.
TEST_F(GfxDeviceBase, DestroyingTheDeviceReleasesItsMemory)
{
    EngineMemoryManager& memory = GetEngineMemoryManager();
    int handle = 0;
    Device().RegisterNativeTexture(5151, &handle);
    // Makes sure that there is something to release; otherwise the capacity checks below would
    // prove little.
    EXPECT_FALSE(gGraphicsCaps.rendererString.empty());
    DestroyGfxDevice();
    // Bytes and allocations under the device's label must both come back to zero, so one forgotten
    // block fails the test.
    EXPECT_EQ(memory.GetLabelAllocatedBytes(kMemGfxDevice), 0);
    EXPECT_EQ(memory.GetLabelAllocationCount(kMemGfxDevice), 0);
    // Capacity and not size: a string that was merely cleared would be empty but still hold its
    // heap buffer. A default-constructed string gives the capacity to compare with.
    EXPECT_EQ(gGraphicsCaps.rendererString.capacity(), std::string().capacity());
    EXPECT_EQ(gGraphicsCaps.versionString.capacity(), std::string().capacity());

    // The later tests and the suite's tear-down expect a device, so a new one is made on the
    // context that is still there.
    ASSERT_TRUE(InitializeGfxDevice());
    EXPECT_FALSE(gGraphicsCaps.rendererString.empty());
    EXPECT_EQ(Device().GetNativeRenderBufferPointer(5151), nullptr);
    Device().RegisterNativeTexture(5151, &handle);
    EXPECT_EQ(Device().GetNativeRenderBufferPointer(5151), &handle);
}
}
