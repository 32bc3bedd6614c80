#pragma once
// JPEG mode: every frame a JPEG file (EXIF orientation 3) in a dated folder of the base folder's
// "JPEGVideo/", named by the local time of its push to the microsecond.
#include "ScreenRecorder/ScreenRecorderCore.h"

#include <ctime>
#include <string>
#include <vector>

// "<dd_mm_YYYY_HH-MM-SS>.<milliseconds>.<rest of the microseconds>", each part of three digits.
std::string JPEGFrameName(const std::tm& local, int microseconds);
// The frame as JPEG at the quality (clamped to [0, 1]); false when the encoder failed.
bool EncodeJPEGFrame(const PixelBuffer& buffer, float quality, std::vector<unsigned char>& out);
