#pragma once
// Native side of the scripts' compute shaders and buffers. A script buffer owns its native
// ComputeBuffer through its first field (null before it is made and after it is released).
#include "Foundation/Math/Vector4.h"
#include "Foundation/Utilities/dynamic_array.h"
#include "Mono/ScriptingTypes.h"

#include <cstddef>

class ComputeBuffer;
class ComputeShader;

// ---- ComputeShader (names as script strings, null allowed)
int ScriptComputeShader_FindKernel(ComputeShader* self, ScriptingObjectPtr name);
void ScriptComputeShader_SetFloat(ComputeShader* self, ScriptingObjectPtr name, float value);
void ScriptComputeShader_SetInt(ComputeShader* self, ScriptingObjectPtr name, int value);
void ScriptComputeShader_SetVector(ComputeShader* self, ScriptingObjectPtr name, const Vector4f* value);
void ScriptComputeShader_SetFloats(ComputeShader* self, ScriptingObjectPtr name, const dynamic_array<float>& values);
void ScriptComputeShader_SetInts(ComputeShader* self, ScriptingObjectPtr name, const dynamic_array<int>& values);
void ScriptComputeShader_SetTexture(ComputeShader* self, int kernel, ScriptingObjectPtr name, ScriptingObjectPtr texture);
void ScriptComputeShader_SetBuffer(ComputeShader* self, int kernel, ScriptingObjectPtr name, ComputeBuffer* buffer);
void ScriptComputeShader_Dispatch(ComputeShader* self, int kernel, int threadsX, int threadsY, int threadsZ);

// ---- ComputeBuffer
// The native buffer of a script buffer, null for a null object or one without.
ComputeBuffer* GetScriptComputeBuffer(ScriptingObjectPtr buffer);
void ScriptComputeBuffer_Init(ScriptingObjectPtr self, int count, int stride, int type);
void ScriptComputeBuffer_Destroy(ScriptingObjectPtr self);
// The bytes moved between the array and the buffer: elementSize times the array's length, never
// more than the array holds by its own element size, cut to whole elements of the buffer; 0 for a
// null array.
size_t ScriptComputeBufferTransfer(ComputeBuffer& buffer, ScriptingObjectPtr data, int elementSize, bool upload);
void ScriptComputeBuffer_SetData(ComputeBuffer* self, ScriptingObjectPtr data, int elementSize);
void ScriptComputeBuffer_GetData(ComputeBuffer* self, ScriptingObjectPtr data, int elementSize);
void ScriptComputeBuffer_CopyCount(ScriptingObjectPtr source, ScriptingObjectPtr destination, int destinationOffset);
