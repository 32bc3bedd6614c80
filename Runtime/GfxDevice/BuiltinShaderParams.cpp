/*
 * Maps the names of built-in shader parameters to fixed slot numbers and holds the values of those
 * slots. The first lookup copies five name arrays, plus some aliases, into sorted tables shared by
 * the process, which the Find functions then search. BuiltinShaderValues checks the kind and range
 * of a property ID before giving out a pointer to a value. The Bind functions use the same lookups
 * to record where a program keeps its per-object parameters.
 */
#include "GfxDevice/BuiltinShaderParams.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace
{
// A name's position is its slot, so the order must match BuiltinObjectMatrixIndex:
// "_glesNormalMatrix" is entry 14, kShaderObjMatNormalMatrix. Too many names fail to compile, but
// too few leave null pointers at the end, which AddNames cannot turn into strings.
const char* const kObjectMatrixNames[kBuiltinObjectMatrixCount] = {
    "glstate_matrix_mvp", "glstate_matrix_modelview0", "_Object2World", "_World2Object",
    "glstate_matrix_transpose_modelview0", "glstate_matrix_invtrans_modelview0",
    "glstate_matrix_texture0", "glstate_matrix_texture1", "glstate_matrix_texture2", "glstate_matrix_texture3",
    "glstate_matrix_texture4", "glstate_matrix_texture5", "glstate_matrix_texture6", "glstate_matrix_texture7",
    "_glesNormalMatrix", "orbel_MatrixPrevM"};

const char* const kObjectVectorNames[kBuiltinObjectVectorCount] = {"orbel_Scale"};

// Positions become part of property IDs and must agree with BuiltinVectorIndex, for example
// "_ProjectionParams" at 36. Entries of one light group must stay adjacent, because BuildTables
// computes alias slots as base plus light number.
const char* const kVectorNames[kBuiltinVectorCount] = {
    "orbel_LightColor0", "orbel_LightColor1", "orbel_LightColor2", "orbel_LightColor3",
    "orbel_LightColor4", "orbel_LightColor5", "orbel_LightColor6", "orbel_LightColor7",
    "orbel_LightPosition0", "orbel_LightPosition1", "orbel_LightPosition2", "orbel_LightPosition3",
    "orbel_LightPosition4", "orbel_LightPosition5", "orbel_LightPosition6", "orbel_LightPosition7",
    "orbel_SpotDirection0", "orbel_SpotDirection1", "orbel_SpotDirection2", "orbel_SpotDirection3",
    "orbel_SpotDirection4", "orbel_SpotDirection5", "orbel_SpotDirection6", "orbel_SpotDirection7",
    "orbel_LightAtten0", "orbel_LightAtten1", "orbel_LightAtten2", "orbel_LightAtten3",
    "orbel_LightAtten4", "orbel_LightAtten5", "orbel_LightAtten6", "orbel_LightAtten7",
    "glstate_lightmodel_ambient",
    "_WorldSpaceLightPos0", "_LightColor0", "_WorldSpaceCameraPos", "_ProjectionParams", "_ScreenParams",
    "_ZBufferParams", "_LightPositionRange", "orbel_Ambient", "orbel_LightmapFade",
    "_ShadowOffsets0", "_ShadowOffsets1", "_ShadowOffsets2", "_ShadowOffsets3",
    "_LightShadowData", "orbel_LightShadowBias", "_LightSplitsNear", "_LightSplitsFar",
    "orbel_ShadowSplitSpheres0", "orbel_ShadowSplitSpheres1", "orbel_ShadowSplitSpheres2", "orbel_ShadowSplitSpheres3",
    "orbel_ShadowSplitSqRadii", "orbel_ShadowFadeCenterAndType",
    "orbel_SHAr", "orbel_SHAg", "orbel_SHAb", "orbel_SHBr", "orbel_SHBg", "orbel_SHBb", "orbel_SHC",
    "_Time", "_SinTime", "_CosTime", "_PiTime", "orbel_DeltaTime",
    "orbel_4LightPosX0", "orbel_4LightPosY0", "orbel_4LightPosZ0", "orbel_4LightAtten0",
    "orbel_LightmapST", "orbel_FogStart", "orbel_FogEnd", "orbel_FogDensity", "orbel_FogColor",
    "orbel_ColorSpaceGrey", "orbel_NPOTScale",
    "orbel_CameraWorldClipPlanes0", "orbel_CameraWorldClipPlanes1", "orbel_CameraWorldClipPlanes2",
    "orbel_CameraWorldClipPlanes3", "orbel_CameraWorldClipPlanes4", "orbel_CameraWorldClipPlanes5",
    "white_TexelSize", "black_TexelSize", "red_TexelSize", "gray_TexelSize", "grey_TexelSize",
    "grayscaleRamp_TexelSize", "greyscaleRamp_TexelSize", "bump_TexelSize", "lightmap_TexelSize",
    "orbel_Lightmap_TexelSize", "orbel_LightmapInd_TexelSize", "orbel_LightmapThird_TexelSize",
    "_LightTextureB0_TexelSize", "_GUIClipTexture_TexelSize", "_DitherMaskLOD_TexelSize",
    "orbel_RandomRotation16_TexelSize",
    "_glesFFColor",
    "_glesTextureEnvColor0", "_glesTextureEnvColor1", "_glesTextureEnvColor2", "_glesTextureEnvColor3",
    "_glesTextureEnvColor4", "_glesTextureEnvColor5", "_glesTextureEnvColor6", "_glesTextureEnvColor7",
    "_glesFrontMaterial.emission", "_glesFrontMaterial.ambient", "_glesFrontMaterial.diffuse",
    "_glesFrontMaterial.specular", "_glesFrontMaterial.shininess",
    "_glesAlphaTestReference", "_glesFogColor", "_glesFogParams"};

// Entries 5 to 8 are the shadow matrices. BuildTables refers to them by the literal 5, so moving
// them means changing the aliases there too.
const char* const kMatrixNames[kBuiltinMatrixCount] = {
    "orbel_MatrixV", "glstate_matrix_projection", "orbel_MatrixVP", "_WorldToCamera", "_CameraToWorld",
    "_World2Shadow", "_World2Shadow1", "_World2Shadow2", "_World2Shadow3", "orbel_LightmapMatrix",
    "_Projector", "_ProjectorDistance", "_ProjectorClip", "_GUIClipTextureMatrix", "_LightMatrix0"};

// The two spellings of gray are separate slots, not aliases: "gray" is 3 and "grey" is 4, so a
// texture stored for one is not found through the other.
const char* const kTextureNames[kBuiltinTextureCount] = {
    "white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp", "bump", "lightmap",
    "orbel_Lightmap", "orbel_LightmapInd", "orbel_LightmapThird", "_DitherMaskLOD", "orbel_RandomRotation16"};

struct NameEntry
{
    std::string name;
    int index;
    bool operator<(const NameEntry& other) const { return name < other.name; }
};
typedef std::vector<NameEntry> NameTable;

enum { kObjectMatrixTable, kObjectVectorTable, kVectorTable, kMatrixTable, kTextureTable, kTableCount };

NameTable* g_Tables = nullptr;
std::mutex g_TablesMutex;

void AddNames(NameTable& table, const char* const* names, int count)
{
    for (int i = 0; i < count; ++i)
        table.push_back({names[i], i});
}

NameTable* BuildTables()
{
    NameTable* tables = new NameTable[kTableCount];
    AddNames(tables[kObjectMatrixTable], kObjectMatrixNames, kBuiltinObjectMatrixCount);
    AddNames(tables[kObjectVectorTable], kObjectVectorNames, kBuiltinObjectVectorCount);
    AddNames(tables[kVectorTable], kVectorNames, kBuiltinVectorCount);
    AddNames(tables[kMatrixTable], kMatrixNames, kBuiltinMatrixCount);
    AddNames(tables[kTextureTable], kTextureNames, kBuiltinTextureCount);

    // "glstate_light<j>_<suffix>" aliases of the first four lights' vectors.
    static const struct { const char* suffix; int base; } kLightAliases[] = {
        {"_diffuse", kShaderVecLightColor0}, {"_position", kShaderVecLightPosition0},
        {"_attenuation", kShaderVecLightAtten0}, {"_spotDirection", kShaderVecSpotDirection0}};
    // With j = 2, "glstate_light2_position" gets 8 + 2 = 10, the slot of "orbel_LightPosition2",
    // so both names lead to one value.
    for (int j = 0; j < 4; ++j)
        for (const auto& alias : kLightAliases)
            tables[kVectorTable].push_back({"glstate_light" + std::to_string(j) + alias.suffix, alias.base + j});

    // The unnumbered name and number 0 share slot 5; "orbel_World2Shadow2" gets 5 + 2 = 7, the
    // slot of "_World2Shadow2".
    tables[kMatrixTable].push_back({"orbel_World2Shadow", 5});
    tables[kMatrixTable].push_back({"orbel_World2Shadow0", 5});
    for (int j = 1; j <= 3; ++j)
        tables[kMatrixTable].push_back({"orbel_World2Shadow" + std::to_string(j), 5 + j});

    // Sorting has to follow the last push_back, since the binary search in FindInTable relies on
    // the order.
    for (int t = 0; t < kTableCount; ++t)
        std::sort(tables[t].begin(), tables[t].end());
    return tables;
}

// Builds all the tables on the first call, whichever one is asked for. The lock covers the build
// and the pointer read, not the caller's use of the reference: entries do not change once built,
// and the reference lasts until FreeBuiltinParamTables.
const NameTable& Table(int which)
{
    std::lock_guard<std::mutex> lock(g_TablesMutex);
    if (!g_Tables)
        g_Tables = BuildTables();
    return g_Tables[which];
}

bool FindInTable(int which, const char* name, int& outIndex)
{
    if (!name)
        return false;
    const NameTable& table = Table(which);
    auto it = std::lower_bound(table.begin(), table.end(), name,
                               [](const NameEntry& entry, const char* key) { return entry.name < key; });
    // lower_bound stops at the first name not less than the key, which may be another name: "blue"
    // in the texture table stops at "bump". Only equality makes it a hit.
    if (it == table.end() || it->name != name)
        return false;
    outIndex = it->index;
    return true;
}
}

BuiltinShaderValues::BuiltinShaderValues()
{
    std::memset(vectors, 0, sizeof(vectors));
    std::memset(matrices, 0, sizeof(matrices));
    std::memset(objectVector, 0, sizeof(objectVector));
    // Slots 8 to 15 start as (1, 0, 0, 0), so a light that was never set still has a non-zero
    // position vector.
    for (int i = 0; i < 8; ++i)
        vectors[kShaderVecLightPosition0 + i][0] = 1.0f;
}

// The kind has to be tested as well as the range, because the low bits of an ordinary ID also look
// like a slot: ordinary ID 36 and vector ID 0x40000024 both give BuiltinIndex 36, but only the
// second may reach vectors[36]. The pointer is into this object and lives as long as it does.
float* BuiltinShaderValues::FindVector(FastPropertyName name)
{
    return name.IsBuiltinVector() && name.BuiltinIndex() < kBuiltinVectorCount ? vectors[name.BuiltinIndex()] : nullptr;
}

float* BuiltinShaderValues::FindMatrix(FastPropertyName name)
{
    return name.IsBuiltinMatrix() && name.BuiltinIndex() < kBuiltinMatrixCount ? matrices[name.BuiltinIndex()] : nullptr;
}

TexEnv* BuiltinShaderValues::FindTexture(FastPropertyName name)
{
    return name.IsBuiltinTexture() && name.BuiltinIndex() < kBuiltinTextureCount ? &textures[name.BuiltinIndex()] : nullptr;
}

void BuildBuiltinParamTables()
{
    Table(kVectorTable);
}

void FreeBuiltinParamTables()
{
    // CleanupPropertyNames calls this while holding the registry mutex, so code holding
    // g_TablesMutex must not take that one. With no tables built, delete[] of null does nothing;
    // the reset to null makes the next lookup build them again.
    std::lock_guard<std::mutex> lock(g_TablesMutex);
    delete[] g_Tables;
    g_Tables = nullptr;
}

// Each kind numbers its slots from 0, so an index means nothing without the lookup it came from.
// ComputeID adds the kind bits for vectors, matrices and textures.
bool FindBuiltinObjectMatrix(const char* name, int& outIndex) { return FindInTable(kObjectMatrixTable, name, outIndex); }
bool FindBuiltinObjectVector(const char* name, int& outIndex) { return FindInTable(kObjectVectorTable, name, outIndex); }
bool FindBuiltinVector(const char* name, int& outIndex) { return FindInTable(kVectorTable, name, outIndex); }
bool FindBuiltinMatrix(const char* name, int& outIndex) { return FindInTable(kMatrixTable, name, outIndex); }
bool FindBuiltinTexture(const char* name, int& outIndex) { return FindInTable(kTextureTable, name, outIndex); }

const char* GetBuiltinObjectMatrixName(int index) { return kObjectMatrixNames[index]; }
const char* GetBuiltinVectorName(int index) { return kVectorNames[index]; }
const char* GetBuiltinMatrixName(int index) { return kMatrixNames[index]; }
const char* GetBuiltinTextureName(int index) { return kTextureNames[index]; }

bool BindBuiltinObjectMatrix(BuiltinShaderBindings& bindings, const char* name, int location, int rows, int columns, int block)
{
    int index = -1;
    if (!FindBuiltinObjectMatrix(name, index))
        return false;
    // The index comes from the table, so it is within the array. Binding the same name again
    // overwrites the earlier place.
    BuiltinMatrixBinding& binding = bindings.matrices[index];
    binding.location = location;
    binding.rows = static_cast<short>(rows);
    binding.columns = static_cast<short>(columns);
    binding.block = block;
    return true;
}

bool BindBuiltinObjectVector(BuiltinShaderBindings& bindings, const char* name, int location, int size, int block)
{
    int index = -1;
    if (!FindBuiltinObjectVector(name, index))
        return false;
    bindings.vector.location = location;
    bindings.vector.size = static_cast<short>(size);
    bindings.vector.block = block;
    return true;
}
