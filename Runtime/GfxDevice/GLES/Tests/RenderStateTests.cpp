/*
 * Turns state descriptions into device objects, sets them and checks the outcome in three ways:
 * pixels read back after a draw, the GL calls recorded on the way, and the state that the device
 * or GL reports. One program, made once for the suite, does the drawing, while the states, the
 * blue background and the call log are reset before each test. A call count covers only what came
 * after the last ResetCalls, so where that call stands decides what a check means. Several tests
 * branch on IsES3 or on a caps flag, because the expected calls differ there.
 */
#include "DeviceTestFixture.h"

#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderStates.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Memory/Allocation.h"

#include <GLES3/gl3.h>

namespace
{

const uint8_t kHalfRed[4] = {255, 0, 0, 128};

// Factors one and zero replace the target's colour with the source's. Tests copy this and change
// single fields; the fields not set here keep the defaults of BlendStateDesc.
BlendStateDesc Opaque()
{
    BlendStateDesc desc;
    desc.srcBlend = desc.srcBlendAlpha = kBlendOne;
    desc.dstBlend = desc.dstBlendAlpha = kBlendZero;
    desc.writeMask = kColorWriteAll;
    return desc;
}

// A stencil state that writes ref wherever it draws.
StencilStateDesc StencilMark()
{
    StencilStateDesc desc;
    desc.stencilEnable = 1;
    desc.readMask = desc.writeMask = 0xFF;
    // The test passes whatever value is stored, so Replace happens on each pixel drawn. The
    // reference is not in the description: SetStencilState takes it as its second argument.
    desc.stencilFuncFront = desc.stencilFuncBack = kFuncAlways;
    desc.stencilPassOpFront = desc.stencilPassOpBack = kStencilOpReplace;
    return desc;
}

// The function is a plain int, so that a test can also pass a value that is off the table.
DepthStateDesc Depth(int func, bool write)
{
    DepthStateDesc desc;
    desc.depthFunc = func;
    desc.depthWrite = write;
    return desc;
}

// Draws through a GLSL program made by the device with the render states given.
class RenderStateTest : public DeviceTest
{
protected:
    static void SetUpTestSuite()
    {
        // The base class goes first here and last in TearDownTestSuite, because the program is
        // made and destroyed through Device().
        DeviceTest::SetUpTestSuite();
        GpuProgramCreateOutput output;
        s_Program = static_cast<GlslGpuProgramGLES*>(Device().CreateGpuProgram(ProgramText(kPassVertex, kPassFragment).c_str(), output));
        ASSERT_NE(s_Program, nullptr);
        ASSERT_TRUE(s_Program->IsSupported());
        s_Params = output.params;
        // s_Params owns the parameters from here until TearDownTestSuite deletes them, so output
        // must not keep hold of the pointer.
        output.params = nullptr;
    }
    static void TearDownTestSuite()
    {
        Device().DestroyGpuProgram(s_Program);
        ORBEL_DELETE(s_Params, kMemShader);
        DeviceTest::TearDownTestSuite();
    }

    // Opaque, no depth or stencil test, no culling: what each test then changes.
    void SetUp() override
    {
        DeviceTest::SetUp();
        ResetStates(0, 0, 1);
        // Comes after ResetStates, so that the calls made by the reset are not counted in a test.
        ResetCalls();
    }

    static void Draw(const std::vector<float>& positions, const uint8_t color[4])
    {
        s_Program->Apply(*s_Params, nullptr);
        DrawTriangles(positions, color);
    }
    // With positions passed through and GL's default depth range, z maps to z / 2 + 0.5: -0.5
    // gives depth 0.25 and 0.5 gives 0.75, so the smaller z is the nearer quad.
    static std::vector<float> FullScreen(float z = 0.0f) { return Quad(-1, -1, 1, 1, z); }

    static GlslGpuProgramGLES* s_Program;
    static GpuProgramParameters* s_Params;
};
GlslGpuProgramGLES* RenderStateTest::s_Program = nullptr;
GpuProgramParameters* RenderStateTest::s_Params = nullptr;

TEST_F(RenderStateTest, SameDescriptionGivesTheSameObject)
{
    GfxDevice& device = Device();
    BlendStateDesc blend = Opaque();
    // The pointers are compared, not the contents: an equal description has to return the object
    // that already exists.
    EXPECT_EQ(device.CreateBlendState(blend), device.CreateBlendState(blend));
    BlendStateDesc flagged = blend;
    flagged.deviceFlag = 1;   // not read here, still part of the key
    EXPECT_NE(device.CreateBlendState(flagged), device.CreateBlendState(blend));
    EXPECT_EQ(device.CreateDepthState(Depth(kFuncLess, true)), device.CreateDepthState(Depth(kFuncLess, true)));
    EXPECT_NE(device.CreateDepthState(Depth(kFuncLess, true)), device.CreateDepthState(Depth(kFuncLess, false)));
    RasterStateDesc raster;
    raster.cullMode = kCullBack;
    EXPECT_EQ(device.CreateRasterState(raster), device.CreateRasterState(raster));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RenderStateTest, DescriptionsOffTheirTablesAreRefused)
{
    GfxDevice& device = Device();
    BlendStateDesc badFactor = Opaque();
    // The count is one past the last valid factor, the smallest value that has to be refused.
    badFactor.dstBlend = kBlendFactorCount;
    BlendStateDesc badMask = Opaque();
    // The four channels use bits 1 to 8, so 16 is the first bit that belongs to no channel.
    badMask.writeMask = 16;
    StencilStateDesc badOp;
    badOp.stencilZFailOpBack = -1;
    RasterStateDesc badCull;
    badCull.cullMode = 3;
    EXPECT_EQ(device.CreateBlendState(badFactor), nullptr);
    EXPECT_EQ(device.CreateBlendState(badMask), nullptr);
    EXPECT_EQ(device.CreateDepthState(Depth(9, true)), nullptr);
    EXPECT_EQ(device.CreateStencilState(badOp), nullptr);
    EXPECT_EQ(device.CreateRasterState(badCull), nullptr);
    // Five refusals and exactly five errors: none is silent and none is reported twice.
    EXPECT_EQ(Errors().size(), 5u);
    // A refused state set is no change.
    device.SetBlendState(nullptr, 0.5f);
    device.SetDepthState(nullptr);
    EXPECT_EQ(CountCalls("glColorMask") + CountCalls("glDepthFunc"), 0) << CallList();
}

TEST_F(RenderStateTest, BlendingMixesWithTheTarget)
{
    BlendStateDesc alpha = Opaque();
    alpha.srcBlend = alpha.srcBlendAlpha = kBlendSrcAlpha;
    alpha.dstBlend = alpha.dstBlendAlpha = kBlendOneMinusSrcAlpha;
    Device().SetBlendState(Device().CreateBlendState(alpha), 0.0f);
    Draw(FullScreen(), kHalfRed);
    // 128/255 of red over blue.
    EXPECT_TRUE(PixelNear(10, 10, 128, 0, 127, -1)) << PixelText(10, 10);

    // No clear comes in between, so this draw adds to the blended pixel left by the first one.
    BlendStateDesc additive = Opaque();
    additive.dstBlend = additive.dstBlendAlpha = kBlendOne;
    Device().SetBlendState(Device().CreateBlendState(additive), 0.0f);
    Draw(FullScreen(), kHalfRed);
    // Red is 128 + 255, clamped to 255; blue is 127 + 0 and stays.
    EXPECT_TRUE(PixelNear(10, 10, 255, 0, 127, -1)) << PixelText(10, 10);
}

TEST_F(RenderStateTest, DepthFunctionsDecideWhatIsDrawn)
{
    struct Case
    {
        int func;
        bool farDrawn;   // the far quad drawn after the near one
    };
    const Case cases[] = {{kFuncLess, false}, {kFuncGreater, true}, {kFuncAlways, true}, {kFuncDisabled, true}, {kFuncNever, false}};
    GfxDevice& device = Device();
    for (const Case& c : cases)
    {
        device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 1, 1}, 1.0f, 0);
        // The near quad has to pass and write its depth of 0.25, which is what the far quad is
        // then tested against.
        device.SetDepthState(device.CreateDepthState(Depth(kFuncLEqual, true)));
        Draw(FullScreen(-0.5f), kGreen);
        // The far quad arrives with 0.75 against the stored 0.25: Less fails and green stays,
        // Greater passes and red covers it.
        device.SetDepthState(device.CreateDepthState(Depth(c.func, true)));
        Draw(FullScreen(0.5f), kRed);
        if (c.farDrawn)
            EXPECT_TRUE(PixelNear(20, 20, 255, 0, 0, 255)) << c.func << " " << PixelText(20, 20);
        else
            EXPECT_TRUE(PixelNear(20, 20, 0, 255, 0, 255)) << c.func << " " << PixelText(20, 20);
    }
    // With the test off, nothing limits the draw even on a cleared depth buffer.
    device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 1, 1}, 0.0f, 0);
    device.SetDepthState(device.CreateDepthState(Depth(kFuncDisabled, false)));
    // Against a depth cleared to 0 a LEqual test would reject 0.75, so red here shows that no test
    // took place.
    Draw(FullScreen(0.5f), kRed);
    EXPECT_TRUE(PixelNear(20, 20, 255, 0, 0, 255)) << PixelText(20, 20);
}

// A depth clear leaves the depth state set before it in force: its test still limits the
// next draws and its write mask still decides whether they write depth.
TEST_F(RenderStateTest, DepthClearKeepsTheDepthStateSetBeforeIt)
{
    struct Case
    {
        bool write;
        bool farDrawn;   // the far quad after the near one: hidden only when the near one wrote depth
    };
    const Case cases[] = {{true, false}, {false, true}};
    GfxDevice& device = Device();
    for (const Case& c : cases)
    {
        device.SetDepthState(device.CreateDepthState(Depth(kFuncLEqual, c.write)));
        // glClear obeys the depth mask, so in the second case the device has to open the mask for
        // the clear and close it again. Without the opening, the 0.25 left by the first case would
        // stay and hide the far quad; without the closing, the near quad would write 0.25 and hide
        // it too.
        device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 1, 1}, 1.0f, 0);
        Draw(FullScreen(-0.5f), kGreen);
        Draw(FullScreen(0.5f), kRed);
        if (c.farDrawn)
            EXPECT_TRUE(PixelNear(20, 20, 255, 0, 0, 255)) << c.write << " " << PixelText(20, 20);
        else
            EXPECT_TRUE(PixelNear(20, 20, 0, 255, 0, 255)) << c.write << " " << PixelText(20, 20);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    }
}

TEST_F(RenderStateTest, StencilAndColorMaskLimitTheSecondDraw)
{
    GfxDevice& device = Device();
    // Mark the left half in the stencil buffer without touching colour.
    const StencilStateDesc mark = StencilMark();
    BlendStateDesc noColor = Opaque();
    // With no channel written the draw still updates the stencil, which the unchanged blue pixel
    // below relies on.
    noColor.writeMask = 0;
    device.SetBlendState(device.CreateBlendState(noColor), 0.0f);
    device.SetStencilState(device.CreateStencilState(mark), 1);
    Draw(Quad(-1, -1, 0, 1, 0), kWhite);
    EXPECT_TRUE(PixelNear(10, 10, 0, 0, 255, 255)) << PixelText(10, 10);

    // Draw white where the stencil is 1, writing red and alpha only.
    StencilStateDesc test = mark;
    test.stencilFuncFront = test.stencilFuncBack = kFuncEqual;
    // Keep leaves the marks as they are, so this draw only reads the stencil.
    test.stencilPassOpFront = test.stencilPassOpBack = kStencilOpKeep;
    BlendStateDesc redOnly = Opaque();
    redOnly.writeMask = kColorWriteR | kColorWriteA;
    device.SetBlendState(device.CreateBlendState(redOnly), 0.0f);
    device.SetStencilState(device.CreateStencilState(test), 1);
    Draw(FullScreen(), kWhite);
    // White's red is written over 0, while green 0 and blue 255 are left from the background by
    // the mask.
    EXPECT_TRUE(PixelNear(10, 10, 255, 0, 255, 255)) << PixelText(10, 10);
    // The right half was not marked, so its stencil is still 0, the equal-1 test fails and the
    // pixel stays blue.
    EXPECT_TRUE(PixelNear(50, 10, 0, 0, 255, 255)) << PixelText(50, 10);
}

TEST_F(RenderStateTest, ClearResetsTheStencilWhateverTheStateWrites)
{
    GfxDevice& device = Device();
    const StencilStateDesc mark = StencilMark();
    device.SetStencilState(device.CreateStencilState(mark), 1);
    Draw(FullScreen(), kWhite);
    StencilStateDesc readOnly = mark;
    // glClear obeys the stencil write mask too. With a mask of 0 in force, the clear below reaches
    // the stored 1s only if the device lifts the mask for it.
    readOnly.writeMask = 0;
    readOnly.stencilFuncFront = readOnly.stencilFuncBack = kFuncEqual;
    device.SetStencilState(device.CreateStencilState(readOnly), 0);
    device.Clear(kGfxClearColor | kGfxClearStencil, ColorRGBAf{0, 0, 1, 1}, 1.0f, 0);
    // Only a cleared stencil (0) lets the equal-0 test pass.
    device.SetStencilState(device.CreateStencilState(readOnly), 0);
    Draw(FullScreen(), kRed);
    EXPECT_TRUE(PixelNear(30, 30, 255, 0, 0, 255)) << PixelText(30, 30);
}

TEST_F(RenderStateTest, CullingFollowsTheWinding)
{
    struct Case
    {
        int cull;
        bool revert;
        bool oddNegativeScale;
        bool drawn;
    };
    // Revert and an odd negative scale each swap front and back, so one of them hides the quad
    // under back culling and both together cancel out, as in the last case.
    const Case cases[] = {
        {kCullBack, false, false, true},  {kCullFront, false, false, false}, {kCullOff, false, false, true},
        {kCullBack, true, false, false},  {kCullBack, false, true, false},  {kCullBack, true, true, true},
    };
    GfxDevice& device = Device();
    for (const Case& c : cases)
    {
        device.Clear(kGfxClearColor, ColorRGBAf{0, 0, 1, 1}, 1.0f, 0);
        RasterStateDesc raster;
        raster.cullMode = c.cull;
        device.SetRasterState(device.CreateRasterState(raster));
        device.SetRevertBackfacing(c.revert);
        device.SetWorldTransformType(0, c.oddNegativeScale);
        Draw(FullScreen(), kRed);
        if (c.drawn)
            EXPECT_TRUE(PixelNear(30, 30, 255, 0, 0, 255)) << c.cull << c.revert << c.oddNegativeScale;
        else
            EXPECT_TRUE(PixelNear(30, 30, 0, 0, 255, 255)) << c.cull << c.revert << c.oddNegativeScale;
        GLint frontFace = 0;
        glGetIntegerv(GL_FRONT_FACE, &frontFace);
        // Equal flags mean no swap or two swaps, which leaves clockwise as the front; one flag
        // alone gives counter-clockwise.
        EXPECT_EQ(frontFace, c.revert == c.oddNegativeScale ? GL_CW : GL_CCW);
    }
    // Neither flag is part of a raster state, so setting another state would not undo them; they
    // are put back by hand.
    device.SetRevertBackfacing(false);
    device.SetWorldTransformType(0, false);
}

// The caches send nothing for a set that changes nothing.
TEST_F(RenderStateTest, RepeatedSetsSendNothing)
{
    GfxDevice& device = Device();
    BlendStateDesc alpha = Opaque();
    alpha.srcBlend = kBlendSrcAlpha;
    alpha.dstBlend = kBlendOneMinusSrcAlpha;
    alpha.alphaTest = kFuncGreater;
    const DeviceBlendState* blend = device.CreateBlendState(alpha);
    const DeviceDepthState* depth = device.CreateDepthState(Depth(kFuncLEqual, true));
    RasterStateDesc rasterDesc;
    rasterDesc.cullMode = kCullBack;
    // A bias other than zero makes the state need glPolygonOffset, which is counted after the
    // invalidation below.
    rasterDesc.depthBias = 2;
    const DeviceRasterState* raster = device.CreateRasterState(rasterDesc);
    device.SetBlendState(blend, 0.5f);
    device.SetDepthState(depth);
    device.SetRasterState(raster);
    device.SetScissorRect(1, 2, 3, 4);
    // Shows that the first sets do reach GL; without this the zero counts below would prove
    // nothing.
    EXPECT_GT(Calls().size(), 0u);

    ResetCalls();
    device.SetBlendState(blend, 0.5f);
    device.SetBlendState(blend, 0.25f);   // the alpha step runs again, nothing to send here
    device.SetDepthState(depth);
    device.SetRasterState(raster);
    // A null state is no change and must not drop the cached one, or the next line would send
    // everything again.
    device.SetRasterState(nullptr);
    device.SetRasterState(raster);
    device.SetRevertBackfacing(false);
    device.SetWorldTransformType(2, false);
    device.SetScissorRect(1, 2, 3, 4);
    EXPECT_EQ(CountCalls("glEnable") + CountCalls("glDisable") + CountCalls("glBlendFuncSeparate") + CountCalls("glDepthFunc") +
              CountCalls("glCullFace") + CountCalls("glPolygonOffset") + CountCalls("glFrontFace") + CountCalls("glColorMask"), 0)
        << CallList();
    // The reference follows the latest set although no GL call went out for it.
    EXPECT_EQ(Device().GetState().alphaRef, 0.25f);
    EXPECT_TRUE(device.IsScissorEnabled());
    int rect[4];
    device.GetScissorRect(rect);
    EXPECT_EQ(rect[3], 4);

    ResetCalls();
    device.DisableScissor();
    device.DisableScissor();
    // Two disables and one call: the second finds the scissor already off.
    EXPECT_EQ(CountCalls("glDisable"), 1);
    EXPECT_FALSE(device.IsScissorEnabled());

    // After InvalidateState the same sets reach GL again.
    device.InvalidateState();
    // Stands after InvalidateState, so that the calls it makes itself are left out of the counts.
    ResetCalls();
    device.SetBlendState(blend, 0.5f);
    device.SetDepthState(depth);
    device.SetRasterState(raster);
    device.DisableScissor();
    EXPECT_EQ(CountCalls("glBlendFuncSeparate"), 1) << CallList();
    EXPECT_EQ(CountCalls("glColorMask"), 1);
    EXPECT_EQ(CountCalls("glDepthFunc"), 1);
    EXPECT_EQ(CountCalls("glCullFace"), 1);
    EXPECT_EQ(CountCalls("glPolygonOffset"), 1);
    // Blending, depth test, culling and depth bias are all on in these states, so the single
    // glDisable is the scissor's.
    EXPECT_EQ(CountCalls("glDisable"), 1);
}

TEST_F(RenderStateTest, BlendStepsSendWhatChanged)
{
    GfxDevice& device = Device();
    // Factors one, zero, one, zero turn blending off whatever the operations are.
    BlendStateDesc minMax = Opaque();
    minMax.blendOp = kBlendOpMax;
    minMax.blendOpAlpha = kBlendOpMin;
    BlendStateDesc alpha = Opaque();
    alpha.srcBlend = kBlendSrcAlpha;
    alpha.dstBlend = kBlendOneMinusSrcAlpha;
    // Turns blending on first, so that the set below has something to turn off.
    device.SetBlendState(device.CreateBlendState(alpha), 0.0f);
    ResetCalls();
    device.SetBlendState(device.CreateBlendState(minMax), 0.0f);
    EXPECT_EQ(CountCalls("glDisable"), 1) << CallList();
    // The equation has no effect while blending is off, so it is not sent.
    EXPECT_EQ(CountCalls("glBlendEquationSeparate"), 0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    // Without min and max support, a max operation blends with the factors and no equation.
    const bool hadMinMax = gGraphicsCaps.hasBlendMinMax;
    // The caps are global, so the flag is off only while this one state is created and set, and is
    // put back before the checks.
    gGraphicsCaps.hasBlendMinMax = false;
    BlendStateDesc additiveMax = Opaque();
    additiveMax.dstBlend = additiveMax.dstBlendAlpha = kBlendOne;
    additiveMax.blendOp = kBlendOpMax;
    ResetCalls();
    device.SetBlendState(device.CreateBlendState(additiveMax), 0.0f);
    gGraphicsCaps.hasBlendMinMax = hadMinMax;
    EXPECT_EQ(CountCalls("glBlendFuncSeparate"), 1) << CallList();
    EXPECT_EQ(CountCalls("glBlendEquationSeparate"), 0);
    // The set before this one turned blending off, hence one glEnable.
    EXPECT_EQ(CountCalls("glEnable"), 1);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

TEST_F(RenderStateTest, AlphaTestGreaterNearZeroIsSkippedOnES2Only)
{
    GfxDevice& device = Device();
    BlendStateDesc greater = Opaque();
    greater.alphaTest = kFuncGreater;
    const DeviceBlendState* state = device.CreateBlendState(greater);
    const bool skips = !IsES3() && gGraphicsCaps.skipAlphaTestNearZero;
    device.SetBlendState(state, 0.005f);
    EXPECT_EQ(Device().GetState().alphaFunc, skips ? kFuncDisabled : kFuncGreater);
    // The same state object with a larger reference keeps its test, so the choice to skip depends
    // on the reference given at the set, not on how the state was created.
    device.SetBlendState(state, 0.02f);
    EXPECT_EQ(Device().GetState().alphaFunc, kFuncGreater);
}

TEST_F(RenderStateTest, StencilReferenceChangeResendsTheWholeState)
{
    GfxDevice& device = Device();
    StencilStateDesc desc;
    desc.stencilEnable = 1;
    desc.readMask = desc.writeMask = 0xFF;
    desc.stencilFuncFront = desc.stencilFuncBack = kFuncEqual;
    const DeviceStencilState* state = device.CreateStencilState(desc);
    device.SetStencilState(state, 1);
    ResetCalls();
    device.SetStencilState(state, 1);
    // Same state and same reference: nothing at all may be sent.
    EXPECT_TRUE(Calls().empty()) << CallList();
    device.SetStencilState(state, 2);
    const bool twoSided = gGraphicsCaps.hasTwoSidedStencil;
    // With two-sided stencil the front and the back face take a call each, otherwise one call
    // serves both. The mask and the enable go out once either way, although only the reference
    // changed.
    EXPECT_EQ(CountCalls(twoSided ? "glStencilFuncSeparate" : "glStencilFunc"), twoSided ? 2 : 1) << CallList();
    EXPECT_EQ(CountCalls(twoSided ? "glStencilOpSeparate" : "glStencilOp"), twoSided ? 2 : 1);
    EXPECT_EQ(CountCalls("glStencilMask"), 1);
    EXPECT_EQ(CountCalls("glEnable"), 1);
    GLint ref = 0;
    glGetIntegerv(GL_STENCIL_REF, &ref);
    EXPECT_EQ(ref, 2);
}

TEST_F(RenderStateTest, ColorClearUnderAPartialMaskResendsTheMaskAfterwards)
{
    GfxDevice& device = Device();
    BlendStateDesc rgb = Opaque();
    rgb.writeMask = 7;   // green, blue, alpha
    const DeviceBlendState* state = device.CreateBlendState(rgb);
    device.SetBlendState(state, 0.0f);
    ResetCalls();
    device.Clear(kGfxClearColor, ColorRGBAf{1, 0, 0, 1}, 1.0f, 0);
    // glClear obeys the colour mask, so the device opens it with one call; otherwise the red of
    // the clear colour would not arrive.
    EXPECT_EQ(CountCalls("glColorMask"), 1);
    EXPECT_TRUE(PixelNear(5, 5, 255, 0, 0, 255)) << PixelText(5, 5);
    ResetCalls();
    device.SetBlendState(state, 0.0f);
    // The clear left GL with an open mask, so the cached value must no longer count as current. If
    // it did, this set of the same state would send nothing and later draws would write red.
    EXPECT_EQ(CountCalls("glColorMask"), 1) << CallList();
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_FALSE(mask[0]);
    EXPECT_TRUE(mask[1]);
}

TEST_F(RenderStateTest, ViewportWaitsForAPendingTarget)
{
    GfxDevice& device = Device();
    // A colour renderbuffer of the device, drawn without depth.
    RenderSurfaceHandle target = device.CreateRenderColorSurface(0, 16, 16, 1, 1, kTexDim2D, 0, 0);
    ASSERT_NE(target, nullptr);
    ResetCalls();
    RenderSurfaceHandle colors[1] = {target};
    // ES 3.0 binds the target here. ES 2.0 only notes it, and a viewport sent now would be
    // replaced, so it waits until the clear below binds the target and then goes out once.
    device.SetRenderTargets(1, colors, nullptr, 0, 0);
    device.SetViewport(1, 1, 8, 8);
    device.SetViewport(2, 2, 4, 4);
    if (IsES3())
        EXPECT_EQ(CountCalls("glViewport"), 2) << CallList();
    else
    {
        EXPECT_TRUE(Device().IsRenderTargetPending());
        EXPECT_EQ(CountCalls("glViewport"), 0) << CallList();
        device.Clear(kGfxClearColor, ColorRGBAf{0, 1, 0, 1}, 1.0f, 0);
        EXPECT_EQ(CountCalls("glViewport"), 1);
        EXPECT_FALSE(Device().IsRenderTargetPending());
    }
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Either way the second viewport wins: x is 2 and the width 4.
    EXPECT_EQ(viewport[0], 2);
    EXPECT_EQ(viewport[2], 4);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_NE(static_cast<GLuint>(bound), BackBuffer());

    device.SetRenderTargets(0, nullptr, nullptr, 0, 0);
    device.SetViewport(0, 0, kWidth, kHeight);
    // Makes ES 2.0 carry out the pending switch to the back buffer, so that the target is no
    // longer bound when it is destroyed.
    device.Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    device.DestroyRenderSurface(target);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), BackBuffer());
}

TEST_F(RenderStateTest, InvalidateStateResetsTheFixedFunctionValues)
{
    GfxDevice& device = Device();
    BuiltinShaderValues& values = device.GetBuiltinValues();
    // Each value written here differs from the one checked after InvalidateState, so a value left
    // untouched shows up.
    values.vectors[kShaderVecFFColor][0] = 0.25f;
    values.vectors[kShaderVecFFMatDiffuse][2] = 0.5f;
    values.vectors[kShaderVecFFTextureEnvColor0 + 7][3] = 0.75f;
    values.vectors[kShaderVecFFFogParams][1] = 3.0f;
    device.EnableFog(2, 1.0f, 5.0f, 0.5f, ColorRGBAf{1, 1, 1, 1});
    device.InvalidateState();
    // The values -1 here, and -1 and 255 in the device state below, stand for not known: they
    // match no real setting, so the next set is seen as a change and sent.
    EXPECT_EQ(device.GetFogMode(), -1);
    EXPECT_EQ(device.GetFogDensity(), -1.0f);
    EXPECT_EQ(values.vectors[kShaderVecFFColor][0], 1.0f);
    EXPECT_EQ(values.vectors[kShaderVecFFMatDiffuse][2], 1.0f);
    EXPECT_EQ(values.vectors[kShaderVecFFMatShininess][0], 1.0f);
    EXPECT_EQ(values.vectors[kShaderVecFFTextureEnvColor0 + 7][3], 0.0f);
    EXPECT_EQ(values.vectors[kShaderVecFFFogParams][1], 0.0f);
    const DeviceStateGLES& state = Device().GetState();
    EXPECT_EQ(state.colorWriteMask, -1);
    EXPECT_EQ(state.alphaFunc, 255);
    EXPECT_EQ(state.textures[3].texture, -1);
    EXPECT_EQ(state.program, -1);
    GLint frontFace = 0;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    // Clockwise is also what the culling test finds with both of its flags off.
    EXPECT_EQ(frontFace, GL_CW);
}
}
