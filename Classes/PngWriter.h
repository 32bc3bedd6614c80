#pragma once

#include <cstdint>
#include <string>

// Writes RGBA pixels (rows bottom first, as GL reads them) to a PNG file; false (after
// logging why) when the file cannot be written.
bool WriteRGBAToPNG(const std::string& path, const uint8_t* rgba, unsigned width, unsigned height);
