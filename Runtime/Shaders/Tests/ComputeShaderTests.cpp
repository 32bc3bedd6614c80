// Compute shaders and buffers: the stored form, the constant-buffer layout and kernel binding
// tables, constant writes, texture and buffer bindings, the table limits, dispatch on a device
// without compute support, and buffer transfers.
#include "TestSupport/LogCapture.h"
#include "TestSupport/ShaderTestSupport.h"

#include "Shaders/ComputeShader.h"

#include "GfxDevice/GraphicsCaps.h"
#include "ObjectModel/ClassRegistry.h"
#include "TestSupport/SettingsTestSupport.h"

#include <cstring>
#include <memory>
#include <string>

namespace
{
// Runs each test on the shader test device with an object runtime that knows the compute shader
// class. Teardown undoes the set-up in reverse, so the device goes last.
class ComputeShaderTest : public ShaderDeviceTest
{
protected:
    void SetUp() override
    {
        ShaderDeviceTest::SetUp();
        // Capture starts before the runtime and the registrations, so messages logged while a
        // shader loads are there for LoggedError to find.
        m_Log = std::make_unique<LogCapture>();
        InitObjectRuntime();
        RegisterClass_ComputeShader();
        RunClassRegistrations();
    }
    void TearDown() override
    {
        for (Object* object : m_Made)
            DeleteObjectNow(object);
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
        m_Log.reset();
        ShaderDeviceTest::TearDown();
    }
    // The fixture owns the result: it stays in m_Made until TearDown deletes it, so a test must
    // not delete it as well.
    ComputeShader& Make()
    {
        m_Made.push_back(Object::CreateObjectOfClass(ComputeShader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        return *static_cast<ComputeShader*>(m_Made.back());
    }
    static ComputeShaderResource Resource(const char* name, int bindPoint) { return {FastPropertyName(name), bindPoint}; }
    static ComputeShaderParam Param(const char* name, int offset)
    {
        ComputeShaderParam param;
        param.name = FastPropertyName(name);
        param.offset = offset;
        return param;
    }
    // Buffers "A" (16 bytes: "x" at 12, "shared" at 0) and "B" (32 bytes: "shared" at 4, "y" at
    // a negative offset then again at 8), and kernel "Main" that binds B at 3, A at 1 and an
    // unknown buffer.
    ComputeShader& MakeLaidOut()
    {
        ComputeShader& shader = Make();
        ComputeShaderCB a;
        a.name = FastPropertyName("A");
        a.byteSize = 16;
        a.params = {Param("x", 12), Param("shared", 0)};
        ComputeShaderCB b;
        b.name = FastPropertyName("B");
        b.byteSize = 32;
        b.params = {Param("shared", 4), Param("y", -4), Param("y", 8)};
        shader.GetConstantBuffers() = {a, b};
        ComputeShaderKernel kernel;
        kernel.name = FastPropertyName("Main");
        // The kernel lists B before A, the opposite of the buffer order, so a table filled in
        // listing order would give 3, 1 instead of 1, 3.
        kernel.cbs = {Resource("B", 3), Resource("A", 1), Resource("Unknown", 7)};
        // The texture "out" shares its name with the out-buffer below, which lets one SetTexture
        // call reach both tables.
        kernel.textures = {Resource("tex", 2), Resource("out", 9)};
        kernel.inBuffers = {Resource("data", 4)};
        kernel.outBuffers = {Resource("out", 5)};
        kernel.builtinSamplers = {{6, 8}};
        ComputeShaderKernel other;
        other.name = FastPropertyName("Other");
        other.cbs = {Resource("A", 0)};
        shader.GetKernels() = {kernel, other};
        // The layout and the kernel tables are looked up after this call, so the lists have to be
        // filled before it.
        shader.OnLoadedOrCreated(0);
        return shader;
    }
    static bool LoggedError(const std::string& text) { return LogCapture::Contains(text); }
    std::vector<Object*> m_Made;
    std::unique_ptr<LogCapture> m_Log;
};
} // namespace

TEST_F(ComputeShaderTest, ConstantBuffersLieBackToBackAndKernelsBindThemByName)
{
    ComputeShader& shader = MakeLaidOut();
    ASSERT_EQ(2, shader.GetConstantBufferCount());
    EXPECT_EQ(0u, shader.GetConstantBufferOffset(0));
    // B starts where A's 16 bytes end, and the block is 16 + 32 = 48 bytes long.
    EXPECT_EQ(16u, shader.GetConstantBufferOffset(1));
    EXPECT_EQ(16u, shader.GetConstantBufferSize(0));
    EXPECT_EQ(32u, shader.GetConstantBufferSize(1));
    EXPECT_EQ(48u, shader.GetTotalConstantSize());
    for (uint32_t i = 0; i < 48; ++i)
        EXPECT_EQ(0, shader.GetConstantData()[i]);
    EXPECT_EQ(0u, shader.GetChangedMask());

    EXPECT_EQ(0, shader.FindKernel(FastPropertyName("Main")));
    EXPECT_EQ(1, shader.FindKernel(FastPropertyName("Other")));
    EXPECT_EQ(-1, shader.FindKernel(FastPropertyName("Missing")));
    ASSERT_EQ(2, shader.GetKernelCount());
    const ComputeShader::KernelState& main = shader.GetKernelState(0);
    // The table is indexed by constant buffer, not by the kernel's own list: slot 0 is A at bind
    // point 1 and slot 1 is B at 3. The binding called "Unknown" matches no buffer and takes no
    // slot, and the unused slots hold -1.
    EXPECT_EQ(1, main.cbBindPoints[0]);
    EXPECT_EQ(3, main.cbBindPoints[1]);
    for (int i = 2; i < ComputeShader::kMaxBindings; ++i)
        EXPECT_EQ(-1, main.cbBindPoints[i]) << i;
    // This kernel binds A alone, at bind point 0. Zero is therefore a real bind point, and -1 has
    // to stand for "not bound".
    EXPECT_EQ(-1, shader.GetKernelState(1).cbBindPoints[1]);
    ASSERT_EQ(2, main.textureCount);
    EXPECT_EQ(2, main.textureBindPoints[0]);
    EXPECT_EQ(9, main.textureBindPoints[1]);
    ASSERT_EQ(1, main.samplerCount);
    // A sampler pair is packed into one word with the first value in the high half: {6, 8} becomes
    // 6 * 65536 + 8 = 393224.
    EXPECT_EQ((6u << 16) | 8u, main.builtinSamplers[0]);
    ASSERT_EQ(1, main.outBufferCount);
    EXPECT_EQ(5u, main.outBufferBindPoints[0]);
    // The OpenGL ES devices make no programs.
    EXPECT_EQ(nullptr, main.program);
}

// A write that fits changes the bytes of the block and sets one bit of the changed mask for the
// buffer it lands in: bit 0 for A, bit 1 for B. A write that would run past the end of its buffer
// changes neither, as with 12 + 8 = 20 bytes in the 16 of A.
TEST_F(ComputeShaderTest, ConstantWritesGoWhereTheyFitAndStopWhereTheyDoNot)
{
    const float four = 4.0f;
    const double eight = 8.0;
    const struct
    {
        const char* name;
        const void* bytes;
        int count;
        int writtenAt;   // byte of the block, -1 for nothing written
        uint32_t mask;
        const char* what;
    } cases[] = {
        {"x", &eight, 8, -1, 0, "8 bytes at 12 of a 16-byte buffer"},
        {"x", &four, 4, 12, 1, "4 bytes at 12"},
        {"y", &eight, 8, 16 + 8, 2, "a negative offset is skipped, the next entry written"},
        {"missing", &four, 4, -1, 0, "an unknown name"},
    };
    for (const auto& c : cases)
    {
        // Each case gets a new shader, since bytes and mask bits would otherwise carry over from
        // the case before.
        ComputeShader& shader = MakeLaidOut();
        shader.SetValue(FastPropertyName(c.name), c.count, c.bytes);
        EXPECT_EQ(c.mask, shader.GetChangedMask()) << c.what;
        // The whole block is compared, so a stray byte outside the target fails the case too.
        std::vector<uint8_t> expected(48, 0);
        if (c.writtenAt >= 0)
            std::memcpy(expected.data() + c.writtenAt, c.bytes, size_t(c.count));
        EXPECT_EQ(expected, std::vector<uint8_t>(shader.GetConstantData(), shader.GetConstantData() + 48)) << c.what;
    }
    // A name in both buffers is written into each.
    ComputeShader& shader = MakeLaidOut();
    // The entry in A is at 0 and the one in B at 16 + 4 = 20, so both bits are set: 1 | 2 = 3.
    shader.SetValue(FastPropertyName("shared"), 4, &four);
    EXPECT_EQ(3u, shader.GetChangedMask());
    float at0 = 0, at20 = 0;
    std::memcpy(&at0, shader.GetConstantData(), 4);
    std::memcpy(&at20, shader.GetConstantData() + 20, 4);
    EXPECT_EQ(4.0f, at0);
    EXPECT_EQ(4.0f, at20);
}

TEST_F(ComputeShaderTest, TexturesAndBuffersBindToTheFirstEntryOfTheirName)
{
    ComputeShader& shader = MakeLaidOut();
    const ComputeShader::KernelState& main = shader.GetKernelState(0);
    shader.SetTexture(0, FastPropertyName("out"), 41);
    // "out" is the kernel's second texture, hence slot 1, and its first out-buffer, hence slot 0
    // of the out-textures.
    EXPECT_EQ(41, main.textures[1]);
    EXPECT_EQ(41, main.outTextures[0]);
    // The top bit of the out-buffer's bind point tells that a texture is bound there: 5 becomes
    // 0x80000005. Binding a buffer under the same name takes the bit off again, as the check after
    // SetBuffer shows.
    EXPECT_EQ(0x80000005u, main.outBufferBindPoints[0]);
    shader.SetBuffer(0, FastPropertyName("out"), 7);
    EXPECT_EQ(7, main.outBuffers[0]);
    EXPECT_EQ(5u, main.outBufferBindPoints[0]);
    shader.SetBuffer(0, FastPropertyName("data"), 9);
    EXPECT_EQ(9, main.inBuffers[0]);
    // Kernel indices outside the kernels change nothing.
    shader.SetTexture(2, FastPropertyName("tex"), 5);
    shader.SetBuffer(-1, FastPropertyName("data"), 5);
    // There are two kernels, so 2 is one past the end. "tex" still has no texture, and the
    // in-buffer keeps the 9 set earlier.
    EXPECT_EQ(0, main.textures[0]);
    EXPECT_EQ(9, main.inBuffers[0]);
}

TEST_F(ComputeShaderTest, DispatchOnTheseDevicesLogsAndChangesNothing)
{
    ComputeShader& shader = MakeLaidOut();
    const float value = 2.0f;
    shader.SetValue(FastPropertyName("shared"), 4, &value);
    // Copied out, so that the later comparison is against the bytes as they were before the
    // dispatch.
    const std::vector<uint8_t> before(shader.GetConstantData(), shader.GetConstantData() + 48);
    ASSERT_FALSE(gGraphicsCaps.hasComputeShaders);
    shader.Dispatch(0, 1, 1, 1);
    EXPECT_TRUE(LoggedError("Platform does not support compute shaders"));
    // The refused dispatch leaves both bits set, so the two writes still count as pending.
    EXPECT_EQ(3u, shader.GetChangedMask());
    EXPECT_EQ(before, std::vector<uint8_t>(shader.GetConstantData(), shader.GetConstantData() + 48));

    // Where compute runs, a dispatch clears the changed bits of the buffers its kernel binds.
    gGraphicsCaps.hasComputeShaders = true;
    shader.Dispatch(1, 1, 1, 1);
    // Kernel 1 binds A alone, so bit 0 goes and bit 1 stays: 3 becomes 2. B's change waits for a
    // kernel that binds B.
    EXPECT_EQ(2u, shader.GetChangedMask());
    shader.Dispatch(5, 1, 1, 1);
    // There is no kernel 5, so the call leaves the mask as it was.
    EXPECT_EQ(2u, shader.GetChangedMask());
    // The capability flag is global and outlives the test, so it is put back by hand.
    gGraphicsCaps.hasComputeShaders = false;
}

TEST_F(ComputeShaderTest, TablesBeyondSixteenEntriesAreRefused)
{
    ComputeShader& shader = Make();
    // Seventeen is one above the limit, so the entry refused is the last, index 16.
    std::vector<ComputeShaderCB> buffers(17);
    for (size_t i = 0; i < buffers.size(); ++i)
    {
        buffers[i].name = FastPropertyName(("cb" + std::to_string(i)).c_str());
        buffers[i].byteSize = 4;
    }
    // No other buffer has a parameter called "last", so a write to that name shows whether the
    // refused buffer can still be reached.
    buffers[16].params = {Param("last", 0)};
    shader.GetConstantBuffers().assign(buffers.begin(), buffers.end());
    ComputeShaderKernel kernel;
    for (int i = 0; i < 17; ++i)
    {
        kernel.textures.push_back(Resource("t", i));
        kernel.outBuffers.push_back(Resource("o", i));
    }
    // The kernel names the refused buffer, so the load also has to cope with a binding that has no
    // buffer behind it.
    kernel.cbs = {Resource("cb16", 0)};
    shader.GetKernels() = {kernel};
    shader.OnLoadedOrCreated(0);
    EXPECT_EQ(16, shader.GetConstantBufferCount());
    // Sixteen buffers of 4 bytes give 64; the refused one adds nothing to the block.
    EXPECT_EQ(64u, shader.GetTotalConstantSize());
    EXPECT_EQ(16, shader.GetKernelState(0).textureCount);
    EXPECT_EQ(16, shader.GetKernelState(0).outBufferCount);
    // The messages give the number of entries found, 17, rather than the 16 kept.
    EXPECT_TRUE(LoggedError("17 constant buffers"));
    EXPECT_TRUE(LoggedError("17 textures"));
    // The refused buffer is never written.
    const float value = 1.0f;
    shader.SetValue(FastPropertyName("last"), 4, &value);
    EXPECT_EQ(0u, shader.GetChangedMask());
}

TEST_F(ComputeShaderTest, TheStoredFormIsCountsNamesAndAlignedCode)
{
    ComputeShader& shader = Make();
    ComputeShaderKernel kernel;
    kernel.name = FastPropertyName("K");
    kernel.code = {0xAA, 0xBB, 0xCC};
    kernel.textures = {Resource("T", 2)};
    shader.GetKernels() = {kernel};
    ComputeShaderCB cb;
    cb.name = FastPropertyName("C");
    cb.byteSize = 16;
    cb.params = {Param("P", 8)};
    shader.GetConstantBuffers() = {cb};
    const std::vector<uint8_t> bytes = WriteObjectBytes(shader);
    // Little-endian int32s; a name is its length, its bytes and padding to 4.
    const std::vector<uint8_t> expected = {
        0, 0, 0, 0,                                     // m_Name ""
        1, 0, 0, 0,                                     // one kernel
        1, 0, 0, 0, 'K', 0, 0, 0,                       // its name
        0, 0, 0, 0,                                     // cbs
        1, 0, 0, 0, 1, 0, 0, 0, 'T', 0, 0, 0, 2, 0, 0, 0,   // textures: "T" at 2
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,             // samplers, in-buffers, out-buffers
        3, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0,                // code, then alignment
        1, 0, 0, 0,                                     // one constant buffer
        1, 0, 0, 0, 'C', 0, 0, 0, 16, 0, 0, 0,          // "C", 16 bytes
        1, 0, 0, 0, 1, 0, 0, 0, 'P', 0, 0, 0,           // one parameter "P"
        0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // type, offset 8, sizes
    };
    // The lists hold 104 bytes in all. The code's stored length is 3 although it takes 4 bytes
    // with its padding, so the reader has to skip the pad byte itself to find the constant buffer
    // count.
    EXPECT_EQ(expected, bytes);
    ComputeShader& read = Make();
    EXPECT_EQ(bytes.size(), ReadObjectBytes(bytes, read));
    // As with a shader filled in by hand, this step runs before kernels and sizes are asked for.
    read.OnLoadedOrCreated(1);
    EXPECT_EQ(0, read.FindKernel(FastPropertyName("K")));
    EXPECT_EQ(16u, read.GetTotalConstantSize());
    ASSERT_EQ(3u, read.GetKernels()[0].code.size());
    EXPECT_EQ(0xCC, read.GetKernels()[0].code[2]);
}

TEST_F(ComputeShaderTest, BuffersTransferWholeElementsAndHoldAHandleWhileTheyLive)
{
    // The first buffer has 4 elements of stride 4, so it holds 16 bytes. The second has a stride
    // of 0, and with it no whole element to transfer.
    auto first = std::make_unique<ComputeBuffer>(4, 4, 0);
    auto second = std::make_unique<ComputeBuffer>(3, 0, 2);
    EXPECT_GT(first->GetHandle(), 0);
    // Handles follow one another in order of creation, while the list of live buffers starts with
    // the newest: a walk gives the second buffer, then the first.
    EXPECT_EQ(first->GetHandle() + 1, second->GetHandle());
    EXPECT_EQ(second.get(), GetFirstComputeBuffer());
    EXPECT_EQ(first.get(), GetNextComputeBuffer(*second));
    uint8_t data[32] = {};
    const struct
    {
        ComputeBuffer* buffer;
        const void* bytes;
        size_t size;
        size_t transferred;
    } cases[] = {
        {first.get(), data, 10, 8},   // rounded down to whole 4-byte elements
        {first.get(), data, 32, 16},  // no more than the buffer holds
        {first.get(), data, 3, 0},
        {first.get(), nullptr, 16, 0},
        {first.get(), data, 0, 0},
        {second.get(), data, 16, 0},  // stride 0
    };
    for (const auto& c : cases)
    {
        // Both directions follow the same rule and return the number of bytes moved, so 10 bytes
        // give 8 and 3 bytes give 0.
        EXPECT_EQ(c.transferred, c.buffer->SetData(c.bytes, c.size)) << c.size;
        EXPECT_EQ(c.transferred, c.buffer->GetData(c.bytes ? data : nullptr, c.size)) << c.size;
    }
    // These calls have no result to compare; the check is that they return, also with null as the
    // first buffer.
    ComputeBuffer::CopyCount(second.get(), first.get(), 0);
    ComputeBuffer::CopyCount(nullptr, first.get(), 0);
    // Destroying a buffer takes it off the list, so the head moves on to the older one, which has
    // nothing after it.
    second.reset();
    EXPECT_EQ(first.get(), GetFirstComputeBuffer());
    EXPECT_EQ(nullptr, GetNextComputeBuffer(*first));
    first.reset();
    EXPECT_EQ(nullptr, GetFirstComputeBuffer());
}
