// Render-state objects and the GL state cache of both GLES devices: every set compares with
// the values last sent and sends only what changed.
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GLES/GfxDeviceGLESImmediate.h"
#include "GfxDevice/GLES20/VertexAttributesGLES2.h"
#include "GfxDevice/GLES30/VertexLayoutGLES3.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderStates.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/StlAllocator.h"

#include <cstring>
#include <map>

#ifndef GL_ALPHA_TEST_QCOM
// Supplies the enum of GL_QCOM_alpha_test where the GL headers do not define it.
#define GL_ALPHA_TEST_QCOM 0x0BC0
#endif

namespace
{
// Compare function 0 means "no test": it maps to GL_ALWAYS on both devices, and the depth
// state turns the test off for it.
const GLenum kCompareFunctions[kFuncCount] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};

// Indexed by the blend factor of a description, so the order must follow that enum. IsValid keeps
// other values from reaching the table.
const GLenum kBlendFactors[kBlendFactorCount] = {
    GL_ZERO, GL_ONE, GL_DST_COLOR, GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA,
    GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA};

// Min and max stand last, which is why SetBlendState can detect them with a single comparison
// against kBlendOpMin.
const GLenum kBlendOperations[kBlendOpCount] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};

const GLenum kStencilOperations[kStencilOpCount] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};

// The extension entry point is cast to this type at the call in SetBlendState, so the signature
// here must match the extension's.
typedef void (*AlphaFuncQCOMProc)(GLenum func, GLclampf ref);

// Descriptions are keys as whole records, compared byte by byte.
template <class Desc>
struct DescLess
{
    // Bytes rather than fields are compared, so padding counts too and 0.0 and -0.0 make different
    // keys. The resulting order has no meaning beyond lookup, but it stays consistent even for a
    // NaN.
    bool operator()(const Desc& a, const Desc& b) const { return std::memcmp(&a, &b, sizeof(Desc)) < 0; }
};

// Nodes of a std::map do not move when others are added, so the State pointers handed out stay
// valid for as long as the map lives.
template <class Desc, class State>
using StateMap = std::map<Desc, State, DescLess<Desc>, LabelledAllocator<std::pair<const Desc, State>, kMemGfxDevice>>;

bool InRange(int value, int count) { return value >= 0 && value < count; }

// Values outside the tables would index them: such a description is refused.
bool IsValid(const BlendStateDesc& d)
{
    // writeMask is a combination of bits, so every value from 0 to kColorWriteAll is accepted. The
    // other fields are table indices and must stay below their counts.
    return InRange(d.srcBlend, kBlendFactorCount) && InRange(d.dstBlend, kBlendFactorCount) &&
           InRange(d.srcBlendAlpha, kBlendFactorCount) && InRange(d.dstBlendAlpha, kBlendFactorCount) &&
           InRange(d.blendOp, kBlendOpCount) && InRange(d.blendOpAlpha, kBlendOpCount) &&
           InRange(d.writeMask, kColorWriteAll + 1) && InRange(d.alphaTest, kFuncCount);
}
// Only the compare function indexes a table; depthWrite is merely tested for zero.
bool IsValid(const DepthStateDesc& d) { return InRange(d.depthFunc, kFuncCount); }
bool IsValid(const StencilStateDesc& d)
{
    // Both faces are checked even on devices without two-sided stencil, because FillGLValues
    // translates both.
    return InRange(d.stencilFuncFront, kFuncCount) && InRange(d.stencilPassOpFront, kStencilOpCount) &&
           InRange(d.stencilFailOpFront, kStencilOpCount) && InRange(d.stencilZFailOpFront, kStencilOpCount) &&
           InRange(d.stencilFuncBack, kFuncCount) && InRange(d.stencilPassOpBack, kStencilOpCount) &&
           InRange(d.stencilFailOpBack, kStencilOpCount) && InRange(d.stencilZFailOpBack, kStencilOpCount);
}
bool IsValid(const RasterStateDesc& d) { return InRange(d.cullMode, kCullModeCount); }

// Blend and raster descriptions are translated when they are set, so nothing is stored ahead. The
// empty overloads exist because FindOrCreate calls FillGLValues for every kind of state.
void FillGLValues(DeviceBlendState&) {}
void FillGLValues(DeviceRasterState&) {}
// A disabled test becomes GL_ALWAYS here, so SetDepthState has to look at desc.depthFunc to tell
// "off" from "always".
void FillGLValues(DeviceDepthState& state) { state.glFunc = kCompareFunctions[state.desc.depthFunc]; }
// The GL enums are worked out once at creation; SetStencilState then sends them without any table
// lookup.
void FillGLValues(DeviceStencilState& state)
{
    const StencilStateDesc& d = state.desc;
    state.glFrontFunc = kCompareFunctions[d.stencilFuncFront];
    state.glFrontFail = kStencilOperations[d.stencilFailOpFront];
    state.glFrontZFail = kStencilOperations[d.stencilZFailOpFront];
    state.glFrontPass = kStencilOperations[d.stencilPassOpFront];
    state.glBackFunc = kCompareFunctions[d.stencilFuncBack];
    state.glBackFail = kStencilOperations[d.stencilFailOpBack];
    state.glBackZFail = kStencilOperations[d.stencilZFailOpBack];
    state.glBackPass = kStencilOperations[d.stencilPassOpBack];
}

// Returns the one state object for a description, making it on first request. Equal descriptions
// therefore share a pointer, and the setters can compare pointers to detect an unchanged state.
template <class Desc, class State>
State* FindOrCreate(StateMap<Desc, State>& map, const Desc& desc, const char* kind)
{
    auto found = map.find(desc);
    if (found != map.end())
        return &found->second;
    // The check comes before map[desc], which would insert an entry. A refused description leaves
    // no trace, and whatever find() returns has already passed the check.
    if (!IsValid(desc))
    {
        ErrorStringMsg("Create%sState: a value of the description is out of range; no state made", kind);
        return nullptr;
    }
    State& state = map[desc];
    state.desc = desc;
    FillGLValues(state);
    return &state;
}
}

// Owns every state object of the device. Destroying the maps ends the pointers returned by the
// Create functions and those held in m_State.
struct StateObjectMapsGLES
{
    StateMap<BlendStateDesc, DeviceBlendState> blend;
    StateMap<DepthStateDesc, DeviceDepthState> depth;
    StateMap<StencilStateDesc, DeviceStencilState> stencil;
    StateMap<RasterStateDesc, DeviceRasterState> raster;
};

StateObjectMapsGLES* CreateStateObjectMaps() { return ORBEL_NEW(StateObjectMapsGLES, kMemGfxDevice)(); }
void DestroyStateObjectMaps(StateObjectMapsGLES* maps) { ORBEL_DELETE(maps, kMemGfxDevice); }

// The four Create functions return null for an out-of-range description; the matching setters
// accept null and send nothing to GL.
DeviceBlendState* GfxDeviceGLESBase::CreateBlendState(const BlendStateDesc& state) { return FindOrCreate(m_StateObjects->blend, state, "Blend"); }
DeviceDepthState* GfxDeviceGLESBase::CreateDepthState(const DepthStateDesc& state) { return FindOrCreate(m_StateObjects->depth, state, "Depth"); }
DeviceStencilState* GfxDeviceGLESBase::CreateStencilState(const StencilStateDesc& state) { return FindOrCreate(m_StateObjects->stencil, state, "Stencil"); }
DeviceRasterState* GfxDeviceGLESBase::CreateRasterState(const RasterStateDesc& state) { return FindOrCreate(m_StateObjects->raster, state, "Raster"); }

void GfxDeviceGLESBase::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    // Equal descriptions share an object, so pointer and reference value together tell whether
    // anything changed. ClearNow clears the cached pointer to get past this return after it has
    // altered the colour mask.
    if (state == m_State.blendState && alphaRef == m_State.alphaRef)
        return;
    m_State.blendState = state;
    // Null only forgets the object: GL and the cached values stay as last sent, and the next state
    // is compared against those.
    if (!state)
        return;
    const BlendStateDesc& desc = state->desc;
    const GraphicsCaps& caps = gGraphicsCaps;

    // Source one and destination zero for both colour and alpha just copies the source, so
    // blending is switched off for it.
    const bool blending = !(desc.srcBlend == kBlendOne && desc.dstBlend == kBlendZero &&
                            desc.srcBlendAlpha == kBlendOne && desc.dstBlendAlpha == kBlendZero);
    // Without a colour target nothing is written, whatever the description says.
    int mask = HasColorTarget() ? desc.writeMask : 0;
    // On ES 2.0 devices with forceFullColorMask, a partial mask is widened to all channels when
    // blending into a multisampled colour surface. A mask of 0 stays 0.
    if (!m_IsES3 && mask != 0 && mask != kColorWriteAll && caps.forceFullColorMask && blending && m_ActiveColor && m_ActiveColor->samples > 1)
        mask = kColorWriteAll;
    if (mask != m_State.colorWriteMask)
    {
        GLES_CHK(glColorMask((mask & kColorWriteR) != 0, (mask & kColorWriteG) != 0, (mask & kColorWriteB) != 0, (mask & kColorWriteA) != 0));
        m_State.colorWriteMask = mask;
    }

    if (blending)
    {
        // GL enums rather than description indices are cached, so two states with the same factors
        // cause no second call.
        const int src = kBlendFactors[desc.srcBlend], dst = kBlendFactors[desc.dstBlend];
        const int srcAlpha = kBlendFactors[desc.srcBlendAlpha], dstAlpha = kBlendFactors[desc.dstBlendAlpha];
        if (src != m_State.srcBlend || dst != m_State.dstBlend || srcAlpha != m_State.srcBlendAlpha || dstAlpha != m_State.dstBlendAlpha)
        {
            GLES_CHK(glBlendFuncSeparate(src, dst, srcAlpha, dstAlpha));
            m_State.srcBlend = src;
            m_State.dstBlend = dst;
            m_State.srcBlendAlpha = srcAlpha;
            m_State.dstBlendAlpha = dstAlpha;
        }
        const int op = kBlendOperations[desc.blendOp], opAlpha = kBlendOperations[desc.blendOpAlpha];
        const bool minMax = desc.blendOp >= kBlendOpMin || desc.blendOpAlpha >= kBlendOpMin;
        // Without hasBlendMinMax, an equation that uses min or max is neither sent nor cached, and
        // the one sent last stays in force.
        if ((op != m_State.blendOp || opAlpha != m_State.blendOpAlpha) && (!minMax || caps.hasBlendMinMax))
        {
            GLES_CHK(glBlendEquationSeparate(op, opAlpha));
            m_State.blendOp = op;
            m_State.blendOpAlpha = opAlpha;
        }
        // The flag is compared with 1 here and with 0 below, so an unknown cached value matches
        // neither and the GL call is made in both cases.
        if (m_State.blending != 1)
        {
            GLES_CHK(glEnable(GL_BLEND));
            m_State.blending = 1;
        }
    }
    else if (m_State.blending != 0)
    {
        GLES_CHK(glDisable(GL_BLEND));
        m_State.blending = 0;
    }

    int alphaFunc = desc.alphaTest;
    // A "greater" test against 0.01 or less rejects almost nothing, so devices that set
    // skipAlphaTestNearZero go without it.
    if (!m_IsES3 && caps.skipAlphaTestNearZero && alphaFunc == kFuncGreater && alphaRef <= 0.01f)
        alphaFunc = kFuncDisabled;
    if (caps.hasAlphaTestQCOM && gGL.glAlphaFuncQCOM && (alphaFunc != m_State.alphaFunc || alphaRef != m_State.alphaRef))
    {
        if (alphaFunc == kFuncDisabled)
            GLES_CHK(glDisable(GL_ALPHA_TEST_QCOM));
        else
        {
            GLES_CHK(reinterpret_cast<AlphaFuncQCOMProc>(gGL.glAlphaFuncQCOM)(kCompareFunctions[alphaFunc], alphaRef));
            GLES_CHK(glEnable(GL_ALPHA_TEST_QCOM));
        }
    }
    // Stored even when the extension is missing, because the early return at the top compares
    // alphaRef. The function kept is the one in effect, after the near-zero rule.
    m_State.alphaFunc = static_cast<uint8_t>(alphaFunc);
    m_State.alphaRef = alphaRef;
}

void GfxDeviceGLESBase::SetRasterState(const DeviceRasterState* state)
{
    // Unlike the other setters this one has no early return on an equal pointer; the comparisons
    // of single values below do that work.
    m_State.rasterState = state;
    if (!state)
        return;
    const RasterStateDesc& desc = state->desc;
    if (desc.cullMode != m_State.cullMode)
    {
        if (desc.cullMode == kCullOff)
            GLES_CHK(glDisable(GL_CULL_FACE));
        else
        {
            // The face is chosen before culling is enabled. Any mode other than off and back culls
            // front faces.
            GLES_CHK(glCullFace(desc.cullMode == kCullBack ? GL_BACK : GL_FRONT));
            GLES_CHK(glEnable(GL_CULL_FACE));
        }
        m_State.cullMode = desc.cullMode;
    }
    const float factor = desc.slopeScaledDepthBias;
    const float units = static_cast<float>(desc.depthBias);
    // Factor and units travel in one GL call, so a change in either sends both. The fill offset is
    // enabled only while at least one of them is not zero.
    if (factor != m_State.polygonOffsetFactor || units != m_State.polygonOffsetUnits)
    {
        GLES_CHK(glPolygonOffset(factor, units));
        if (factor == 0.0f && units == 0.0f)
            GLES_CHK(glDisable(GL_POLYGON_OFFSET_FILL));
        else
            GLES_CHK(glEnable(GL_POLYGON_OFFSET_FILL));
        m_State.polygonOffsetFactor = factor;
        m_State.polygonOffsetUnits = units;
    }
}

// Both devices compare the GL values last sent: 0 stands for "depth test off", so a change
// between off and on is a glDisable or a glEnable.
void GfxDeviceGLESBase::SetDepthState(const DeviceDepthState* state)
{
    // Forgetting the object makes the next state go through the comparisons below, while the
    // cached GL values stay.
    if (!state)
    {
        m_State.depthState = nullptr;
        return;
    }
    if (state == m_State.depthState)
        return;
    m_State.depthState = state;
    const int func = state->desc.depthFunc == kFuncDisabled ? 0 : static_cast<int>(state->glFunc);
    if (func != m_State.depthFunc)
    {
        if (func == 0)
            GLES_CHK(glDisable(GL_DEPTH_TEST));
        else
        {
            // 0 means the test is off and a negative value that its state is unknown; both need
            // the enable. Going from GL_LESS to GL_LEQUAL sends only glDepthFunc.
            if (m_State.depthFunc <= 0)
                GLES_CHK(glEnable(GL_DEPTH_TEST));
            GLES_CHK(glDepthFunc(func));
        }
        m_State.depthFunc = func;
    }
    const int write = state->desc.depthWrite ? 1 : 0;
    if (write != m_State.depthWrite)
    {
        GLES_CHK(glDepthMask(write ? GL_TRUE : GL_FALSE));
        m_State.depthWrite = write;
    }
}

void GfxDeviceGLESBase::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    // There is no cache of single stencil values: a new object or a new reference value sends the
    // whole state again.
    if (state == m_State.stencilState && stencilRef == m_State.stencilRef)
        return;
    m_State.stencilState = state;
    if (!state)
        return;
    const StencilStateDesc& desc = state->desc;
    if (desc.stencilEnable)
        GLES_CHK(glEnable(GL_STENCIL_TEST));
    else
        GLES_CHK(glDisable(GL_STENCIL_TEST));
    if (gGraphicsCaps.hasTwoSidedStencil)
    {
        GLES_CHK(glStencilFuncSeparate(GL_FRONT, state->glFrontFunc, stencilRef, desc.readMask));
        GLES_CHK(glStencilOpSeparate(GL_FRONT, state->glFrontFail, state->glFrontZFail, state->glFrontPass));
        GLES_CHK(glStencilFuncSeparate(GL_BACK, state->glBackFunc, stencilRef, desc.readMask));
        GLES_CHK(glStencilOpSeparate(GL_BACK, state->glBackFail, state->glBackZFail, state->glBackPass));
    }
    else
    {
        // Without two-sided stencil the front values serve both faces and the back values of the
        // description are not used.
        GLES_CHK(glStencilFunc(state->glFrontFunc, stencilRef, desc.readMask));
        GLES_CHK(glStencilOp(state->glFrontFail, state->glFrontZFail, state->glFrontPass));
    }
    // Set for both faces alike. ClearNow relies on the current state object to know this mask,
    // since it limits glClear too.
    GLES_CHK(glStencilMask(desc.writeMask));
    m_State.stencilRef = stencilRef;
}

// Meshes are wound clockwise; a mirroring world matrix or the reverted-backface setting
// (but not both) turns the front face around.
void GfxDeviceGLESBase::ApplyFrontFace()
{
    // With both flags equal the result is GL_CW, with just one set it is GL_CCW. GL itself starts
    // with GL_CCW, so this has to be sent once even if neither flag ever changes; InvalidateState
    // does that.
    GLES_CHK(glFrontFace(m_State.oddNegativeScale == m_State.revertBackfacing ? GL_CW : GL_CCW));
}

void GfxDeviceGLESBase::SetRevertBackfacing(bool enable)
{
    if (enable == m_State.revertBackfacing)
        return;
    m_State.revertBackfacing = enable;
    ApplyFrontFace();
}

void GfxDeviceGLESBase::SetWorldTransformType(int type, bool oddNegativeScale)
{
    // The type is only recorded; GL is called just when the sign of the scale flips.
    m_State.worldTransformType = type;
    if (oddNegativeScale == m_State.oddNegativeScale)
        return;
    m_State.oddNegativeScale = oddNegativeScale;
    ApplyFrontFace();
}

void GfxDeviceGLESBase::Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    if (!m_IsES3)
        BindPendingRenderTarget();
    // The held clear goes first, since issued later it would wipe what this clear and the draws
    // after it put into the back buffer.
    IssueHeldClearIfBackBufferBound();
    ClearNow(clearFlags, color, depth, stencil);
}

void GfxDeviceGLESBase::ClearAllPlanes(const ColorRGBAf& color, float depth, int stencil)
{
    if (!m_IsES3)
        BindPendingRenderTarget();
    // A clear that is held costs no GL call now; in the other case it takes the ordinary path
    // through Clear.
    if (!HoldsBackBufferClear(kGfxClearAll, color, depth, stencil))
        Clear(kGfxClearAll, color, depth, stencil);
}

bool GfxDeviceGLESBase::HoldWholeClear(const ColorRGBAf& color, float depth, int stencil)
{
    if (!HoldOnBoundFramebuffer())
        return false;
    // Overwrites a clear already held. That loses nothing, because each covers all planes and the
    // later one would replace the result of the earlier.
    m_HeldClear = HeldClear{true, color, depth, stencil};
    return true;
}

void GfxDeviceGLESBase::IssueHeldBackBufferClear()
{
    if (!m_HeldClear.held)
        return;
    // Dropped before any GL work, so that a nested call made while binding or clearing returns at
    // once instead of issuing the clear again.
    m_HeldClear.held = false;
    // Made as it would have been: on the back buffer's framebuffer, with every plane written
    // and nothing scissored; the bound framebuffer, the targets the device draws into next and
    // the scissor test are as before after it.
    RenderSurfaceBase* const activeColor = m_ActiveColor;
    RenderSurfaceBase* const activeDepth = m_ActiveDepth;
    const bool rebound = BindHeldClearFramebuffer();
    // GL is asked directly rather than m_State.scissorEnabled, which may be unknown at this point.
    // The cache needs no update because the test is put back below. A scissor left on would limit
    // glClear to its rectangle.
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    if (scissor)
        GLES_CHK(glDisable(GL_SCISSOR_TEST));
    ClearNow(kGfxClearAll, m_HeldClear.color, m_HeldClear.depth, m_HeldClear.stencil);
    if (scissor)
        GLES_CHK(glEnable(GL_SCISSOR_TEST));
    if (rebound)
        RebindAfterHeldClear();
    m_ActiveColor = activeColor;
    m_ActiveDepth = activeDepth;
}

// Clears the bound framebuffer. glClear obeys the colour, depth and stencil write masks, so each
// requested plane first gets its mask opened; the caches are then corrected so that the next state
// set restores what the caller wanted.
void GfxDeviceGLESBase::ClearNow(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    if (!HasColorTarget())
        clearFlags &= ~kGfxClearColor;
    GLbitfield mask = 0;
    if (clearFlags & kGfxClearColor)
    {
        if (m_State.colorWriteMask != kColorWriteAll)
        {
            GLES_CHK(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
            m_State.colorWriteMask = kColorWriteAll;
            m_State.blendState = nullptr;   // the next blend state sends its mask again
        }
        GLES_CHK(glClearColor(color.r, color.g, color.b, color.a));
        mask |= GL_COLOR_BUFFER_BIT;
    }
    // Clearing depth needs depth writes on; the test does not limit a clear. The caller's
    // depth state (test and mask) is what the next draw uses, so the mask goes back after
    // the clear and the current state object stays current.
    const bool restoreDepthMask = (clearFlags & kGfxClearDepth) && m_State.depthWrite != 1;
    if (clearFlags & kGfxClearDepth)
    {
        if (restoreDepthMask)
            GLES_CHK(glDepthMask(GL_TRUE));
        GLES_CHK(glClearDepthf(depth));
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (clearFlags & kGfxClearStencil)
    {
        // The stencil write mask limits the clear as well: a state that writes fewer bits
        // would leave old values behind.
        const DeviceStencilState* stencilState = m_State.stencilState;
        // With no current object the mask is unknown and is sent as well. Forgetting the object
        // makes the next SetStencilState send its own mask again.
        if (!stencilState || stencilState->desc.writeMask != 0xFF)
        {
            GLES_CHK(glStencilMask(0xFF));
            m_State.stencilState = nullptr;
        }
        GLES_CHK(glClearStencil(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (mask)
        GLES_CHK(glClear(mask));
    if (restoreDepthMask)
    {
        // An unknown cached mask (after InvalidateState) becomes a known one.
        if (m_State.depthWrite != 0)
        {
            // The old mask was unknown, so there is nothing to restore: writes stay on and are
            // cached as on. Without a current object the next depth state compares its values and
            // corrects the mask if needed.
            m_State.depthWrite = 1;
            m_State.depthState = nullptr;
        }
        else
            GLES_CHK(glDepthMask(GL_FALSE));
    }
}

void GfxDeviceGLESBase::SetViewport(int x, int y, int width, int height)
{
    int* rect = m_State.viewport;
    rect[0] = x; rect[1] = y; rect[2] = width; rect[3] = height;
    // While a render target is pending only the cached rectangle changes, because the framebuffer
    // bound now is not the one the rectangle is meant for.
    if (!m_RenderTargetPending)
        GLES_CHK(glViewport(x, y, width, height));
}

void GfxDeviceGLESBase::GetViewport(int outRect[4]) const { std::memcpy(outRect, m_State.viewport, sizeof(m_State.viewport)); }

void GfxDeviceGLESBase::SetScissorRect(int x, int y, int width, int height)
{
    // The enable is sent even while a render target is pending; only the rectangle is held back
    // then.
    if (m_State.scissorEnabled != 1)
    {
        GLES_CHK(glEnable(GL_SCISSOR_TEST));
        m_State.scissorEnabled = 1;
    }
    int* rect = m_State.scissor;
    rect[0] = x; rect[1] = y; rect[2] = width; rect[3] = height;
    if (!m_RenderTargetPending)
        GLES_CHK(glScissor(x, y, width, height));
}

void GfxDeviceGLESBase::DisableScissor()
{
    // Sent for an unknown cached value as well. The rectangle is kept, so GetScissorRect still
    // returns the last one.
    if (m_State.scissorEnabled != 0)
        GLES_CHK(glDisable(GL_SCISSOR_TEST));
    m_State.scissorEnabled = 0;
}

void GfxDeviceGLESBase::GetScissorRect(int outRect[4]) const { std::memcpy(outRect, m_State.scissor, sizeof(m_State.scissor)); }

void GfxDeviceGLESBase::InvalidateState()
{
    // Whoever changed the GL state behind the caches may have used the back buffer too.
    IssueHeldBackBufferClear();
    m_FogMode = -1;
    for (float& c : m_FogColor)
        c = -1.0f;
    // The -1 values differ from any normal fog setting, so later settings are seen as changes.
    m_FogStart = m_FogEnd = m_FogDensity = -1.0f;

    m_State.Invalidate();
    // Winding has no cached GL value to compare with, so it is sent outright from the two flags.
    ApplyFrontFace();
    m_TransformDirty = 7;
    // The enabled-attribute mask was forgotten: no array may stay enabled behind its back.
    if (m_IsES3)
        ResetVertexAttributesGLES3();
    else
        ResetVertexAttributesGLES2();

    if (m_IsES3)
    {
        m_State.depthState = nullptr;   // unknown GL depth values: the next depth state sends both
        if (m_Immediate)
            m_Immediate->vertices.clear();
    }
    else
    {
        if (IsGfxDeviceCreated())
            BindPendingRenderTarget();
        m_State.depthState = CreateDepthState(DepthStateDesc());
        GLES_CHK(glDepthFunc(GL_NEVER));
        GLES_CHK(glDisable(GL_DEPTH_TEST));
        GLES_CHK(glDepthMask(GL_FALSE));
        // These two values record what the three GL calls above have just set: test off, writes
        // off.
        m_State.depthFunc = 0;
        m_State.depthWrite = 0;
    }

    float (*vectors)[4] = m_BuiltinValues.vectors;
    // The loop needs the enumerators from emission to shininess to be consecutive; one inserted
    // between them is set to 1 as well.
    for (int i = kShaderVecFFMatEmission; i <= kShaderVecFFMatShininess; ++i)
        for (int c = 0; c < 4; ++c)
            vectors[i][c] = 1.0f;
    for (int i : {int(kShaderVecFFAlphaTestRef), int(kShaderVecFFFogColor), int(kShaderVecFFFogParams)})
        for (int c = 0; c < 4; ++c)
            vectors[i][c] = 0.0f;
    for (int c = 0; c < 4; ++c)
        vectors[kShaderVecFFColor][c] = 1.0f;
    for (int unit = 0; unit < 8; ++unit)
        for (int c = 0; c < 4; ++c)
            vectors[kShaderVecFFTextureEnvColor0 + unit][c] = 0.0f;
}
