#pragma once

#include "TestSupport/DeviceRule.h"

#include <string>

class GLContext;
class GpuProgram;
struct GpuProgramCreateOutput;

// One headless GL context of the given size with the device for its API level (ES 3.0, or 2.0
// when the driver is told so) and its framebuffer registered as the back buffer: the set-up of
// test suites that draw through the device. An apiLevel of 2 or 3 asks for exactly that level,
// and a context at another one fails the start.
bool StartHeadlessDevice(int width, int height, int apiLevel = 0);
void StopHeadlessDevice();
// Whether the last start made both the context and its device (until the stop).
bool HeadlessDeviceRunning();
// Fails the running test, as the device rule says, when no headless device runs.
void RequireHeadlessDevice();
// Starts the headless device inside a test or its SetUp, failing the test by the device rule
// (and returning from the function) when it cannot be made.
#define ORBEL_START_HEADLESS_DEVICE(width, height) \
    ORBEL_REQUIRE_DEVICE(StartHeadlessDevice(width, height), "a headless OpenGL ES device")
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

// The fixture of a suite that draws through the headless device, over the suite's own fixture
// Base: one device of Width x Height for the whole suite, started before its first test and
// stopped after its last. A test of the suite fails (never skips) when the device could not be
// made: the check runs in the fixture's constructor, before Base's SetUp and the test body, since
// a failure in the suite's own set-up would mark every test skipped.
template <class Base, int Width, int Height = Width>
class HeadlessDeviceSuite : public Base
{
public:
    static void SetUpTestSuite() { StartHeadlessDevice(Width, Height); }
    static void TearDownTestSuite() { StopHeadlessDevice(); }

protected:
    HeadlessDeviceSuite() { RequireHeadlessDevice(); }
};
