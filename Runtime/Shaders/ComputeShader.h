#pragma once

// Compute kernels with their resource bindings and constant-buffer layouts, and the GPU buffers
// kernels read and write. Assets and buffers load and keep their data everywhere; a device
// without compute support (both OpenGL ES devices) logs every dispatch and runs nothing.

#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/GfxDeviceTypes.h"
#include "ObjectModel/NamedObject.h"

#include "Foundation/Memory/StlAllocator.h"

#include <cstdint>
#include <vector>

// The asset's tables and blocks live under the shader label.
template<class T>
using ComputeShaderVector = std::vector<T, LabelledAllocator<T, kMemShader>>;

struct ComputeShaderResource
{
    FastPropertyName name;
    int bindPoint = 0;
    static const char* GetTypeString() { return "ComputeShaderResource"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct ComputeShaderBuiltinSampler
{
    int sampler = 0;
    int bindPoint = 0;
    static const char* GetTypeString() { return "ComputeShaderBuiltinSampler"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct ComputeShaderKernel
{
    FastPropertyName name;
    ComputeShaderVector<ComputeShaderResource> cbs;
    ComputeShaderVector<ComputeShaderResource> textures;
    ComputeShaderVector<ComputeShaderBuiltinSampler> builtinSamplers;
    ComputeShaderVector<ComputeShaderResource> inBuffers;
    ComputeShaderVector<ComputeShaderResource> outBuffers;
    ComputeShaderVector<uint8_t> code;
    static const char* GetTypeString() { return "ComputeShaderKernel"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct ComputeShaderParam
{
    FastPropertyName name;
    int type = 0;
    int offset = 0;
    int arraySize = 0;
    int rowCount = 0;
    int colCount = 0;
    static const char* GetTypeString() { return "ComputeShaderParam"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct ComputeShaderCB
{
    FastPropertyName name;
    int byteSize = 0;
    ComputeShaderVector<ComputeShaderParam> params;
    static const char* GetTypeString() { return "ComputeShaderCB"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

class ComputeShader : public NamedObject
{
    ORBEL_CLASS(ComputeShader, NamedObject, 72)
    ComputeShader(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    ~ComputeShader() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    // The binding tables have this many entries; a shader has at most this many constant
    // buffers and a kernel at most this many resources of each kind.
    static const int kMaxBindings = 16;

    // Releases the device resources and creates them again from the stored kernels.
    void OnLoadedOrCreated(int awakeMode) override;

    // Index of the first kernel of that name, -1 for none.
    int FindKernel(FastPropertyName name) const;
    // Writes the bytes at each parameter of that name, in every constant buffer that has one; a
    // write that does not fit its buffer stops the whole call.
    void SetValue(FastPropertyName name, int byteCount, const void* bytes);
    void SetTexture(int kernel, FastPropertyName name, TextureID texture);
    void SetBuffer(int kernel, FastPropertyName name, ComputeBufferID buffer);
    // Logs "Platform does not support compute shaders" on devices without compute support.
    void Dispatch(int kernel, int threadsX, int threadsY, int threadsZ);

    // --- stored data (tests and the data builder fill it before waking the shader)
    ComputeShaderVector<ComputeShaderKernel>& GetKernels() { return m_Kernels; }
    ComputeShaderVector<ComputeShaderCB>& GetConstantBuffers() { return m_ConstantBuffers; }

    // --- the runtime layout
    struct KernelState
    {
        void* program = nullptr;
        int cbBindPoints[kMaxBindings];
        int textureCount = 0;
        int textureBindPoints[kMaxBindings];
        TextureID textures[kMaxBindings];
        int samplerCount = 0;
        unsigned builtinSamplers[kMaxBindings];   // bind point in the low 16 bits, sampler above
        int inBufferCount = 0;
        int inBufferBindPoints[kMaxBindings];
        ComputeBufferID inBuffers[kMaxBindings];
        int outBufferCount = 0;
        uint32_t outBufferBindPoints[kMaxBindings];   // top bit: a texture is bound there
        ComputeBufferID outBuffers[kMaxBindings];
        TextureID outTextures[kMaxBindings];
    };
    int GetKernelCount() const { return m_KernelCount; }
    const KernelState& GetKernelState(int kernel) const { return m_KernelStates[size_t(kernel)]; }
    int GetConstantBufferCount() const { return m_CBCount; }
    uint32_t GetConstantBufferOffset(int index) const { return m_CBOffsets[index]; }
    uint32_t GetConstantBufferSize(int index) const { return m_CBSizes[index]; }
    uint32_t GetTotalConstantSize() const { return m_TotalConstantSize; }
    const uint8_t* GetConstantData() const { return m_ConstantData.data(); }
    uint32_t GetChangedMask() const { return m_ChangedMask; }

private:
    void CreateDeviceResources();
    void ReleaseDeviceResources();

    ComputeShaderVector<ComputeShaderKernel> m_Kernels;
    ComputeShaderVector<ComputeShaderCB> m_ConstantBuffers;

    ComputeShaderVector<KernelState> m_KernelStates;
    int m_KernelCount = 0;
    int m_CBCount = 0;
    ComputeShaderVector<uint8_t> m_ConstantData;
    uint32_t m_TotalConstantSize = 0;
    uint32_t m_CBOffsets[kMaxBindings] = {};
    uint32_t m_CBSizes[kMaxBindings] = {};
    void* m_CBHandles[kMaxBindings] = {};
    uint32_t m_ChangedMask = 0;
};

// A buffer of `count` elements of `stride` bytes for compute kernels, made and destroyed by
// scripts. It holds a device handle while it lives (none when made without a device) and is
// linked into the list of all buffers.
class ComputeBuffer
{
public:
    ComputeBuffer(int count, int stride, int type);
    ~ComputeBuffer();
    ComputeBuffer(const ComputeBuffer&) = delete;
    ComputeBuffer& operator=(const ComputeBuffer&) = delete;

    int GetCount() const { return m_Count; }
    int GetStride() const { return m_Stride; }
    int GetType() const { return m_Type; }
    ComputeBufferID GetHandle() const { return m_Handle; }

    // Transfer count x stride bytes, or `size` when smaller, rounded down to whole elements;
    // nothing for null bytes, size 0 or no handle. Both answer the bytes transferred.
    size_t SetData(const void* bytes, size_t size);
    size_t GetData(void* bytes, size_t size);
    // The source's counter into the destination at the offset, when both have handles and the
    // source's type has bit 2 or bit 4 set.
    static void CopyCount(ComputeBuffer* source, ComputeBuffer* destination, uint32_t destinationOffset);

private:
    size_t TransferSize(size_t size) const;

    // Links of the list of all buffers.
    ComputeBuffer* m_Previous = nullptr;
    ComputeBuffer* m_Next = nullptr;
    int m_Count;
    int m_Stride;
    int m_Type;
    ComputeBufferID m_Handle = 0;

    friend ComputeBuffer* GetFirstComputeBuffer();
    friend ComputeBuffer* GetNextComputeBuffer(const ComputeBuffer& buffer);
};

// The live buffers, the newest first; null after the last.
ComputeBuffer* GetFirstComputeBuffer();
ComputeBuffer* GetNextComputeBuffer(const ComputeBuffer& buffer);

ORBEL_DECLARE_CLASS_ENTRY(ComputeShader);
