#pragma once

// Triangle lists into one triangle strip and strips back into triangle lists. In a strip every
// window of three consecutive indices is a triangle, read with its first two indices swapped at
// odd positions; a window with a repeated index stands for no triangle.

#include <cstddef>
#include <cstdint>
#include <vector>

// One strip of the triangles (count / 3 of them), every triangle kept with its winding; false
// (and an empty strip) for no indices or an edge shared by three or more triangles.
bool Stripify(const uint32_t* indices, size_t count, std::vector<uint32_t>& outStrip);
bool Stripify(const uint16_t* indices, size_t count, std::vector<uint32_t>& outStrip);

// The number of windows that are triangles.
int CountTrianglesInStrip(const uint16_t* strip, int length);
int CountTrianglesInStrip(const uint32_t* strip, int length);
// Three indices per triangle of the strip; returns the number of indices written.
int ConvertStripToTriangleList(const uint16_t* strip, int length, uint16_t* outTriangles);
// Appends three indices per triangle of the strip.
void AppendStripAsTriangles(const uint16_t* strip, int length, std::vector<uint32_t>& inOutTriangles);
void AppendStripAsTriangles(const uint32_t* strip, int length, std::vector<uint32_t>& inOutTriangles);
