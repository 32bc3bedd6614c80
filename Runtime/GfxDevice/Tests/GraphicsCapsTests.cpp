/*
 * Checks extension-name matching, the start values of GraphicsCaps, the light pre-pass and shadow
 * decisions and the GPU check. The extension string and the memory size come from query functions
 * that the tests install; these read globals of this file, so a test sets the global first and
 * then calls the code under test. An installed query outlives the test's own objects, which is why
 * a test that installs one sets nullptr again at its end.
 */
#include "GfxDevice/GraphicsCaps.h"

#include <gtest/gtest.h>

namespace
{
TEST(GLExtensionMatching, WholeWordsOnly)
{
    const char* list = "GL_OES_depth_texture GL_OES_depth24 GL_EXT_foo_bar GL_EXT_foo";
    struct Case { const char* name; bool found; };
    const Case cases[] = {
        {"GL_OES_depth_texture", true},   // first word
        {"GL_OES_depth24", true},
        {"GL_OES_depth", false},          // only the start of longer names
        {"GL_EXT_foo", true},             // inside a longer name first, then whole as the last word
        {"GL_EXT_foo ", false},           // trailing blank
        {"", false},
        {"GL_OES_depth24 GL_EXT_foo", false},
        {"depth24", false},               // tail of a word
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsExtensionInList(list, c.name), c.found) << (c.name ? c.name : "(null)");
    // A null list has to answer false for a well-formed name too, not only for the odd names
    // above.
    EXPECT_FALSE(IsExtensionInList(nullptr, "GL_OES_depth24"));
}

int g_Queries = 0;
const char* g_Answer = nullptr;
const char* CountingQuery()
{
    ++g_Queries;
    return g_Answer;
}

// The counts hold only if no string is already kept when CountingQuery is installed. Two lookups
// against a null answer cost two fetches, and the lookup of GL_B makes the third.
TEST(GLExtensionMatching, StringIsFetchedOnceAnswerAndAskedAgainWhileMissing)
{
    g_Queries = 0;
    g_Answer = nullptr;
    SetGLExtensionStringQuery(CountingQuery);
    EXPECT_FALSE(IsGLExtensionSupported("GL_A"));
    EXPECT_FALSE(IsGLExtensionSupported("GL_A"));
    EXPECT_EQ(g_Queries, 2);
    g_Answer = "GL_A GL_B";
    EXPECT_TRUE(IsGLExtensionSupported("GL_B"));
    // The string from the third fetch is kept, so this change goes unseen: GL_A is still found,
    // GL_C is not, and the count stays at 3.
    g_Answer = "GL_C";
    EXPECT_TRUE(IsGLExtensionSupported("GL_A"));
    EXPECT_FALSE(IsGLExtensionSupported("GL_C"));
    EXPECT_EQ(g_Queries, 3);
    SetGLExtensionStringQuery(nullptr);
}

TEST(GraphicsCapsStart, StartValues)
{
    GraphicsCaps caps;
    EXPECT_TRUE(caps.rendererString.empty());
    EXPECT_EQ(caps.shaderLevel, 20);
    EXPECT_EQ(caps.maxAnisoLevel, 1);
    EXPECT_EQ(caps.maxTexUnits, 8);
    EXPECT_EQ(caps.maxTexCoords, 1);
    EXPECT_EQ(caps.maxTexImageUnits, 1);
    EXPECT_EQ(caps.maxTextureSize, 256);
    EXPECT_EQ(caps.maxCubeMapSize, 64);
    EXPECT_EQ(caps.maxRenderTextureSize, 128);
    EXPECT_FLOAT_EQ(caps.videoMemoryMB, 16.0f);
    // Formats 0 to 14 start as supported, 15 and up do not.
    for (int f = 0; f < GraphicsCaps::kTextureFormatCount; ++f)
        EXPECT_EQ(caps.supportsTextureFormat[f], f <= 14) << f;
    for (int f = 0; f < GraphicsCaps::kRenderTextureFormatCount; ++f)
        EXPECT_EQ(caps.supportsRenderTextureFormat[f], f == 7 || f == 9) << f;
}

int g_MemoryMB = 0;
int FakeMemory() { return g_MemoryMB; }

// Meets the device conditions varied below, so a test can take one away and know what caused the
// refusal. Render texture format 1 has to be set because only 7 and 9 start as supported.
GraphicsCaps DeferredCapableCaps()
{
    GraphicsCaps caps;
    caps.shaderLevel = 30;
    caps.hasRenderToTexture = true;
    caps.supportsRenderTextureFormat[1] = true;
    caps.hasStencil = true;
    caps.hasRenderTargetStencil = true;
    caps.hasTwoSidedStencil = true;
    return caps;
}

TEST(LightPrePassSupport, NeedsDeviceFeaturesAndEnoughOrUnknownMemory)
{
    SetPhysicalMemoryQuery(FakeMemory);
    struct Case { int memoryMB; bool supported; };
    // 450 is accepted and 449 refused, while 0 counts as unknown and does not refuse.
    for (const Case c : {Case{449, false}, Case{450, true}, Case{0, true}, Case{2048, true}})
    {
        g_MemoryMB = c.memoryMB;
        GraphicsCaps caps = DeferredCapableCaps();
        ComputeLightPrePassSupport(caps);
        EXPECT_EQ(caps.hasLightPrePass, c.supported) << c.memoryMB;
        // Runs on the caps that ComputeLightPrePassSupport has just filled in; the shadow answer
        // is expected to match the light pre-pass one for each memory size.
        UpdateShadowSupport(caps);
        EXPECT_EQ(caps.shadowsSupported, c.supported) << c.memoryMB;
    }
    // Enough memory by the table above, so each refusal below comes from the one feature taken
    // away.
    g_MemoryMB = 1024;
    GraphicsCaps lowLevel = DeferredCapableCaps();
    lowLevel.shaderLevel = 20;
    ComputeLightPrePassSupport(lowLevel);
    EXPECT_FALSE(lowLevel.hasLightPrePass);
    GraphicsCaps noDepthTexture = DeferredCapableCaps();
    noDepthTexture.supportsRenderTextureFormat[1] = false;
    ComputeLightPrePassSupport(noDepthTexture);
    EXPECT_FALSE(noDepthTexture.hasLightPrePass);
    GraphicsCaps noStencil = DeferredCapableCaps();
    noStencil.hasRenderTargetStencil = false;
    ComputeLightPrePassSupport(noStencil);
    EXPECT_FALSE(noStencil.hasLightPrePass);
    SetPhysicalMemoryQuery(nullptr);
}

TEST(GPUSupport, NeverRefusesAndAnswersAnEmptyReason)
{
    // Starts filled, so an empty string afterwards proves that the call cleared it.
    std::string reason = "left over";
    EXPECT_TRUE(CheckGPUSupported(reason));
    EXPECT_TRUE(reason.empty());
}
}
