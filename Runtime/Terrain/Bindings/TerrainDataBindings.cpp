/*
 * Lets scripts read and edit terrain data: heights, detail layers, alphamaps, trees and the
 * prototype lists. Block calls first test the block against the grid, then the managed array's
 * size, and only then hand raw element memory to the heightmap, detail or splat database.
 * Prototype lists are converted record by record through layouts that find the script fields'
 * offsets on first use and keep them for later calls. Failed checks leave a script exception
 * pending and return early, before the terrain data is changed.
 */
#include "Terrain/Bindings/TerrainDataBindings.h"

#include "Foundation/Logging/LogAssert.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"

#include <cmath>

namespace
{
ScriptingClassPtr FloatClass()
{
    // System.Single is the 4-byte managed float, so element memory of arrays made with this class
    // can be filled directly through a float pointer.
    return GetScriptingElementClass("mscorlib.dll", "System", "Single");
}

// The block lies inside a grid of the size.
bool InsideGrid(int x, int y, int width, int height, int gridWidth, int gridHeight)
{
    // The sums are made in 64 bits because script can pass any int: x = 2147483647 with width 1
    // gives 2147483648, which is correctly over the limit, where a 32-bit sum would overflow. An
    // empty block may sit on the far edge: x = 513 with width 0 fits a grid 513 wide.
    return x >= 0 && y >= 0 && width >= 0 && height >= 0 && int64_t(x) + width <= gridWidth && int64_t(y) + height <= gridHeight;
}

// Whether a managed float array holds at least `count` values, and its first one; raises
// (pending) NullReferenceException or ArgumentException and answers false otherwise.
bool FloatsOf(ScriptingObjectPtr array, int64_t count, const float*& values)
{
    ScriptingArrayPtr floats = reinterpret_cast<ScriptingArrayPtr>(array);
    // Cleared before any check so the caller never sees a stale pointer after a failure.
    values = nullptr;
    if (floats == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return false;
    }
    // The array may be longer than the block; only a shorter one is refused. The element size is
    // compared first because the memory is later read in steps of one float.
    if (ScriptingArrayElementSize(floats) != int(sizeof(float)) || ScriptingArrayLength(floats) < count)
    {
        RaiseArgumentException("The array does not hold the block");
        return false;
    }
    // An empty block may come with an empty array, which has no element 0 to take the address of.
    // The result is then true with values still null, so callers must not read through it when the
    // count is 0.
    if (count > 0)
        values = static_cast<const float*>(ScriptingArrayElementAddress(floats, 0, sizeof(float)));
    return true;
}

ScriptingClassPtr IntClass()
{
    return GetScriptingElementClass("mscorlib.dll", "System", "Int32");
}

// A script record class of the engine assembly and the offsets of its fields from the object's
// start, looked up once the assembly is loaded (false while the class or a field is missing).
template <size_t N> struct TerrainRecordLayout
{
    // The position of a name in fieldNames is the index the converters pass to Field, so the order
    // of names and the indices in the converters must change together.
    const char* className;
    const char* fieldNames[N];
    // Also serves as the resolved mark: it is non-null only when every offset below has been
    // found.
    ScriptingClassPtr klass = nullptr;
    int offsets[N] = {};

    bool Resolve()
    {
        if (klass != nullptr)
            return true;
        ScriptingClassPtr found = GetScriptingElementClass("OrbelEngine.dll", "OrbelEngine", className);
        if (found == nullptr)
            return false;
        // A negative offset means the field was not found. Offsets found so far stay written, but
        // klass is still null, so the next call starts the lookup again from the first field.
        for (size_t i = 0; i < N; ++i)
            if ((offsets[i] = ScriptingClassGetFieldOffset(found, fieldNames[i])) < 0)
                return false;
        // Set last on purpose. Setting it before the loop would let a failed lookup pass as
        // resolved on the next call, and the converters would then use wrong offsets.
        klass = found;
        return true;
    }
    // Valid only after Resolve has succeeded, since until then the offsets may still be 0 and
    // point at the object's own start. T must match the script field's type, because the bytes are
    // reinterpreted without a check.
    template <class T> T& Field(ScriptingObjectPtr object, size_t i) const
    {
        return *reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offsets[i]);
    }
    // An object field as the engine object's persistent pointer (0 for none or another class).
    template <class T> PPtr<T> Reference(ScriptingObjectPtr object, size_t i) const
    {
        return PPtr<T>(ScriptingObjectToNative<T>(Field<ScriptingObjectPtr>(object, i)));
    }
    template <class T> void StoreReference(ScriptingObjectPtr object, size_t i, const PPtr<T>& value) const
    {
        // References are stored through the scripting API, which gets both the holding object and
        // the slot, and not by plain assignment as the number, vector and colour fields are.
        ScriptingObjectStoreReference(object, &Field<ScriptingObjectPtr>(object, i), ObjectToScriptingObject(value.Resolve()));
    }
};

// The layouts are shared by all calls and not const, because Resolve fills them on first use.
TerrainRecordLayout<4> gSplatRecord{"SplatPrototype", {"m_Texture", "m_NormalMap", "m_TileSize", "m_TileOffset"}};
TerrainRecordLayout<2> gTreeRecord{"TreePrototype", {"m_Prefab", "m_BendFactor"}};
TerrainRecordLayout<12> gDetailRecord{"DetailPrototype",
                               {"m_Prototype", "m_PrototypeTexture", "m_HealthyColor", "m_DryColor", "m_MinWidth", "m_MaxWidth", "m_MinHeight",
                                "m_MaxHeight", "m_NoiseSpread", "m_BendFactor", "m_RenderMode", "m_UsePrototypeMesh"}};

// Runs only by way of RecordsToScript, which resolves the layout first; the converter itself
// relies on that and does not check.
void SplatToScript(const SplatPrototype& record, ScriptingObjectPtr element)
{
    gSplatRecord.StoreReference(element, 0, record.texture);
    gSplatRecord.StoreReference(element, 1, record.normalMap);
    gSplatRecord.Field<Vector2f>(element, 2) = record.tileSize;
    gSplatRecord.Field<Vector2f>(element, 3) = record.tileOffset;
}

// Must use the same indices and types as SplatToScript, or a list read by script and written back
// would not come back the same.
void SplatFromScript(ScriptingObjectPtr element, SplatPrototype& record)
{
    record.texture = gSplatRecord.Reference<Texture2D>(element, 0);
    record.normalMap = gSplatRecord.Reference<Texture2D>(element, 1);
    record.tileSize = gSplatRecord.Field<Vector2f>(element, 2);
    record.tileOffset = gSplatRecord.Field<Vector2f>(element, 3);
}

void TreeToScript(const TreePrototype& record, ScriptingObjectPtr element)
{
    gTreeRecord.StoreReference(element, 0, record.prefab);
    gTreeRecord.Field<float>(element, 1) = record.bendFactor;
}

void TreeFromScript(ScriptingObjectPtr element, TreePrototype& record)
{
    record.prefab = gTreeRecord.Reference<GameObject>(element, 0);
    record.bendFactor = gTreeRecord.Field<float>(element, 1);
}

void DetailToScript(const DetailPrototype& record, ScriptingObjectPtr element)
{
    gDetailRecord.StoreReference(element, 0, record.prototype);
    gDetailRecord.StoreReference(element, 1, record.prototypeTexture);
    gDetailRecord.Field<ColorRGBAf>(element, 2) = record.healthyColor;
    gDetailRecord.Field<ColorRGBAf>(element, 3) = record.dryColor;
    // The six floats lie at consecutive indices, so slot i belongs to field 4 + i: minWidth goes
    // to 4 and bendFactor, the last, to 9. The order here has to follow the names in
    // gDetailRecord.
    const float sizes[] = {record.minWidth, record.maxWidth, record.minHeight, record.maxHeight, record.noiseSpread, record.bendFactor};
    for (size_t i = 0; i < 6; ++i)
        gDetailRecord.Field<float>(element, 4 + i) = sizes[i];
    gDetailRecord.Field<int32_t>(element, 10) = record.renderMode;
    gDetailRecord.Field<int32_t>(element, 11) = record.usePrototypeMesh;
}

// The lightmap factor has no script field: the record keeps its own.
void DetailFromScript(ScriptingObjectPtr element, DetailPrototype& record)
{
    record.prototype = gDetailRecord.Reference<GameObject>(element, 0);
    record.prototypeTexture = gDetailRecord.Reference<Texture2D>(element, 1);
    record.healthyColor = gDetailRecord.Field<ColorRGBAf>(element, 2);
    record.dryColor = gDetailRecord.Field<ColorRGBAf>(element, 3);
    // The same order as the array in DetailToScript, but holding addresses so the loop can write
    // into the record.
    float* sizes[] = {&record.minWidth, &record.maxWidth, &record.minHeight, &record.maxHeight, &record.noiseSpread, &record.bendFactor};
    for (size_t i = 0; i < 6; ++i)
        *sizes[i] = gDetailRecord.Field<float>(element, 4 + i);
    record.renderMode = gDetailRecord.Field<int32_t>(element, 10);
    record.usePrototypeMesh = gDetailRecord.Field<int32_t>(element, 11);
}

template <class Record, size_t N>
ScriptingArrayPtr RecordsToScript(TerrainRecordLayout<N>& layout, const std::vector<Record>& records, void (*convert)(const Record&, ScriptingObjectPtr))
{
    // Answers null without raising when the class or a field cannot be found, even for an empty
    // list. RecordsFromScript raises in that case.
    if (!layout.Resolve())
        return nullptr;
    // The shared routine sees the records as raw memory and steps by sizeof(Record). The cast
    // hides the record type from it, so the size, the data and convert must all belong to one
    // Record, which the template parameters enforce.
    return RecordsToScriptingClassArray(records.data(), int(records.size()), sizeof(Record), layout.klass,
                                        reinterpret_cast<RecordToScriptingObject>(convert));
}

// The records of a script array, converted over `records` (whose existing entries give what
// the script records do not hold); false (NullReferenceException pending) at a null element.
template <class Record, size_t N>
bool RecordsFromScript(TerrainRecordLayout<N>& layout, ScriptingArrayPtr array, std::vector<Record>& records, void (*convert)(ScriptingObjectPtr, Record&))
{
    // Existing entries are kept by index. If records holds 3 entries and script passes 5, the
    // first 3 are converted over and 2 new value-initialised ones are added; if script passes 2,
    // the third is dropped.
    records.resize(size_t(ScriptingArrayLength(array)));
    // Clearing a list needs no field offsets, so an empty array succeeds even when the script
    // class cannot be resolved.
    if (records.empty())
        return true;
    if (!layout.Resolve())
    {
        RaiseArgumentException("The script records of %s cannot be read", layout.className);
        return false;
    }
    return ScriptingClassArrayToRecords(array, records.data(), sizeof(Record), reinterpret_cast<ScriptingObjectToRecord>(convert));
}

// False (ArgumentException pending) for a block outside the detail samples.
bool CheckDetailBlock(TerrainData& self, int xBase, int yBase, int width, int height)
{
    const DetailDatabase& details = self.GetDetailDatabase();
    // The detail grid is square and counted in samples, not patches: 64 patches of 16 samples give
    // 1024 samples per side, so a block with xBase 1000 and width 24 just fits.
    const int resolution = details.GetPatchCount() * details.GetPatchSamples();
    if (InsideGrid(xBase, yBase, width, height, resolution, resolution))
        return true;
    RaiseArgumentException("Trying to access out-of-bounds terrain detail information.");
    return false;
}

// As the block check, and false for a layer that is no detail prototype's index.
bool CheckDetailBlock(TerrainData& self, int xBase, int yBase, int width, int height, int layer)
{
    // The block is tested first, so its exception is the one raised when both the block and the
    // layer are wrong.
    if (!CheckDetailBlock(self, xBase, yBase, width, height))
        return false;
    const DetailDatabase& details = self.GetDetailDatabase();
    // Valid layers run from 0 to the prototype count minus one: with 3 prototypes, layer 2 passes
    // and layer 3 raises.
    if (layer < 0 || layer >= int(details.GetDetailPrototypes().size()))
    {
        RaiseArgumentException("Detail layer %d out of bounds: the terrain has %d detail prototypes", layer,
                               int(details.GetDetailPrototypes().size()));
        return false;
    }
    return true;
}

bool PrepareNew(Object& object, void*)
{
    // A newly created object starts with its heightmap set to resolution 0.
    static_cast<TerrainData&>(object).GetHeightmap().SetResolution(0);
    return true;
}

// False (ArgumentException pending) for a block outside the heightmap.
bool CheckHeightBlock(TerrainData& self, int xBase, int yBase, int width, int height)
{
    const Heightmap& heightmap = self.GetHeightmap();
    if (InsideGrid(xBase, yBase, width, height, heightmap.GetWidth(), heightmap.GetHeight()))
        return true;
    // The message shows the block's far corner, not its base: xBase 500 with width 20 reports 520.
    // The cast applies to the base before the addition, so the sum is made in 64 bits and matches
    // the %lld format.
    RaiseArgumentException("X or Y base out of bounds. Setting up to %lldx%lld while map size is %dx%d", (long long)xBase + width,
                           (long long)yBase + height, heightmap.GetWidth(), heightmap.GetHeight());
    return false;
}
} // namespace

void TerrainDataBindings_Create(ScriptingObjectPtr wrapper)
{
    // PrepareNew is passed along with the producer so that the new object is set up as part of its
    // creation.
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
    // The finiteness test is needed beside the sign test because NaN < 0 is false and would get
    // through. Zero is accepted, and all three components are checked before the size is set.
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
    // Height is the first dimension, so script indexes the result as [y, x]. Managed arrays are
    // stored row by row: with width 3, element [1, 1] is at position 1 * 3 + 1 = 4.
    ScriptingArrayPtr array = ScriptingArrayNew2D(height, width, FloatClass());
    // An empty block still gives script a real array with a zero dimension, but it has no first
    // element whose address could be taken.
    if (width > 0 && height > 0)
        heightmap.GetHeights(xBase, yBase, width, height, static_cast<float*>(ScriptingArrayElementAddress(array, 0, sizeof(float))));
    return reinterpret_cast<ScriptingObjectPtr>(array);
}

void TerrainDataBindings_SetHeights(TerrainData* self, int xBase, int yBase, int width, int height, ScriptingObjectPtr heights)
{
    const float* values = nullptr;
    // The block check runs first, so width and height are known not to be negative when they are
    // multiplied. The product is made in 64 bits, and if either check fails the heights stay as
    // they were.
    if (!CheckHeightBlock(*self, xBase, yBase, width, height) || !FloatsOf(heights, int64_t(width) * height, values))
        return;
    self->GetHeightmap().SetHeights(xBase, yBase, width, height, values, false);
    // Comes after the heights are written so that the recalculation works from the new surface.
    self->GetTreeDatabase().RecalculateTreePositions();
}

void TerrainDataBindings_SetHeightsDelayLOD(TerrainData* self, int xBase, int yBase, int width, int height, ScriptingObjectPtr heights)
{
    const float* values = nullptr;
    if (!CheckHeightBlock(*self, xBase, yBase, width, height) || !FloatsOf(heights, int64_t(width) * height, values))
        return;
    // Passes true where TerrainDataBindings_SetHeights passes false, and leaves tree positions
    // alone; TerrainDataBindings_RecalculateTreePositions is the separate call for those.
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

void TerrainDataBindings_SetDetailResolution(TerrainData* self, int detailResolution, int resolutionPerPatch)
{
    // The patch size is tested before the division, which keeps a 0 from reaching it. The quotient
    // is a whole number: 8192 / 8 = 1024 passes, 8199 / 8 also gives 1024 and passes, and 8200 / 8
    // = 1025 is refused.
    if (detailResolution < 0 || resolutionPerPatch < 1 || detailResolution / resolutionPerPatch > 1024)
    {
        RaiseArgumentException("Invalid detail resolution %d with %d per patch", detailResolution, resolutionPerPatch);
        return;
    }
    self->GetDetailDatabase().SetDetailResolution(detailResolution, resolutionPerPatch);
}

void TerrainDataBindings_ResetDirtyDetails(TerrainData* self)
{
    self->GetDetailDatabase().ResetDirtyDetails();
}

void TerrainDataBindings_RefreshPrototypes(TerrainData* self)
{
    self->GetDetailDatabase().RefreshPrototypes();
    self->GetTreeDatabase().RefreshPrototypes();
}

ScriptingArrayPtr TerrainDataBindings_GetDetailPrototypes(TerrainData* self)
{
    return RecordsToScript(gDetailRecord, self->GetDetailDatabase().GetDetailPrototypes(), &DetailToScript);
}

void TerrainDataBindings_SetDetailPrototypes(TerrainData* self, ScriptingArrayPtr prototypes)
{
    // Starts from the current prototypes, not an empty list, so that the lightmap factor, which
    // script cannot supply, survives. It is matched by index: entry i keeps the factor that was at
    // i before.
    std::vector<DetailPrototype> records = self->GetDetailDatabase().GetDetailPrototypes();
    if (!RecordsFromScript(gDetailRecord, prototypes, records, &DetailFromScript))
        return;
    // Reached only when every element was converted, so a null element in the script array leaves
    // the database with its old prototypes.
    self->GetDetailDatabase().SetDetailPrototypes(records);
}

ScriptingArrayPtr TerrainDataBindings_GetTreePrototypes(TerrainData* self)
{
    return RecordsToScript(gTreeRecord, self->GetTreeDatabase().GetTreePrototypes(), &TreeToScript);
}

void TerrainDataBindings_SetTreePrototypes(TerrainData* self, ScriptingArrayPtr prototypes)
{
    // Starts empty, unlike the detail version, so nothing of the old prototypes carries over into
    // the new list.
    std::vector<TreePrototype> records;
    if (RecordsFromScript(gTreeRecord, prototypes, records, &TreeFromScript))
        self->GetTreeDatabase().SetTreePrototypes(records);
}

ScriptingArrayPtr TerrainDataBindings_GetSplatPrototypes(TerrainData* self)
{
    return RecordsToScript(gSplatRecord, self->GetSplatDatabase().GetSplatPrototypes(), &SplatToScript);
}

void TerrainDataBindings_SetSplatPrototypes(TerrainData* self, ScriptingArrayPtr prototypes)
{
    // Also built from an empty list, and handed to the splat database only after the whole array
    // has been converted.
    std::vector<SplatPrototype> records;
    if (RecordsFromScript(gSplatRecord, prototypes, records, &SplatFromScript))
        self->GetSplatDatabase().SetSplatPrototypes(records);
}

std::vector<int> TerrainDataBindings_GetSupportedLayers(TerrainData* self, int xBase, int yBase, int totalWidth, int totalHeight)
{
    std::vector<int> layers;
    if (!CheckDetailBlock(*self, xBase, yBase, totalWidth, totalHeight))
        return layers;
    const DetailDatabase& details = self->GetDetailDatabase();
    // Two passes: the call with a null buffer only returns the number of layers, which sizes the
    // vector, and the second call fills it. Both must get the same block or the count would not
    // fit the result.
    layers.resize(size_t(details.GetSupportedLayers(xBase, yBase, totalWidth, totalHeight, nullptr)));
    details.GetSupportedLayers(xBase, yBase, totalWidth, totalHeight, layers.data());
    return layers;
}

ScriptingObjectPtr TerrainDataBindings_GetDetailLayer(TerrainData* self, int xBase, int yBase, int width, int height, int layer)
{
    if (!CheckDetailBlock(*self, xBase, yBase, width, height, layer))
        return nullptr;
    ScriptingArrayPtr array = ScriptingArrayNew2D(height, width, IntClass());
    if (width > 0 && height > 0)
        self->GetDetailDatabase().GetLayer(xBase, yBase, width, height, layer,
                                           static_cast<int*>(ScriptingArrayElementAddress(array, 0, sizeof(int))));
    return reinterpret_cast<ScriptingObjectPtr>(array);
}

void TerrainDataBindings_SetDetailLayer(TerrainData* self, int xBase, int yBase, int width, int height, int layer, ScriptingObjectPtr details)
{
    ScriptingArrayPtr values = reinterpret_cast<ScriptingArrayPtr>(details);
    // The array is tested for null before the block here, so a null array raises
    // NullReferenceException even if the block is also out of range.
    // TerrainDataBindings_SetHeights checks in the opposite order.
    if (values == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return;
    }
    if (!CheckDetailBlock(*self, xBase, yBase, width, height, layer))
        return;
    // Placed after the block check so that width and height are known not to be negative in the
    // product. A longer array is accepted.
    if (ScriptingArrayElementSize(values) != int(sizeof(int)) || ScriptingArrayLength(values) < int64_t(width) * height)
    {
        RaiseArgumentException("The array does not hold the block");
        return;
    }
    if (width > 0 && height > 0)
        self->GetDetailDatabase().SetLayers(xBase, yBase, width, height, layer,
                                            static_cast<const int*>(ScriptingArrayElementAddress(values, 0, sizeof(int))));
}

std::vector<TreeInstance> TerrainDataBindings_GetTreeInstances(TerrainData* self)
{
    // Returned by value, so changes made to the resulting list do not reach the tree database.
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
    // Only logs an error; the detail prototypes stay as they are and no exception is raised.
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
    // Layers are the last dimension, so the weights of one sample lie next to each other. With
    // width 4 and 2 layers, element [1, 2, 1] is at position (1 * 4 + 2) * 2 + 1 = 13.
    ScriptingArrayPtr array = ScriptingArrayNew3D(height, width, layers, FloatClass());
    // A terrain without splat prototypes has 0 layers and so an array without elements, even for a
    // block that is not empty.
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
    // The array must hold one value per layer for every sample: a 2 by 2 block with 4 layers needs
    // 16 floats. The layer count comes from the terrain's splat prototypes, not from the array.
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
    // The limit is the number of alpha textures, not of splat prototypes, so an index is valid
    // from 0 to that count minus one.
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
    // A null terrain is answered here with a pending exception and a count of 0, before the
    // database or the position is touched.
    if (self == nullptr)
    {
        RaiseNullReferenceExceptionEmpty();
        return 0;
    }
    return self->GetTreeDatabase().RemoveTrees(*position, radius, prototypeIndex);
}
