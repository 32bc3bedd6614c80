#pragma once

#include <string>

class Image;

// Screenshots: a request is recorded (the file's full path and a super size) and taken on the
// main thread in the present step of the next frame, after the frame was rendered and before it
// is shown; a writer thread turns the picture into an RGB PNG so that the frame loop does not
// wait for the file. With a super size n of 2 or more the frame is rendered n x n times more with
// every camera shifted by a fraction of a pixel, and the renders interleave into one picture n
// times wider and higher. Main thread, except the writer's own work.

enum { kMaxScreenshotSuperSize = 16 };

// Records the request (a pending one is replaced); the super size is clamped to 0..16.
void RequestScreenshot(const std::string& path, int superSize);
bool IsScreenshotRequested();
int GetScreenshotSuperSize();

// Takes the pending screenshot from the frame bound as the render target and starts the writer
// on it; "Failed to capture screen shot" when the frame cannot be read back. The request is
// dropped either way.
void CaptureRequestedScreenshot();

// The render manager's window rectangle of the bound frame read back as a new RGBA32 image,
// bottom row first: as it is for a super size below 2, else rendered again super x super times
// into a picture that many times larger. Null when a read-back fails.
Image* CaptureScreenImage(int superSize);

// Waits for a screenshot still being written, then writes the picture (taken over and freed by
// the writer) to the path on the writer thread: "Failed to store screen shot" when encoding or
// writing fails.
void StartScreenshotWriter(const std::string& path, Image* picture);
// Waits for the writer, so that a screenshot being written is complete; false when the last
// picture handed to it could not be stored.
bool FinishScreenshotWriter();

// Scripts' requests (paths already inside the documents folder) reach RequestScreenshot through
// the screenshot queue slot while it is installed (by the render manager's life).
void InstallScreenshotQueue();
void UninstallScreenshotQueue();
