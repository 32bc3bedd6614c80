/*
 * Carries script calls on compute shaders and their buffers to the native objects. Shader calls
 * turn a script string into a property ID and pass it on with raw bytes, a texture ID or a buffer
 * handle. A script buffer object holds its native buffer in a pointer field: initialising fills
 * it, destroying empties it, and the calls between read it. Data upload and download share one
 * routine that works out a byte count fitting the script array.
 */
#include "Shaders/Bindings/ComputeBindings.h"

#include "Shaders/Bindings/ShaderPropertyBindings.h"

#include "Foundation/Memory/Allocation.h"
#include "GfxDevice/FastPropertyName.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Shaders/ComputeShader.h"
#include "Textures/Texture.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace
{
// The name is really a script string; the cast gives it back the type that the ID lookup takes.
// The lookup runs on each call.
FastPropertyName PropertyOf(ScriptingObjectPtr name)
{
    FastPropertyName property;
    property.index = ScriptingStringToPropertyID(reinterpret_cast<ScriptingStringPtr>(name));
    return property;
}

// Scripts hand arrays of any length: the byte count handed on is kept within an int.
int ByteCount(size_t count, size_t elementSize)
{
    // The product is formed in 64 bits before it is cut, so it can't wrap on the way: 536870912
    // floats of 4 bytes make 2147483648, which becomes 2147483647.
    return int(std::min<uint64_t>(uint64_t(count) * elementSize, uint64_t(INT_MAX)));
}
} // namespace

// ---- ComputeShader

int ScriptComputeShader_FindKernel(ComputeShader* self, ScriptingObjectPtr name)
{
    return self->FindKernel(PropertyOf(name));
}

void ScriptComputeShader_SetFloat(ComputeShader* self, ScriptingObjectPtr name, float value)
{
    // SetValue takes a size and an address, so the same call serves single numbers, vectors and
    // arrays; the type isn't passed along.
    self->SetValue(PropertyOf(name), int(sizeof(value)), &value);
}

void ScriptComputeShader_SetInt(ComputeShader* self, ScriptingObjectPtr name, int value)
{
    self->SetValue(PropertyOf(name), int(sizeof(value)), &value);
}

void ScriptComputeShader_SetVector(ComputeShader* self, ScriptingObjectPtr name, const Vector4f* value)
{
    self->SetValue(PropertyOf(name), int(sizeof(*value)), value);
}

void ScriptComputeShader_SetFloats(ComputeShader* self, ScriptingObjectPtr name, const dynamic_array<float>& values)
{
    self->SetValue(PropertyOf(name), ByteCount(values.size(), sizeof(float)), values.data());
}

void ScriptComputeShader_SetInts(ComputeShader* self, ScriptingObjectPtr name, const dynamic_array<int>& values)
{
    self->SetValue(PropertyOf(name), ByteCount(values.size(), sizeof(int)), values.data());
}

void ScriptComputeShader_SetTexture(ComputeShader* self, int kernel, ScriptingObjectPtr name, ScriptingObjectPtr texture)
{
    Texture* native = ScriptingObjectToNativeOrThrow<Texture>(texture);
    // Without a native texture the call sets nothing, so it can't be used to unbind one.
    if (native != nullptr)
        self->SetTexture(kernel, PropertyOf(name), native->GetTextureID());
}

void ScriptComputeShader_SetBuffer(ComputeShader* self, int kernel, ScriptingObjectPtr name, ComputeBuffer* buffer)
{
    self->SetBuffer(kernel, PropertyOf(name), buffer->GetHandle());
}

void ScriptComputeShader_Dispatch(ComputeShader* self, int kernel, int threadsX, int threadsY, int threadsZ)
{
    self->Dispatch(kernel, threadsX, threadsY, threadsZ);
}

// ---- ComputeBuffer

ComputeBuffer* GetScriptComputeBuffer(ScriptingObjectPtr buffer)
{
    return ScriptingObjectGetNativeData<ComputeBuffer>(buffer);
}

void ScriptComputeBuffer_Init(ScriptingObjectPtr self, int count, int stride, int type)
{
    // The script object's field becomes the owner of this allocation. The destroy call frees it
    // with the same memory label.
    ScriptingObjectSetNativeDataPointer(self, ORBEL_NEW(ComputeBuffer, kMemShader)(count, stride, type));
}

void ScriptComputeBuffer_Destroy(ScriptingObjectPtr self)
{
    ComputeBuffer* native = GetScriptComputeBuffer(self);
    // A repeated destroy ends here, since the first one left the field null.
    if (native == nullptr)
        return;
    // Cleared here too, so that nothing can reach the freed buffer before the script object
    // clears its own field.
    ScriptingObjectSetNativeDataPointer(self, nullptr);
    ORBEL_DELETE(native, kMemShader);
}

size_t ScriptComputeBufferTransfer(ComputeBuffer& buffer, ScriptingObjectPtr data, int elementSize, bool upload)
{
    ScriptingArrayPtr array = reinterpret_cast<ScriptingArrayPtr>(data);
    // A negative element size has to stop here, because the unsigned cast below would turn it into
    // a huge number.
    if (array == nullptr || elementSize <= 0)
        return 0;
    const int storedSize = ScriptingArrayElementSize(array);
    const uint64_t length = uint64_t(ScriptingArrayLength(array));
    // The smaller product wins, so a wrong element size can't run past the array: 10 elements
    // stored as 4 bytes with elementSize 16 give min(160, 40) = 40 bytes, and with elementSize 2
    // they give 20.
    const uint64_t bytes = std::min(length * uint64_t(elementSize), length * uint64_t(storedSize));
    // An empty array leaves here, before the address of its element 0 is asked for.
    if (bytes == 0)
        return 0;
    void* first = ScriptingArrayElementAddress(array, 0, storedSize);
    return upload ? buffer.SetData(first, size_t(bytes)) : buffer.GetData(first, size_t(bytes));
}

void ScriptComputeBuffer_SetData(ComputeBuffer* self, ScriptingObjectPtr data, int elementSize)
{
    ScriptComputeBufferTransfer(*self, data, elementSize, true);
}

void ScriptComputeBuffer_GetData(ComputeBuffer* self, ScriptingObjectPtr data, int elementSize)
{
    ScriptComputeBufferTransfer(*self, data, elementSize, false);
}

void ScriptComputeBuffer_CopyCount(ScriptingObjectPtr source, ScriptingObjectPtr destination, int destinationOffset)
{
    ComputeBuffer::CopyCount(GetScriptComputeBuffer(source), GetScriptComputeBuffer(destination), uint32_t(destinationOffset));
}
