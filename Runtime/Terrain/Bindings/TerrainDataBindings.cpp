#include "Terrain/Bindings/TerrainDataBindings.h"

#include "Foundation/Logging/LogAssert.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"

#include <cmath>

namespace
{
ScriptingClassPtr FloatClass()
{
    return GetScriptingElementClass("mscorlib.dll", "System", "Single");
}

// The block lies inside a grid of the size.
bool InsideGrid(int x, int y, int width, int height, int gridWidth, int gridHeight)
{
    return x >= 0 && y >= 0 && width >= 0 && height >= 0 && int64_t(x) + width <= gridWidth && int64_t(y) + height <= gridHeight;
}

// Whether a managed float array holds at least `count` values, and its first one; raises
// (pending) NullReferenceException or ArgumentException and answers false otherwise.
bool FloatsOf(ScriptingObjectPtr array, int64_t count, const float*& values)
{
    ScriptingArrayPtr floats = reinterpret_cast<ScriptingArrayPtr>(array);
    values = nullptr;
    if (floats == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return false;
    }
    if (ScriptingArrayElementSize(floats) != int(sizeof(float)) || ScriptingArrayLength(floats) < count)
    {
        RaiseArgumentException("The array does not hold the block");
        return false;
    }
    if (count > 0)
        values = static_cast<const float*>(ScriptingArrayElementAddress(floats, 0, sizeof(float)));
    return true;
}

bool PrepareNew(Object& object, void*)
{
    static_cast<TerrainData&>(object).GetHeightmap().SetResolution(0);
    return true;
}

// False (ArgumentException pending) for a block outside the heightmap.
bool CheckHeightBlock(TerrainData& self, int xBase, int yBase, int width, int height)
{
    const Heightmap& heightmap = self.GetHeightmap();
    if (InsideGrid(xBase, yBase, width, height, heightmap.GetWidth(), heightmap.GetHeight()))
        return true;
    RaiseArgumentException("X or Y base out of bounds. Setting up to %lldx%lld while map size is %dx%d", (long long)xBase + width,
                           (long long)yBase + height, heightmap.GetWidth(), heightmap.GetHeight());
    return false;
}
} // namespace

void TerrainDataBindings_Create(ScriptingObjectPtr wrapper)
{
    CreateEngineObjectForWrapper(wrapper, &ProduceObjectOfClass<TerrainData>, &PrepareNew);
}

bool TerrainDataBindings_HasUser(TerrainData* self, GameObject* user)
{
    return user != nullptr && self->HasUser(user);
}

void TerrainDataBindings_AddUser(TerrainData* self, GameObject* user)
{
    if (user != nullptr)
        self->AddUser(user);
}

void TerrainDataBindings_RemoveUser(TerrainData* self, GameObject* user)
{
    if (user != nullptr)
        self->RemoveUser(user);
}

void TerrainDataBindings_SetSize(TerrainData* self, const Vector3f& size)
{
    for (float v : {size.x, size.y, size.z})
        if (!std::isfinite(v) || v < 0.0f)
        {
            RaiseArgumentException("Terrain size must be finite and not negative");
            return;
        }
    self->GetHeightmap().SetSize(size);
}

float TerrainDataBindings_GetHeight(TerrainData* self, int x, int y)
{
    return self->GetHeightmap().GetHeight(x, y);
}

float TerrainDataBindings_GetInterpolatedHeight(TerrainData* self, float x, float y)
{
    return self->GetHeightmap().GetInterpolatedHeight(x, y);
}

ScriptingObjectPtr TerrainDataBindings_GetHeights(TerrainData* self, int xBase, int yBase, int width, int height)
{
    const Heightmap& heightmap = self->GetHeightmap();
    if (!InsideGrid(xBase, yBase, width, height, heightmap.GetWidth(), heightmap.GetHeight()))
    {
        RaiseArgumentException("Trying to access out-of-bounds terrain height information.");
        return nullptr;
    }
    ScriptingArrayPtr array = ScriptingArrayNew2D(height, width, FloatClass());
    if (width > 0 && height > 0)
        heightmap.GetHeights(xBase, yBase, width, height, static_cast<float*>(ScriptingArrayElementAddress(array, 0, sizeof(float))));
    return reinterpret_cast<ScriptingObjectPtr>(array);
}

void TerrainDataBindings_SetHeights(TerrainData* self, int xBase, int yBase, int width, int height, ScriptingObjectPtr heights)
{
    const float* values = nullptr;
    if (!CheckHeightBlock(*self, xBase, yBase, width, height) || !FloatsOf(heights, int64_t(width) * height, values))
        return;
    self->GetHeightmap().SetHeights(xBase, yBase, width, height, values, false);
    self->GetTreeDatabase().RecalculateTreePositions();
}

void TerrainDataBindings_SetHeightsDelayLOD(TerrainData* self, int xBase, int yBase, int width, int height, ScriptingObjectPtr heights)
{
    const float* values = nullptr;
    if (!CheckHeightBlock(*self, xBase, yBase, width, height) || !FloatsOf(heights, int64_t(width) * height, values))
        return;
    self->GetHeightmap().SetHeights(xBase, yBase, width, height, values, true);
}

float TerrainDataBindings_GetSteepness(TerrainData* self, float x, float y)
{
    return self->GetHeightmap().GetSteepness(x, y);
}

Vector3f TerrainDataBindings_GetInterpolatedNormal(TerrainData* self, float x, float y)
{
    return self->GetHeightmap().GetInterpolatedNormal(x, y);
}

int TerrainDataBindings_GetAdjustedSize(int size)
{
    return Heightmap::GetAdjustedSize(size);
}

std::vector<TreeInstance> TerrainDataBindings_GetTreeInstances(TerrainData* self)
{
    return self->GetTreeDatabase().GetInstances();
}

void TerrainDataBindings_RecalculateTreePositions(TerrainData* self)
{
    self->GetTreeDatabase().RecalculateTreePositions();
}

void TerrainDataBindings_RemoveTreePrototype(TerrainData* self, int index)
{
    self->GetTreeDatabase().RemoveTreePrototype(index);
}

void TerrainDataBindings_RemoveDetailPrototype(TerrainData*, int)
{
    ErrorString("only implemented in editor");
}

ScriptingObjectPtr TerrainDataBindings_GetAlphamaps(TerrainData* self, int x, int y, int width, int height)
{
    const SplatDatabase& splats = self->GetSplatDatabase();
    const int resolution = splats.GetAlphamapResolution();
    if (!InsideGrid(x, y, width, height, resolution, resolution))
    {
        RaiseArgumentException("Invalid argument for GetAlphaMaps");
        return nullptr;
    }
    const int layers = int(splats.GetSplatPrototypes().size());
    ScriptingArrayPtr array = ScriptingArrayNew3D(height, width, layers, FloatClass());
    if (width > 0 && height > 0 && layers > 0)
        splats.GetAlphamaps(x, y, width, height, static_cast<float*>(ScriptingArrayElementAddress(array, 0, sizeof(float))));
    return reinterpret_cast<ScriptingObjectPtr>(array);
}

void TerrainDataBindings_SetAlphamaps(TerrainData* self, int x, int y, int width, int height, ScriptingObjectPtr map)
{
    SplatDatabase& splats = self->GetSplatDatabase();
    const int layers = int(splats.GetSplatPrototypes().size());
    const int resolution = splats.GetAlphamapResolution();
    if (!InsideGrid(x, y, width, height, resolution, resolution))
    {
        RaiseArgumentException("X or Y base out of bounds. Setting up to %lldx%lld while map size is %dx%d", (long long)x + width,
                               (long long)y + height, resolution, resolution);
        return;
    }
    const float* values = nullptr;
    if (!FloatsOf(map, int64_t(width) * height * layers, values))
        return;
    splats.SetAlphamaps(x, y, width, height, values);
}

void TerrainDataBindings_RecalculateBasemapIfDirty(TerrainData* self)
{
    self->GetSplatDatabase().RecalculateBasemapIfDirty();
}

void TerrainDataBindings_SetBasemapDirty(TerrainData* self, bool dirty)
{
    self->GetSplatDatabase().SetBasemapDirty(dirty);
}

Texture2D* TerrainDataBindings_GetAlphamapTexture(TerrainData* self, int index)
{
    const int count = int(self->GetSplatDatabase().GetAlphaTextures().size());
    if (index < 0 || index >= count)
    {
        RaiseArgumentException("Invalid alpha map index %d: the terrain has %d alpha maps", index, count);
        return nullptr;
    }
    return self->GetSplatDatabase().GetAlphamapTexture(index);
}

bool TerrainDataBindings_HasTreeInstances(TerrainData* self)
{
    return !self->GetTreeDatabase().GetInstances().empty();
}

void TerrainDataBindings_AddTree(TerrainData* self, TreeInstance* tree)
{
    self->GetTreeDatabase().AddTree(*tree);
}

int TerrainDataBindings_RemoveTrees(TerrainData* self, Vector2f* position, float radius, int prototypeIndex)
{
    if (self == nullptr)
    {
        RaiseNullReferenceExceptionEmpty();
        return 0;
    }
    return self->GetTreeDatabase().RemoveTrees(*position, radius, prototypeIndex);
}
