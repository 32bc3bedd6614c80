/*
 * Checks the parsing and clamping of driver limits, and the loading of GL extension functions
 * against a fake driver. Use installs an extension string and a set of exported names and empties
 * the function tables; a loader then runs, and the test looks at what it put into gGL and gGLES2.
 * The fake driver's state is global because the lookup hooks are plain functions, so a fixture
 * test has to call Use before it loads anything.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/GLESCaps.h"
#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GraphicsCaps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace
{
TEST(GLESCapsHelpers, DriverVersionString)
{
    struct Case { const char* version; const char* driver; };
    // The driver part is what follows the version number. A valid prefix with nothing after it
    // gives an empty string, while text that does not start as an OpenGL ES version gives "n/a".
    const Case cases[] = {
        {"OpenGL ES 3.0 Mesa 22.3.6", "Mesa 22.3.6"},
        {"OpenGL ES 2.0 IMGSGX543-124.1", "IMGSGX543-124.1"},
        {"OpenGL ES-CM 1.1 build 7", "build 7"},
        {"OpenGL ES 2.0", ""},
        {"WebGL ES 2.0 x", "n/a"},
        {"OpenGL 2.0 x y", "n/a"},
        {"OpenGL ES x.0 y", "n/a"},
        {"", "n/a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDriverVersionString(c.version), c.driver) << c.version;
}

TEST(GLESCapsHelpers, LimitsAreClamped)
{
    // The count is held between 1 and 16, so a driver reporting 0 still yields one usable unit.
    EXPECT_EQ(ClampTextureUnitCount(32), 16);
    EXPECT_EQ(ClampTextureUnitCount(0), 1);
    EXPECT_EQ(ClampTextureUnitCount(8), 8);
    EXPECT_EQ(ClampMaxMRTsGLES2(8), 4);
    EXPECT_EQ(ClampMaxMRTsGLES2(0), 1);
    EXPECT_EQ(ClampMaxMRTsGLES2(-3), 1);
    EXPECT_EQ(ClampMaxMRTsGLES3(2), 2);
    EXPECT_EQ(ClampMaxMRTsGLES3(8), 4);
    // 1000 and 1024 both give 256, and an unknown size of 0 falls back to 16 instead of none.
    EXPECT_FLOAT_EQ(VideoMemoryFromSystemMemory(1000), 256.0f);
    EXPECT_FLOAT_EQ(VideoMemoryFromSystemMemory(1024), 256.0f);
    EXPECT_FLOAT_EQ(VideoMemoryFromSystemMemory(0), 16.0f);
}

TEST(GLESCapsHelpers, VendorFlagsFromTheRendererString)
{
    GraphicsCaps caps;
    SetVendorFlags(caps, "Adreno (TM) 330");
    EXPECT_TRUE(caps.isAdreno);
    EXPECT_FALSE(caps.isMali);
    EXPECT_TRUE(caps.isPowerVR);   // always set afterwards
    // The same caps object is used again on purpose: the call must also clear the flags that no
    // longer apply, here isAdreno.
    SetVendorFlags(caps, "NVIDIA Tegra 3");
    EXPECT_TRUE(caps.isTegra);
    EXPECT_FALSE(caps.isAdreno);
}

// A fake driver: an extension string and the set of entry points it exports.
const char* g_Extensions = "";
std::set<std::string> g_Exported;
// Every name a loader asked for, so a test can prove that a name was not even tried.
std::set<std::string> g_Asked;
// The tests only compare the addresses of these two functions and never call through them.
void FakeFunction() {}
void OtherFunction() {}

GLProc FakeLookup(const char* name)
{
    // Logged before the export check, so names the driver lacks are recorded too.
    g_Asked.insert(name);
    if (!g_Exported.count(name))
        return nullptr;
    // Distinct addresses per family so tests can tell which name was kept.
    return std::strstr(name, "IMG") ? OtherFunction : FakeFunction;
}
const char* FakeExtensions() { return g_Extensions; }

class FakeDriver : public ::testing::Test
{
protected:
    void Use(const char* extensions, std::set<std::string> exported)
    {
        g_Extensions = extensions;
        g_Exported = std::move(exported);
        g_Asked.clear();
        SetGLExtensionStringQuery(FakeExtensions);
        SetGLFunctionLookup(FakeLookup);
        // Empties both tables so that no pointer from an earlier test or an earlier Use in the
        // same test can pass for a newly loaded one.
        gGL = GLExtensionFunctions();
        gGLES2 = GLES2ExtensionPointers();
    }
    // Takes the fake hooks out again so that they do not reach tests outside this fixture.
    void TearDown() override
    {
        SetGLExtensionStringQuery(nullptr);
        SetGLFunctionLookup(nullptr);
    }
};

TEST_F(FakeDriver, SuffixedNameFillsTheEntry)
{
    // The entries carry the core names but are filled from the EXT and OES functions.
    // glFlushMappedBufferRange belongs to an advertised extension, yet the driver does not export
    // it, so its entry stays null.
    Use("GL_EXT_map_buffer_range GL_OES_mapbuffer", {"glMapBufferRangeEXT", "glUnmapBufferOES", "glMapBufferOES"});
    LoadGLExtensionFunctionsGLES2();
    EXPECT_NE(gGL.glMapBufferRange, nullptr);
    EXPECT_NE(gGL.glUnmapBuffer, nullptr);
    EXPECT_NE(gGLES2.glMapBufferOES, nullptr);
    EXPECT_EQ(gGL.glFlushMappedBufferRange, nullptr);
    EXPECT_EQ(gGL.glGenQueries, nullptr);
}

TEST_F(FakeDriver, NamesOfUnadvertisedExtensionsAreNotTrusted)
{
    // A loader that answers for every name, as context loaders do.
    Use("GL_KHR_debug", {"glMapBufferRangeEXT", "glMapBufferRange", "glDiscardFramebufferEXT", "glDrawBuffersNV",
                         "glProgramBinaryOES", "glPushGroupMarkerEXT", "glDebugMessageControlKHR", "glDebugMessageCallbackKHR"});
    // Eight names are exported but only GL_KHR_debug is advertised, so just the two KHR debug
    // functions may be kept. A non-null answer from the lookup proves nothing by itself.
    LoadGLExtensionFunctionsGLES2();
    EXPECT_EQ(gGL.glMapBufferRange, nullptr);
    EXPECT_EQ(gGLES2.glDiscardFramebufferEXT, nullptr);
    EXPECT_EQ(gGLES2.glDrawBuffersNV, nullptr);
    EXPECT_EQ(gGL.glProgramBinary, nullptr);
    EXPECT_EQ(gGL.glPushGroupMarkerEXT, nullptr);
    EXPECT_NE(gGL.glDebugMessageControl, nullptr);
    EXPECT_NE(gGL.glDebugMessageCallback, nullptr);
    EXPECT_EQ(g_Asked.count("glMapBufferRange"), 0u);   // the core name is never trusted on ES 2.0
}

TEST_F(FakeDriver, OnlyTheDebugCallbackFoundKeepsTheControlNull)
{
    // The names without suffix are exported as bait: the KHR control function is missing, and the
    // loader must leave its entry null and not ask for the plain name.
    Use("GL_KHR_debug", {"glDebugMessageCallbackKHR", "glDebugMessageControl", "glDebugMessageCallback"});
    GLExtensionFunctions table;
    LoadGLDebugAndTimerFunctions(table);
    EXPECT_NE(table.glDebugMessageCallback, nullptr);
    EXPECT_EQ(table.glDebugMessageControl, nullptr);
    EXPECT_EQ(g_Asked.count("glDebugMessageControl"), 0u);
    EXPECT_EQ(g_Asked.count("glDebugMessageCallback"), 0u);
}

TEST_F(FakeDriver, AppleMultisampleNeedsBothEntryPoints)
{
    // The extension is advertised but its resolve function is missing. The storage function that
    // was found must then be dropped as well, since multisampled storage is of no use here without
    // the resolve.
    Use("GL_APPLE_framebuffer_multisample", {"glRenderbufferStorageMultisampleAPPLE"});
    MultisampleBinding binding = BindMultisampleExtensions();
    EXPECT_FALSE(binding.appleMultisample);
    EXPECT_EQ(gGL.glRenderbufferStorageMultisample, nullptr);
    EXPECT_EQ(gGLES2.glResolveMultisampleFramebufferAPPLE, nullptr);
}

TEST_F(FakeDriver, RenderToTextureMultisampleWinsOverApple)
{
    Use("GL_APPLE_framebuffer_multisample GL_IMG_multisampled_render_to_texture GL_EXT_multisampled_render_to_texture",
        {"glRenderbufferStorageMultisampleAPPLE", "glResolveMultisampleFramebufferAPPLE",
         "glRenderbufferStorageMultisampleIMG", "glFramebufferTexture2DMultisampleIMG",
         "glRenderbufferStorageMultisampleEXT", "glFramebufferTexture2DMultisampleEXT"});
    // All three extensions are complete. The Apple pair is still reported and its resolve function
    // kept, but the shared storage entry and the sample-count query go to the IMG extension, ahead
    // of EXT.
    MultisampleBinding binding = BindMultisampleExtensions();
    EXPECT_TRUE(binding.appleMultisample);
    EXPECT_TRUE(binding.multisampledRenderToTexture);
    EXPECT_EQ(binding.maxSamplesQuery, static_cast<unsigned>(GL_MAX_SAMPLES_IMG));
    // FakeLookup returns OtherFunction only for names containing IMG, so the address shows which
    // extension filled the entry.
    EXPECT_EQ(reinterpret_cast<GLProc>(gGL.glRenderbufferStorageMultisample), OtherFunction);   // the IMG one
    EXPECT_NE(gGLES2.glResolveMultisampleFramebufferAPPLE, nullptr);

    // With EXT alone, the query constant must change along with the functions.
    Use("GL_EXT_multisampled_render_to_texture", {"glRenderbufferStorageMultisampleEXT", "glFramebufferTexture2DMultisampleEXT"});
    binding = BindMultisampleExtensions();
    EXPECT_TRUE(binding.multisampledRenderToTexture);
    EXPECT_EQ(binding.maxSamplesQuery, static_cast<unsigned>(GL_MAX_SAMPLES_EXT));
}
}
