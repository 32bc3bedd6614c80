// The demo's terrain data from its content file Terrain.yaml: an assets file of TerrainData, each
// asset's parts by the names its stored form uses where a designer reads them (the heightmap's
// side and the texture layers, detail prototypes and tree prototypes by their stored fields), set
// through the terrain's own setters, which make what follows from them (the patch errors, the
// alpha maps, the base map). The height shape and the plants' placements are the builder's code,
// named by procedure.
#include "DemoTerrain.h"

#include "DemoData/ContentFields.h"
#include "ObjectModel/ClassRegistry.h"
#include "Terrain/TerrainCollider.h"
#include "Terrain/TerrainData.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Turns one named entry of the terrain content file into a filled TerrainData. MakeDemoTerrainData
// finds the entry, creates the object and hands the entry's fields to a TerrainReader, which goes
// through the heightmap, then the texture layers, then the plants. Two templates resolve the
// `{procedure: NAME}` and `{asset: NAME}` forms for those sections. Reading stops at the first
// fault, whose message goes out through the one error pointer passed down to every step, and what
// earlier sections set stays in the data.
const char kTerrainContentFile[] = "Terrain.yaml";

namespace
{
// The height shapes by name: the heights of a square of `side` samples (x fastest), in [0, 1].
// One round hill on a flat ground: 0 at the edges, 1 at the centre.
std::vector<float> RoundHill(int side)
{
    std::vector<float> heights(size_t(side) * size_t(side));
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x)
        {
            // Maps sample 0 to -1 and sample side - 1 to 1, so with 33 samples the middle one, 16,
            // lands on 0. The side must be at least 2, since side - 1 is the divisor.
            const float dx = 2.0f * float(x) / float(side - 1) - 1.0f;
            const float dz = 2.0f * float(z) / float(side - 1) - 1.0f;
            // The corners lie at a distance of about 1.41. Without the limit of 1 the cosine would
            // turn upwards again there and lift them to a height of about 0.37.
            const float r = std::min(1.0f, std::sqrt(dx * dx + dz * dz));
            // Half a cosine wave, flat at both ends: r = 0 gives 1, r = 0.5 gives 0.5 and r = 1
            // gives 0, so the hill meets the ground without a crease.
            heights[size_t(z) * size_t(side) + size_t(x)] = 0.5f + 0.5f * std::cos(r * 3.14159265f);
        }
    return heights;
}
// An entry here makes a shape available to the content file. Its function must return side x side
// heights, because ReadHeightmap passes the bare pointer on for the full square.
const std::map<std::string, std::vector<float> (*)(int)> kHeightProcedures = {{"RoundHill", RoundHill}};

// The name of `{procedure: NAME}` at `node`, one `procedures` knows.
template<class Table>
bool ReadProcedure(const ContentNode* node, const ContentMark& at, const std::string& what, const Table& procedures,
                   typename Table::mapped_type& out, std::string* error)
{
    // Exactly one key is accepted, so a mapping with anything beside `procedure` is refused rather
    // than partly ignored. The null test comes first because the section may be absent.
    const ContentNode* name = node != nullptr && node->kind == ContentNode::kMap && node->keys.size() == 1 ? node->Get("procedure") : nullptr;
    // With no node of its own to point at, the fault is placed at `at`, the mapping that should
    // have held it.
    if (name == nullptr || name->kind != ContentNode::kScalar)
        return ContentFaultAt(error, node ? node->mark : at, what + " is given by the builder's code: {procedure: NAME}");
    const auto found = procedures.find(name->text);
    if (found == procedures.end())
        return ContentFaultAt(error, name->mark, what + ": the builder has no procedure '" + name->text + "'");
    out = found->second;
    return true;
}

// The asset `{asset: NAME}` at `node` names, looked up by `find` (null: none of that name).
template<class T>
bool ReadAsset(const ContentNode* node, const ContentMark& at, const std::string& what, const char* kind, const char* among,
               const std::function<T*(const std::string&)>& find, T*& out, std::string* error)
{
    // The same strict form as for procedures: a mapping with the single key `asset` and a plain
    // scalar as its value.
    const ContentNode* name = node != nullptr && node->kind == ContentNode::kMap && node->keys.size() == 1 ? node->Get("asset") : nullptr;
    if (name == nullptr || name->kind != ContentNode::kScalar)
        return ContentFaultAt(error, node ? node->mark : at, what + " names " + kind + ": {asset: NAME}");
    // `find` must hold a function, as calling an empty std::function throws. ReadSplats therefore
    // tests the texture lookup before it gets here.
    out = find(name->text);
    if (out == nullptr)
        return ContentFaultAt(error, name->mark, what + ": no " + kind + " '" + name->text + "' among the " + among);
    return true;
}

// A whole number that must lie in [lowest, highest] (the range the setter keeps).
bool ReadIntIn(const ContentNode& map, const char* key, const std::string& what, int lowest, int highest, int& out, std::string* error)
{
    return ReadContentIntIn(map.Get(key), map.mark, what + "'s " + key, lowest, highest, out, error);
}

// Reads the fields of one terrain asset into one TerrainData. It keeps references to the caller's
// assets, data and stored list, so these must outlive it. The plant methods depend on m_Plants,
// which ReadPlants fills before calling them.
class TerrainReader
{
public:
    TerrainReader(const std::string& name, const DemoTerrainAssets& assets, TerrainData& data, std::vector<Object*>& stored, std::string* error)
        : m_What("terrain data " + name), m_Assets(assets), m_Data(data), m_Stored(stored), m_Error(error)
    {
    }

    // The heightmap is required, while the texture layers and plants may be left out. The keys are
    // checked first, so a misspelt section name is reported instead of passing for an absent
    // section.
    bool Read(const ContentNode& fields)
    {
        if (!CheckContentKeys(fields, {"m_Heightmap", "m_SplatDatabase", "m_DetailDatabase"}, m_What, m_Error))
            return false;
        const ContentNode* heightmap = fields.Get("m_Heightmap");
        if (heightmap == nullptr || heightmap->kind != ContentNode::kMap)
            return ContentFaultAt(m_Error, heightmap ? heightmap->mark : fields.mark, m_What + " needs its m_Heightmap, a mapping");
        if (!ReadHeightmap(*heightmap))
            return false;
        if (const ContentNode* splats = fields.Get("m_SplatDatabase"); splats != nullptr && !ReadSplats(*splats))
            return false;
        if (const ContentNode* details = fields.Get("m_DetailDatabase"); details != nullptr && !ReadPlants(*details))
            return false;
        return true;
    }

private:
    // The `count` numbers of `key`, when the mapping gives it (else `out` keeps its default).
    bool Optional(const ContentNode& map, const char* key, const std::string& what, float* out, size_t count = 1)
    {
        const ContentNode* node = map.Get(key);
        if (node == nullptr)
            return true;
        // For a count above 1, `out` must be the first of that many adjacent floats. Callers pass
        // the address of a first member, such as tileSize.x with a count of 2 to fill x and y.
        return count == 1 ? ReadContentFloat(node, map.mark, what + "'s " + key, *out, m_Error)
                          : ReadContentFloats(node, map.mark, what + "'s " + key, out, count, m_Error);
    }

    bool ReadHeightmap(const ContentNode& node)
    {
        const std::string what = m_What + "'s m_Heightmap";
        if (!CheckContentKeys(node, {"m_Width", "size", "m_Heights"}, what, m_Error))
            return false;
        int side = 0;
        float size[3] = {};
        if (!ReadContentInt(node.Get("m_Width"), node.mark, what + "'s m_Width", side, m_Error) ||
            !ReadContentFloats(node.Get("size"), node.mark, what + "'s size", size, 3, m_Error))
            return false;
        Heightmap& heightmap = m_Data.GetHeightmap();
        // The setter itself decides which sides are valid, so the requested side is set first and
        // then compared with what was kept. On a mismatch the data is left with the setter's side.
        heightmap.SetResolution(side);
        // The heightmap keeps a side of 16 x 2^n + 1 samples; another would be written as it.
        if (heightmap.GetWidth() != side)
            return ContentFaultAt(m_Error, node.Get("m_Width")->mark, what + "'s m_Width " + std::to_string(side) +
                                                                        " is not a side the heightmap keeps (33, 65, 129 ... 4097 samples)");
        // A zero extent is let through; a number below zero in any of the three is refused before
        // SetSize sees it.
        if (size[0] < 0.0f || size[1] < 0.0f || size[2] < 0.0f)
            return ContentFaultAt(m_Error, node.Get("size")->mark, what + "'s size is negative");
        heightmap.SetSize({size[0], size[1], size[2]});
        std::vector<float> (*shape)(int) = nullptr;
        if (!ReadProcedure(node.Get("m_Heights"), node.mark, what + "'s m_Heights", kHeightProcedures, shape, m_Error))
            return false;
        // The shape runs only after the side has been accepted, so the square it returns has the
        // same number of samples as the heightmap.
        const std::vector<float> heights = shape(side);
        heightmap.SetHeights(0, 0, side, side, heights.data(), false);
        return true;
    }

    bool ReadSplats(const ContentNode& node)
    {
        const std::string what = m_What + "'s m_SplatDatabase";
        // The keys are checked before the test for textures, so a misspelt key is a fault even
        // when the layers are going to be left out. The values are not looked at in that case.
        if (!CheckContentMapping(node, {"m_AlphamapResolution", "m_BaseMapResolution", "m_Splats"}, what, m_Error))
            return false;
        // Without the folder's textures (a test writing without them) the ground has no layers.
        if (!m_Assets.texture)
            return true;
        int alphamap = 0, baseMap = 0;
        if (!ReadIntIn(node, "m_AlphamapResolution", what, SplatDatabase::kMinResolution, SplatDatabase::kMaxResolution, alphamap, m_Error) ||
            !ReadIntIn(node, "m_BaseMapResolution", what, SplatDatabase::kMinResolution, SplatDatabase::kMaxResolution, baseMap, m_Error))
            return false;
        const ContentNode* list = node.Get("m_Splats");
        if (list == nullptr || list->kind != ContentNode::kList)
            return ContentFaultAt(m_Error, list ? list->mark : node.mark, what + " needs its m_Splats, a list of texture layers");
        // An exact fit is allowed: a list of kMaxLayers entries passes and one more is a fault.
        if (list->items.size() > size_t(SplatDatabase::kMaxLayers))
            return ContentFaultAt(m_Error, list->mark, what + " has more than " + std::to_string(SplatDatabase::kMaxLayers) + " texture layers");
        // The layers are collected here and handed over after the last entry has passed, so a
        // fault in any of them leaves the splat database as it was. Members an entry doesn't give
        // keep the prototype's defaults.
        std::vector<SplatPrototype> layers(list->items.size());
        for (size_t i = 0; i < layers.size(); ++i)
        {
            const ContentNode& entry = list->items[i];
            const std::string layer = what + "'s m_Splats[" + std::to_string(i) + "]";
            if (!CheckContentMapping(entry, {"texture", "normalMap", "tileSize", "tileOffset"}, layer, m_Error))
                return false;
            // One variable serves both lookups. The ground texture is copied into the layer before
            // the normal map's lookup overwrites it.
            Texture2D* texture = nullptr;
            if (!ReadAsset(entry.Get("texture"), entry.mark, layer + "'s texture", "texture", "folder's", m_Assets.texture, texture, m_Error))
                return false;
            layers[i].texture = PPtr<Texture2D>(texture);
            // A normal map may be absent, but one that is given must be found: a wrong name is a
            // fault, not a layer without a normal map.
            if (entry.Get("normalMap") != nullptr)
            {
                if (!ReadAsset(entry.Get("normalMap"), entry.mark, layer + "'s normalMap", "texture", "folder's", m_Assets.texture, texture, m_Error))
                    return false;
                layers[i].normalMap = PPtr<Texture2D>(texture);
            }
            if (!Optional(entry, "tileSize", layer, &layers[i].tileSize.x, 2) || !Optional(entry, "tileOffset", layer, &layers[i].tileOffset.x, 2))
                return false;
        }
        SplatDatabase& splats = m_Data.GetSplatDatabase();
        splats.SetAlphamapResolution(alphamap);
        splats.SetBaseMapResolution(baseMap);
        splats.SetSplatPrototypes(layers);
        return true;
    }

    // The object a plant's prototype names, made by the builder's code the first time it is named.
    Object* PlantObject(const std::string& name)
    {
        // Prototypes that name the same object share one, and what it is made of enters m_Stored
        // once. A second call of the maker would append a duplicate set.
        if (auto made = m_PlantObjects.find(name); made != m_PlantObjects.end())
            return made->second;
        const auto make = m_Plants.objects.find(name);
        // An unknown name gives null, which ReadAsset turns into the fault message with the name's
        // position.
        if (make == m_Plants.objects.end())
            return nullptr;
        return m_PlantObjects[name] = make->second(m_Assets.treeShader, m_Stored);
    }

    // Checks the keys, fetches the builder's procedures, reads the detail prototypes with their
    // counts and then sets them, and leaves the trees to ReadTrees. A fault in the trees comes
    // after the details have been set.
    bool ReadPlants(const ContentNode& node)
    {
        const std::string what = m_What + "'s m_DetailDatabase";
        if (!CheckContentMapping(node, {"m_PatchCount", "m_PatchSamples", "m_DetailPrototypes", "m_TreePrototypes", "m_TreeInstances"}, what,
                                 m_Error))
            return false;
        // Without the classes the tree prefab is made of (a test writing some classes), no plants.
        m_Plants = GetDemoHillPlantProcedures();
        if (m_Plants.objects.empty())
            return true;
        // The detail resolution's parts as the setter keeps them (a patch of 8 to 1000 samples, at
        // most 1024 patches a side).
        int patchCount = 0, patchSamples = 0;
        if (!ReadIntIn(node, "m_PatchCount", what, 0, 1024, patchCount, m_Error) ||
            !ReadIntIn(node, "m_PatchSamples", what, 8, 1000, patchSamples, m_Error))
            return false;
        // Samples along one side of the whole detail square: 8 patches of 16 samples give 128. A
        // patch count of 0 is in range and gives a resolution of 0.
        const int resolution = patchCount * patchSamples;
        const ContentNode* detailList = node.Get("m_DetailPrototypes");
        if (detailList != nullptr && detailList->kind != ContentNode::kList)
            return ContentFaultAt(m_Error, detailList->mark, what + "'s m_DetailPrototypes is a list");
        // The two lists run in parallel: counts[i] holds the placements of details[i], and the
        // index i later names the layer.
        std::vector<DetailPrototype> details;
        std::vector<std::vector<int>> counts;
        for (size_t i = 0; detailList != nullptr && i < detailList->items.size(); ++i)
        {
            // Both entries are added before ReadDetail fills them through back(). Neither list
            // grows during that call, so the references stay valid.
            details.emplace_back();
            counts.emplace_back();
            const std::string detail = what + "'s m_DetailPrototypes[" + std::to_string(i) + "]";
            if (!ReadDetail(detailList->items[i], detail, resolution, details.back(), counts.back()))
                return false;
        }
        DetailDatabase& detailDatabase = m_Data.GetDetailDatabase();
        // The resolution goes in first, then the prototypes, then one layer for each prototype.
        // SetLayers addresses a layer by its prototype's index and covers the full square at this
        // resolution.
        detailDatabase.SetDetailResolution(resolution, patchSamples);
        detailDatabase.SetDetailPrototypes(details);
        for (size_t i = 0; i < counts.size(); ++i)
            detailDatabase.SetLayers(0, 0, resolution, resolution, int(i), counts[i].data());
        return ReadTrees(node, what);
    }

    bool ReadDetail(const ContentNode& entry, const std::string& what, int resolution, DetailPrototype& out, std::vector<int>& counts)
    {
        // Ties each content key to the float member it fills. A new float needs a row here and its
        // key in the check below, which refuses keys it isn't given.
        static const std::pair<const char*, float DetailPrototype::*> kSizes[] = {
            {"minWidth", &DetailPrototype::minWidth},       {"maxWidth", &DetailPrototype::maxWidth},
            {"minHeight", &DetailPrototype::minHeight},     {"maxHeight", &DetailPrototype::maxHeight},
            {"noiseSpread", &DetailPrototype::noiseSpread}, {"bendFactor", &DetailPrototype::bendFactor},
            {"lightmapFactor", &DetailPrototype::lightmapFactor}};
        if (!CheckContentMapping(entry,
                                 {"prototypeTexture", "renderMode", "minWidth", "maxWidth", "minHeight", "maxHeight", "noiseSpread", "bendFactor",
                                  "healthyColor", "dryColor", "lightmapFactor", "counts"},
                                 what, m_Error))
            return false;
        // Held as a plain Object because the builder's plants include both textures and prefabs
        // under one kind of lookup.
        Object* texture = nullptr;
        // A name that belongs to another type of object gives null, so using a tree prefab as a
        // grass texture is reported like an unknown name. The object has by then been made, and
        // what it appended to m_Stored stays there.
        const std::function<Object*(const std::string&)> plant = [this](const std::string& name) {
            Object* object = PlantObject(name);
            return dynamic_cast<Texture2D*>(object) != nullptr ? object : nullptr;
        };
        if (!ReadAsset(entry.Get("prototypeTexture"), entry.mark, what + "'s prototypeTexture", "grass texture", "builder's plants", plant, texture,
                       m_Error))
            return false;
        out.prototypeTexture = PPtr<Texture2D>(static_cast<Texture2D*>(texture));
        // The modes the detail renderer draws: 0 grass billboards, 1 lit meshes, 2 grass.
        if (entry.Get("renderMode") != nullptr && !ReadIntIn(entry, "renderMode", what, 0, 2, out.renderMode, m_Error))
            return false;
        for (const auto& [key, member] : kSizes)
            if (!Optional(entry, key, what, &(out.*member)))
                return false;
        // Each colour is four numbers, written from r onwards into the adjacent members.
        if (!Optional(entry, "healthyColor", what, &out.healthyColor.r, 4) || !Optional(entry, "dryColor", what, &out.dryColor.r, 4))
            return false;
        std::function<std::vector<int>(int)> place;
        if (!ReadProcedure(entry.Get("counts"), entry.mark, what + "'s counts", m_Plants.detailCounts, place, m_Error))
            return false;
        // The procedure must return resolution x resolution counts, as ReadPlants passes only the
        // bare pointer to SetLayers.
        counts = place(resolution);
        return true;
    }

    // Without a prototype list there are no trees, and m_TreeInstances isn't looked at. With a
    // list, even an empty one, m_TreeInstances is required.
    bool ReadTrees(const ContentNode& node, const std::string& what)
    {
        const ContentNode* list = node.Get("m_TreePrototypes");
        if (list == nullptr)
            return true;
        if (list->kind != ContentNode::kList)
            return ContentFaultAt(m_Error, list->mark, what + "'s m_TreePrototypes is a list");
        std::vector<TreePrototype> prototypes(list->items.size());
        // The same filter as for grass, here letting only a GameObject through, which is what
        // makes the static_cast to GameObject below valid.
        const std::function<Object*(const std::string&)> prefab = [this](const std::string& name) {
            Object* object = PlantObject(name);
            return dynamic_cast<GameObject*>(object) != nullptr ? object : nullptr;
        };
        for (size_t i = 0; i < prototypes.size(); ++i)
        {
            const ContentNode& entry = list->items[i];
            const std::string tree = what + "'s m_TreePrototypes[" + std::to_string(i) + "]";
            Object* object = nullptr;
            if (!CheckContentMapping(entry, {"prefab", "bendFactor"}, tree, m_Error) ||
                !ReadAsset(entry.Get("prefab"), entry.mark, tree + "'s prefab", "tree prefab", "builder's plants", prefab, object, m_Error) ||
                !Optional(entry, "bendFactor", tree, &prototypes[i].bendFactor))
                return false;
            prototypes[i].prefab = PPtr<GameObject>(static_cast<GameObject*>(object));
        }
        std::function<std::vector<TreeInstance>()> place;
        if (!ReadProcedure(node.Get("m_TreeInstances"), node.mark, what + "'s m_TreeInstances", m_Plants.trees, place, m_Error))
            return false;
        TreeDatabase& trees = m_Data.GetTreeDatabase();
        // Nothing reaches the tree database until the prototypes and the placement procedure have
        // been read. The prototypes then go in before the instances, and the positions are
        // recalculated last, over the full set.
        trees.SetTreePrototypes(prototypes);
        trees.SetTreeInstances(place());
        trees.RecalculateTreePositions();
        return true;
    }

    // The start of every fault message, such as "terrain data Hill" for an asset named Hill; each
    // level adds its own key to it.
    const std::string m_What;
    const DemoTerrainAssets& m_Assets;
    TerrainData& m_Data;
    std::vector<Object*>& m_Stored;
    std::string* m_Error;
    // Empty until ReadPlants fetches it. PlantObject, ReadDetail and ReadTrees look up their names
    // here.
    DemoHillPlantProcedures m_Plants;
    // Objects already made, by the name the content uses. The map only remembers the pointers and
    // deletes nothing.
    std::map<std::string, Object*> m_PlantObjects;
};
} // namespace

bool MakeDemoTerrainData(const std::string& contentFolder, const std::string& name, const DemoTerrainAssets& assets, TerrainData*& out,
                         std::vector<Object*>& stored, std::string* error)
{
    // Cleared before anything can fail, so a return ahead of the creation leaves null rather than
    // the caller's old pointer.
    out = nullptr;
    std::vector<ContentAsset> terrains;
    const std::string path = contentFolder + "/" + kTerrainContentFile;
    if (!ReadContentAssetsFile(path, "TerrainData", terrains, error))
        return false;
    // The first entry of that name is taken.
    const auto asset = std::find_if(terrains.begin(), terrains.end(), [&name](const ContentAsset& entry) { return entry.name == name; });
    if (asset == terrains.end())
        return ContentFaultAt(error, ContentMark(path, 1, 1), "no terrain data '" + name + "' in the terrains file");
    // Comes after the file and the name have been checked, so a broken file or a wrong name is
    // reported even when the terrain classes aren't registered.
    if (!IsClassRegistered(TerrainData::kClassID) || !IsClassRegistered(TerrainCollider::kClassID))
        return true;
    auto* data = static_cast<TerrainData*>(Object::CreateObjectOfClass(TerrainData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Reset runs before the name and the fields are set, so it can't undo them.
    data->Reset();
    data->SetName(asset->name.c_str());
    // Handed out before reading starts, so the caller can still reach the object, and dispose of
    // it, when Read reports a fault.
    out = data;
    return TerrainReader(asset->name, assets, *data, stored, error).Read(asset->fields);
}
