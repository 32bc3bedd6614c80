#pragma once
// What the C# drawing tests read of the device and the GL matrix stacks beyond the script API.
#include "Foundation/Math/Matrix4x4.h"
#include "Mono/ScriptingTypes.h"

#include <vector>

#include <string>

class ComputeShader;
class Texture;

// Nothing happens without a device.
void DrawingTest_DeviceProjectionMatrix(Matrix4x4f* matrix);
void DrawingTest_SetDeviceProjectionMatrix(const Matrix4x4f* matrix);
// 0 the view stack, 1 the world stack, 2 the projection stack.
int DrawingTest_MatrixStackDepth(int stack);
// The file's text from the data builder's built-in shaders, "" when it cannot be read.
std::string DrawingTest_BuiltinShaderSource(const std::string& file);
std::string DrawingTest_ToolkitShaderSource(const std::string& file);
std::string DrawingTest_ImageEffectShaderSource(const std::string& file);
// The game's own shaders (Game/).
std::string DrawingTest_GameShaderSource(const std::string& file);
void DrawingTest_ClearQueuedDraws();
void DrawingTest_BeginDeviceFrame();
void DrawingTest_EndDeviceFrame();
int DrawingTest_ComputeBufferHandle(ScriptingObjectPtr buffer);
long long DrawingTest_TransferBytes(ScriptingObjectPtr buffer, ScriptingObjectPtr data, int elementSize, bool upload);
ComputeShader* DrawingTest_MakeComputeShader();
std::vector<float> DrawingTest_ConstantData(ComputeShader* shader);
int DrawingTest_ChangedConstantBuffers(ComputeShader* shader);
int DrawingTest_KernelTexture(ComputeShader* shader, int kernel);
int DrawingTest_KernelBuffer(ComputeShader* shader, int kernel);
int DrawingTest_TextureID(Texture* texture);
int DrawingTest_LiveComputeBufferCount();
