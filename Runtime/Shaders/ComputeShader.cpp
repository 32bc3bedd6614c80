/*
 * Turns a compute shader's stored kernels and constant-buffer layouts into device programs,
 * binding tables and one CPU-side constant block, and keeps the linked list of compute buffers.
 * Waking the shader rebuilds all of it, which drops values and bindings set before. SetValue,
 * SetTexture and SetBuffer write only to the CPU-side tables; Dispatch hands the block, the
 * bindings and then the program to the device. Bit b of the changed mask stands for constant
 * buffer b and carries a SetValue over to the next Dispatch of a kernel that binds it.
 */
#include "Shaders/ComputeShader.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

#include "Foundation/Logging/LogAssert.h"

#include <algorithm>
#include <cstring>
#include <string>

template<class TransferFunction>
void ComputeShaderResource::Transfer(TransferFunction& transfer)
{
    TRANSFER(name);
    TRANSFER(bindPoint);
}

template<class TransferFunction>
void ComputeShaderBuiltinSampler::Transfer(TransferFunction& transfer)
{
    TRANSFER(sampler);
    TRANSFER(bindPoint);
}

template<class TransferFunction>
void ComputeShaderKernel::Transfer(TransferFunction& transfer)
{
    TRANSFER(name);
    TRANSFER(cbs);
    TRANSFER(textures);
    TRANSFER(builtinSamplers);
    TRANSFER(inBuffers);
    TRANSFER(outBuffers);
    transfer.Transfer(code, "code", 1);
    // The code can have any number of bytes, so what follows it, such as the next kernel, is
    // brought back to an aligned position.
    transfer.Align();
}

template<class TransferFunction>
void ComputeShaderParam::Transfer(TransferFunction& transfer)
{
    TRANSFER(name);
    TRANSFER(type);
    TRANSFER(offset);
    TRANSFER(arraySize);
    TRANSFER(rowCount);
    TRANSFER(colCount);
}

template<class TransferFunction>
void ComputeShaderCB::Transfer(TransferFunction& transfer)
{
    TRANSFER(name);
    TRANSFER(byteSize);
    TRANSFER(params);
}

ORBEL_IMPLEMENT_CLASS(ComputeShader)

template<class TransferFunction>
void ComputeShader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Kernels, "kernels");
    transfer.Transfer(m_ConstantBuffers, "constantBuffers");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(ComputeShader)

namespace
{
// The count of a table that holds at most kMaxBindings entries; the rest are refused.
int LimitComputeTable(size_t count, const char* what, const ComputeShader& shader)
{
    // Compared as size_t, before narrowing, so a huge count cannot turn into a small or negative
    // int.
    if (count <= size_t(ComputeShader::kMaxBindings))
        return int(count);
    const std::string message = std::string("Compute shader '") + shader.GetName() + "' has " + std::to_string(count) + " " + what +
                                "; only the first " + std::to_string(ComputeShader::kMaxBindings) + " are used";
    ErrorStringObject(message.c_str(), shader.GetInstanceID());
    // Callers loop up to the returned count, which keeps a 17th entry out of the fixed arrays of
    // 16.
    return ComputeShader::kMaxBindings;
}

// A constant buffer's size as laid out: a negative size from a file takes no room, and a buffer
// that would take the block past 2^31 bytes takes none either.
uint32_t ComputeBufferLayoutSize(int byteSize, uint32_t total)
{
    // The sum is formed in 64 bits so it cannot wrap. With 2147483600 bytes laid out, a buffer of
    // 47 bytes still fits, and one of 48 gets 0.
    if (byteSize <= 0 || uint64_t(total) + uint64_t(byteSize) > uint64_t(INT32_MAX))
        return 0;
    return uint32_t(byteSize);
}
} // namespace

ComputeShader::~ComputeShader()
{
    // Programs and constant buffers are raw device handles that no member destructor frees.
    ReleaseDeviceResources();
}

void ComputeShader::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    // A shader can wake again while it holds device objects; they are released while the old
    // kernel states and counts still describe them.
    ReleaseDeviceResources();
    CreateDeviceResources();
}

// Runs without a device too: programs and handles stay null, but the layout and the constant block
// exist, so values can be set and read back.
void ComputeShader::CreateDeviceResources()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    // Set before the kernel loop, which uses it as the bound of its name search.
    m_CBCount = LimitComputeTable(m_ConstantBuffers.size(), "constant buffers", *this);
    m_KernelCount = int(m_Kernels.size());
    m_KernelStates.assign(m_Kernels.size(), KernelState());
    for (int k = 0; k < m_KernelCount; ++k)
    {
        const ComputeShaderKernel& kernel = m_Kernels[size_t(k)];
        KernelState& state = m_KernelStates[size_t(k)];
        state.program = device ? device->CreateComputeProgram(kernel.code.data(), kernel.code.size()) : nullptr;
        // -1 marks a constant buffer this kernel does not bind; Dispatch tests for it when it
        // clears changed bits.
        std::fill(std::begin(state.cbBindPoints), std::end(state.cbBindPoints), -1);
        const int cbCount = LimitComputeTable(kernel.cbs.size(), "constant buffers in a kernel", *this);
        // The table is indexed by the shader's constant buffer, not by the kernel's entry. If a
        // kernel's first entry has bind point 0 and the name of shader buffer 2, cbBindPoints[2]
        // becomes 0. An entry whose name matches no buffer is dropped.
        for (int i = 0; i < cbCount; ++i)
            for (int b = 0; b < m_CBCount; ++b)
                if (m_ConstantBuffers[size_t(b)].name == kernel.cbs[size_t(i)].name)
                {
                    state.cbBindPoints[b] = kernel.cbs[size_t(i)].bindPoint;
                    break;
                }
        state.textureCount = LimitComputeTable(kernel.textures.size(), "textures in a kernel", *this);
        for (int i = 0; i < state.textureCount; ++i)
        {
            state.textureBindPoints[i] = kernel.textures[size_t(i)].bindPoint;
            state.textures[i] = 0;
        }
        state.samplerCount = LimitComputeTable(kernel.builtinSamplers.size(), "built-in samplers in a kernel", *this);
        for (int i = 0; i < state.samplerCount; ++i)
        {
            const ComputeShaderBuiltinSampler& sampler = kernel.builtinSamplers[size_t(i)];
            // Bind point 3 with sampler 2 packs to 0x00020003. The mask keeps a negative or large
            // bind point out of the sampler's half.
            state.builtinSamplers[i] = (unsigned(sampler.bindPoint) & 0xFFFFu) | (unsigned(sampler.sampler) << 16);
        }
        state.inBufferCount = LimitComputeTable(kernel.inBuffers.size(), "input buffers in a kernel", *this);
        for (int i = 0; i < state.inBufferCount; ++i)
        {
            state.inBufferBindPoints[i] = kernel.inBuffers[size_t(i)].bindPoint;
            state.inBuffers[i] = 0;
        }
        state.outBufferCount = LimitComputeTable(kernel.outBuffers.size(), "output buffers in a kernel", *this);
        for (int i = 0; i < state.outBufferCount; ++i)
        {
            // The top bit starts clear, so a slot counts as a buffer until SetTexture marks it.
            state.outBufferBindPoints[i] = uint32_t(kernel.outBuffers[size_t(i)].bindPoint) & 0x7FFFFFFFu;
            state.outBuffers[i] = 0;
            state.outTextures[i] = 0;
        }
    }

    // Buffers lie one behind the other without padding: sizes 64, 32 and 16 get offsets 0, 64 and
    // 96 and a total of 112.
    m_TotalConstantSize = 0;
    for (int b = 0; b < m_CBCount; ++b)
    {
        const int byteSize = m_ConstantBuffers[size_t(b)].byteSize;
        m_CBOffsets[b] = m_TotalConstantSize;
        m_CBSizes[b] = ComputeBufferLayoutSize(byteSize, m_TotalConstantSize);
        // A negative size compares equal here, 0 against 0, and stays silent; only a positive size
        // that was refused is logged.
        if (m_CBSizes[b] != uint32_t(std::max(byteSize, 0)))
            ErrorStringObject("Compute shader constant buffer does not fit the constant block; it takes no room", GetInstanceID());
        m_TotalConstantSize += m_CBSizes[b];
    }
    m_ConstantData.assign(m_TotalConstantSize, 0);
    m_ChangedMask = 0;
    if (device != nullptr && m_CBCount > 0)
        device->CreateComputeConstantBuffers(unsigned(m_CBCount), m_CBSizes, m_CBHandles);
}

// Frees through the device when there is one and resets the CPU side either way, so a second call
// finds nothing left to free. The stored kernels and layouts stay for the next creation.
void ComputeShader::ReleaseDeviceResources()
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
    {
        for (KernelState& state : m_KernelStates)
            device->DestroyComputeProgram(state.program);
        // Needs the count used at creation, so m_CBCount is reset only further down.
        if (m_CBCount > 0)
            device->DestroyComputeConstantBuffers(unsigned(m_CBCount), m_CBHandles);
    }
    std::fill(std::begin(m_CBHandles), std::end(m_CBHandles), nullptr);
    m_KernelStates.clear();
    m_ConstantData.clear();
    m_KernelCount = 0;
    m_CBCount = 0;
    m_TotalConstantSize = 0;
    m_ChangedMask = 0;
}

int ComputeShader::FindKernel(FastPropertyName name) const
{
    // Searches the stored kernels; the runtime states are built in the same order, so the index
    // serves SetTexture, SetBuffer and Dispatch.
    for (size_t i = 0; i < m_Kernels.size(); ++i)
        if (m_Kernels[i].name == name)
            return int(i);
    return -1;
}

void ComputeShader::SetValue(FastPropertyName name, int byteCount, const void* bytes)
{
    if (bytes == nullptr || byteCount < 0)
        return;
    for (int b = 0; b < m_CBCount; ++b)
    {
        // Held in 64 bits so that offset plus byte count below cannot overflow.
        const int64_t size = m_CBSizes[b];
        for (const ComputeShaderParam& param : m_ConstantBuffers[size_t(b)].params)
        {
            if (param.name != name)
                continue;
            // A negative offset would write before the buffer: that parameter is skipped.
            if (param.offset < 0)
                continue;
            // In a buffer of 64 bytes, a parameter at offset 48 takes 16 bytes, while 20 bytes end
            // the call. Copies already made for earlier parameters stay.
            if (param.offset >= size || int64_t(param.offset) + byteCount > size)
                return;
            // At most 16 buffers keep this shift inside the 32-bit mask.
            m_ChangedMask |= 1u << b;
            std::memcpy(m_ConstantData.data() + m_CBOffsets[b] + uint32_t(param.offset), bytes, size_t(byteCount));
        }
    }
}

void ComputeShader::SetTexture(int kernel, FastPropertyName name, TextureID texture)
{
    if (kernel < 0 || kernel >= m_KernelCount)
        return;
    const ComputeShaderKernel& source = m_Kernels[size_t(kernel)];
    KernelState& state = m_KernelStates[size_t(kernel)];
    // A name can be both an input texture and an output, so both tables are searched, and the
    // first match in each takes the texture.
    for (int i = 0; i < state.textureCount; ++i)
        if (source.textures[size_t(i)].name == name)
        {
            state.textures[i] = texture;
            break;
        }
    for (int i = 0; i < state.outBufferCount; ++i)
        if (source.outBuffers[size_t(i)].name == name)
        {
            state.outTextures[i] = texture;
            // Marks the output slot as holding a texture, until SetBuffer clears the bit.
            state.outBufferBindPoints[i] |= 0x80000000u;
            break;
        }
}

void ComputeShader::SetBuffer(int kernel, FastPropertyName name, ComputeBufferID buffer)
{
    if (kernel < 0 || kernel >= m_KernelCount)
        return;
    const ComputeShaderKernel& source = m_Kernels[size_t(kernel)];
    KernelState& state = m_KernelStates[size_t(kernel)];
    for (int i = 0; i < state.inBufferCount; ++i)
        if (source.inBuffers[size_t(i)].name == name)
        {
            state.inBuffers[i] = buffer;
            break;
        }
    for (int i = 0; i < state.outBufferCount; ++i)
        if (source.outBuffers[size_t(i)].name == name)
        {
            state.outBuffers[i] = buffer;
            // The slot counts as a buffer again; a texture set earlier stays in outTextures, but
            // the bit no longer points to it.
            state.outBufferBindPoints[i] &= 0x7FFFFFFFu;
            break;
        }
}

void ComputeShader::Dispatch(int kernel, int threadsX, int threadsY, int threadsZ)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr || !gGraphicsCaps.hasComputeShaders)
    {
        ErrorString("Platform does not support compute shaders");
        return;
    }
    if (kernel < 0 || kernel >= m_KernelCount)
        return;
    KernelState& state = m_KernelStates[size_t(kernel)];
    device->UpdateComputeConstantBuffers(unsigned(m_CBCount), m_CBHandles, m_ChangedMask, m_TotalConstantSize, m_ConstantData.data(), m_CBSizes,
                                         m_CBOffsets, state.cbBindPoints);
    device->UpdateComputeResources(unsigned(state.textureCount), state.textures, state.textureBindPoints, unsigned(state.samplerCount),
                                   state.builtinSamplers, unsigned(state.inBufferCount), state.inBuffers, state.inBufferBindPoints,
                                   unsigned(state.outBufferCount), state.outBuffers, state.outTextures, state.outBufferBindPoints);
    device->DispatchComputeProgram(state.program, unsigned(threadsX), unsigned(threadsY), unsigned(threadsZ));
    // Only buffers this kernel binds lose their changed bit. With bits 0 and 2 set and only buffer
    // 0 bound, bit 2 stays set for a later kernel that binds buffer 2.
    for (int b = 0; b < m_CBCount; ++b)
        if (state.cbBindPoints[b] >= 0)
            m_ChangedMask &= ~(1u << b);
}

// --- buffers

namespace
{
// Head of a list whose links live in the buffers themselves, so joining and leaving it allocates
// nothing.
ComputeBuffer* gFirstComputeBuffer = nullptr;
// Type bits of the buffers that keep a counter (append and counter buffers).
const int kComputeBufferCounterTypes = 2 | 4;
} // namespace

ComputeBuffer::ComputeBuffer(int count, int stride, int type) : m_Count(count), m_Stride(stride), m_Type(type)
{
    // Linked in before the device is looked at, so a buffer without a handle is listed too.
    m_Next = gFirstComputeBuffer;
    if (m_Next != nullptr)
        m_Next->m_Previous = this;
    gFirstComputeBuffer = this;
    // Without a device the buffer has no handle, and transfers move nothing.
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    m_Handle = device->CreateComputeBufferID();
    // A negative count or stride becomes 0 here; cast directly to size_t it would turn into a huge
    // size.
    device->CreateComputeBuffer(m_Handle, size_t(std::max(count, 0)), size_t(std::max(stride, 0)), uint32_t(type));
}

ComputeBuffer::~ComputeBuffer()
{
    if (m_Handle != 0)
        if (GfxDevice* device = GetGfxDeviceUnchecked())
        {
            // The buffer is destroyed while its ID is still its own; only then is the ID given
            // back.
            device->DestroyComputeBuffer(m_Handle);
            device->FreeComputeBufferID(m_Handle);
        }
    m_Handle = 0;
    (m_Previous != nullptr ? m_Previous->m_Next : gFirstComputeBuffer) = m_Next;
    // The forward link already skips this buffer; without the matching back link the next one
    // would point at a destroyed object.
    if (m_Next != nullptr)
        m_Next->m_Previous = m_Previous;
    m_Previous = m_Next = nullptr;
}

size_t ComputeBuffer::TransferSize(size_t size) const
{
    // Also keeps the division below from dividing by zero.
    if (m_Stride <= 0 || m_Count <= 0)
        return 0;
    const size_t whole = size_t(m_Count) * size_t(m_Stride);
    const size_t bytes = std::min(whole, size);
    // 10 elements of 16 bytes and a size of 100: the smaller of 160 and 100 is 100, which holds 6
    // whole elements, so 96 bytes.
    return bytes / size_t(m_Stride) * size_t(m_Stride);
}

size_t ComputeBuffer::SetData(const void* bytes, size_t size)
{
    // A buffer made without a device has handle 0 and leaves here, before the device is asked for.
    if (bytes == nullptr || size == 0 || m_Handle == 0)
        return 0;
    const size_t transferred = TransferSize(size);
    GetGfxDevice().SetComputeBufferData(m_Handle, bytes, transferred);
    return transferred;
}

size_t ComputeBuffer::GetData(void* bytes, size_t size)
{
    if (bytes == nullptr || size == 0 || m_Handle == 0)
        return 0;
    // Rounded as in SetData, so a partial element at the end of the caller's memory is not
    // requested.
    const size_t transferred = TransferSize(size);
    GetGfxDevice().GetComputeBufferData(m_Handle, bytes, transferred);
    return transferred;
}

void ComputeBuffer::CopyCount(ComputeBuffer* source, ComputeBuffer* destination, uint32_t destinationOffset)
{
    if (source == nullptr || destination == nullptr || source->m_Handle == 0 || destination->m_Handle == 0)
        return;
    // The mask is 6: types 2 and 4 pass, while type 1 gives 0 and copies nothing.
    if ((source->m_Type & kComputeBufferCounterTypes) != 0)
        GetGfxDevice().CopyComputeBufferCount(source->m_Handle, destination->m_Handle, destinationOffset);
}

ComputeBuffer* GetFirstComputeBuffer()
{
    return gFirstComputeBuffer;
}

ComputeBuffer* GetNextComputeBuffer(const ComputeBuffer& buffer)
{
    // To destroy buffers while walking the list, fetch the next one first: the destructor unlinks
    // its buffer.
    return buffer.m_Next;
}
