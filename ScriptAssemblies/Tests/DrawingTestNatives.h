#pragma once
// What the C# drawing tests read of the device and the GL matrix stacks beyond the script API.
#include "Foundation/Math/Matrix4x4.h"

#include <string>

// Nothing happens without a device.
void DrawingTest_DeviceProjectionMatrix(Matrix4x4f* matrix);
void DrawingTest_SetDeviceProjectionMatrix(const Matrix4x4f* matrix);
// 0 the view stack, 1 the world stack, 2 the projection stack.
int DrawingTest_MatrixStackDepth(int stack);
// The file's text from the data builder's built-in shaders, "" when it cannot be read.
std::string DrawingTest_BuiltinShaderSource(const std::string& file);
void DrawingTest_ClearQueuedDraws();
void DrawingTest_BeginDeviceFrame();
void DrawingTest_EndDeviceFrame();
