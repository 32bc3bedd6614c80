#pragma once

// Per-object services the render paths share: the world matrix on the device, the lightmap
// keywords and textures of one object, the soft-vegetation pass filter, the checked pass call
// scripts make, and the warm-up that compiles every shader variant ahead of its first draw.

struct Matrix4x4f;
struct Vector4f;
class BaseRenderer;
class LightmapSettings;
class Material;

// The world matrix, then the winding and scale handling of the transform type.
void SetWorldMatrixAndTransformType(const Matrix4x4f& matrix, int transformType);
// The same for one renderer's draw, with its previous frame's world matrix for the passes that
// read it (orbel_MatrixPrevM).
void SetRendererWorldMatrices(const BaseRenderer& renderer, const Matrix4x4f& matrix, int transformType);

// The current quality level's soft-vegetation flag (false without quality settings).
bool GetSoftVegetation();

// A pass requires nothing, or only soft vegetation while the quality level has it.
bool IsPassEnabledForQuality(int passIndex, Material& material);

// With a lightmap of the index: the lightmap keywords on, its three textures bound (black for
// a missing second or third), its scale and offset and, asked for, its matrix set; true. Else
// the keywords off and false.
bool SetupObjectLightmaps(const LightmapSettings* settings, int lightmapIndex, const Vector4f& tilingOffset, bool setMatrix);

// The script's pass call: an index outside the pass count is an error; a pass the quality
// level leaves out answers false; otherwise the pass is applied and the answer is whether it
// gave a channel binding.
bool SetMaterialPassFromScript(Material& material, int passIndex);

// Applies every variant of every pass of every loaded shader once, drawing a degenerate
// triangle each, and prints what it did. Nothing without a streaming buffer.
void WarmupAllShaders();
