#pragma once

#include "GfxDevice/TexEnv.h"

// Built-in shader parameters: values the engine maintains itself (transforms, lights, fog,
// time, shadows, built-in textures), looked up by name and kept in the device.

enum
{
    kBuiltinObjectMatrixCount = 16,
    kBuiltinObjectVectorCount = 1,
    kBuiltinVectorCount = 118,
    kBuiltinMatrixCount = 15,
    kBuiltinTextureCount = 14,
};

// Indices used by the device itself.
enum BuiltinVectorIndex
{
    kShaderVecLightColor0 = 0,
    kShaderVecLightPosition0 = 8,
    kShaderVecSpotDirection0 = 16,
    kShaderVecLightAtten0 = 24,
    kShaderVecLightModelAmbient = 32,
    kShaderVecProjectionParams = 36,
    kShaderVecFFColor = 101,
    kShaderVecFFTextureEnvColor0 = 102,
    kShaderVecFFMatEmission = 110,
    kShaderVecFFMatAmbient = 111,
    kShaderVecFFMatDiffuse = 112,
    kShaderVecFFMatSpecular = 113,
    kShaderVecFFMatShininess = 114,
    kShaderVecFFAlphaTestRef = 115,
    kShaderVecFFFogColor = 116,
    kShaderVecFFFogParams = 117,
};

// The per-object matrices, in the order of a program's built-in binding table.
enum BuiltinObjectMatrixIndex
{
    kShaderObjMatMVP = 0,
    kShaderObjMatMV = 1,
    kShaderObjMatObject2World = 2,
    kShaderObjMatWorld2Object = 3,
    kShaderObjMatTransposeMV = 4,
    kShaderObjMatInvTransposeMV = 5,
    kShaderObjMatTexture0 = 6,
    kShaderObjMatNormalMatrix = 14,
    // The object's world matrix of the previous frame, for velocities of its own motion.
    kShaderObjMatPrevObject2World = 15,
};

enum BuiltinMatrixIndex
{
    kShaderMatView = 0,
    kShaderMatProj = 1,
    kShaderMatViewProj = 2,
};

// Type bits of shader property-name IDs over a built-in index.
enum
{
    kBuiltinVectorNameBit = 0x40000000,
    kBuiltinMatrixNameBit = 0x80000000u,
    kBuiltinTextureNameBits = 0xC0000000u,
};

struct BuiltinShaderValues
{
    BuiltinShaderValues();

    float vectors[kBuiltinVectorCount][4];
    float matrices[kBuiltinMatrixCount][16];
    TexEnv textures[kBuiltinTextureCount];
    float objectVector[4];

    float* GetVector(int index) { return vectors[index]; }
    float* GetMatrix(int index) { return matrices[index]; }

    // The value of a built-in property ID; null for another kind or an index past its table
    // (IDs can arrive from scripts as plain integers).
    float* FindVector(FastPropertyName name);
    float* FindMatrix(FastPropertyName name);
    TexEnv* FindTexture(FastPropertyName name);
};

// One place in a program for a per-object matrix or the per-object vector (-1 when unused).
struct BuiltinMatrixBinding
{
    int location = -1;
    short rows = 0;
    short columns = 0;
    int block = -1;
};

struct BuiltinVectorBinding
{
    int location = -1;
    short size = 0;
    int block = -1;
};

struct BuiltinShaderBindings
{
    BuiltinMatrixBinding matrices[kBuiltinObjectMatrixCount];
    BuiltinVectorBinding vector;
};

void BuildBuiltinParamTables();
void FreeBuiltinParamTables();

// Exact, case-sensitive lookups of a whole name; the index is written only when found.
bool FindBuiltinObjectMatrix(const char* name, int& outIndex);
bool FindBuiltinObjectVector(const char* name, int& outIndex);
bool FindBuiltinVector(const char* name, int& outIndex);
bool FindBuiltinMatrix(const char* name, int& outIndex);
bool FindBuiltinTexture(const char* name, int& outIndex);

// No range check: callers pass valid indices.
const char* GetBuiltinObjectMatrixName(int index);
const char* GetBuiltinVectorName(int index);
const char* GetBuiltinMatrixName(int index);
const char* GetBuiltinTextureName(int index);

// Stores the place of a per-object matrix (or of the per-object vector) in a program's
// bindings; false, changing nothing, when the name is not one.
bool BindBuiltinObjectMatrix(BuiltinShaderBindings& bindings, const char* name, int location, int rows, int columns, int block);
bool BindBuiltinObjectVector(BuiltinShaderBindings& bindings, const char* name, int location, int size, int block);
