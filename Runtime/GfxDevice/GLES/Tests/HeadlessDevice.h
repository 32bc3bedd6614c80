#pragma once

// One headless GL context of the given size with the device for its API level (ES 3.0, or 2.0
// when the driver is told so) and its framebuffer registered as the back buffer: the set-up of
// test suites that draw through the device.
bool StartHeadlessDevice(int width, int height);
void StopHeadlessDevice();
// The OpenGL ES level of the running headless context (0 when none runs).
int HeadlessDeviceAPILevel();
// The GL framebuffer name of the running headless context's back buffer (0 when none runs).
unsigned HeadlessDeviceBackBuffer();
