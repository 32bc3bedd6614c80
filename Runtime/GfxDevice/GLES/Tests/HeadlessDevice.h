#pragma once

#include <string>

class GLContext;
class GpuProgram;
struct GpuProgramCreateOutput;

// One headless GL context of the given size with the device for its API level (ES 3.0, or 2.0
// when the driver is told so) and its framebuffer registered as the back buffer: the set-up of
// test suites that draw through the device.
bool StartHeadlessDevice(int width, int height);
void StopHeadlessDevice();
// The OpenGL ES level of the running headless context (0 when none runs).
int HeadlessDeviceAPILevel();
// The running headless context (null when none runs).
GLContext* HeadlessDeviceContext();
// The GL framebuffer name of the running headless context's back buffer (0 when none runs).
unsigned HeadlessDeviceBackBuffer();

// The draw states of tests that compare pixels: opaque blending, every depth passing, no stencil
// or scissor, the given cull mode, the viewport over the whole context and identity view and
// projection matrices.
void SetHeadlessDrawStates(int cullMode);
// A program for the running level that places vertices by the model-view-projection matrix and
// colours them with their vertex colours (or white without them) times the uniform "_Tint".
std::string HeadlessVertexColorProgramText(bool vertexColors = true);
// That program created into the output (whose property usage the caller sets) and made the
// device's only program, its tint white unless a draw's properties say otherwise; null when it
// cannot be built. ReleaseHeadlessProgram takes it off the device and destroys it.
GpuProgram* UseHeadlessVertexColorProgram(GpuProgramCreateOutput& output, bool vertexColors = true);
void ReleaseHeadlessProgram(GpuProgram* program);
