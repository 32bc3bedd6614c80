/*
 * Checks the path from detail counts to drawable geometry: counts written with SetLayers are
 * stored per patch and layer, prototypes are built into small vertex sets, and CreatePatchMesh
 * scatters those sets over the cells of one patch. Three fixtures build on each other: the first
 * supplies a 4 x 4 patch database with a listening user, and the other two add a headless device
 * for tests that create textures, meshes and materials. Message and log checks compare counts or
 * exact contents, so the recorded state has to be cleared just before the call under test.
 */
#include "TestSupport/HeadlessDevice.h"
#include "TerrainTestSupport.h"

#include "Terrain/DetailDatabase.h"

#include "Images/TextureFormat.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/Renderer.h"
#include "Scene/GameObjectUtility.h"
#include "Shaders/Material.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// Patches are indexed x + 4 * z in this fixture, so patch (1, 1) is entry 5 of GetPatches().
class DetailDatabaseTest : public TerrainTest
{
protected:
    // A database of 4 x 4 patches of 8 samples and two prototypes, its asset heard by a user
    // that notes which patches are dirty when it is told of changed details.
    DetailDatabase& Details()
    {
        // With 32 detail samples over 32 units, one detail cell covers one world unit, which keeps
        // the positions in the mesh tests easy to check by hand.
        TerrainData& data = MakeTerrainData(33, {32, 1, 32});
        DetailDatabase& details = data.GetDetailDatabase();
        details.SetDetailResolution(32, 8);
        // Two default prototypes are enough to make layers 0 and 1 valid. They have neither
        // texture nor mesh, so a test that needs geometry sets its own prototypes.
        details.GetDetailPrototypesForWriting().resize(2);
        GameObject& user = MakeObject("user", {});
        // The list is emptied on every message, whatever its flags, so it describes the last
        // message alone. The flags are compared for equality: a message combining the details flag
        // with another would leave the list empty.
        Add<TerrainChangeRecorder>(user).onMessage = [this, &details](int flags) {
            m_DirtyWhenTold.clear();
            if (flags == TerrainData::kDetailsChanged)
                for (size_t i = 0; i < details.GetPatches().size(); ++i)
                    if (details.GetPatches()[i].dirty)
                        m_DirtyWhenTold.push_back(int(i));
        };
        // The user is added after the set-up and the message list is emptied last, so a test sees
        // nothing but what its own calls cause.
        data.AddUser(&user);
        gTerrainMessages.clear();
        return details;
    }
    static std::vector<int> Supported(const DetailDatabase& details, int x, int z, int width, int height)
    {
        // The first call, without a buffer, returns just the number of layers; the second fills a
        // buffer of that size. The -1 is no valid layer, so an entry left unwritten would show up
        // in the comparison.
        std::vector<int> layers(size_t(details.GetSupportedLayers(x, z, width, height, nullptr)), -1);
        details.GetSupportedLayers(x, z, width, height, layers.data());
        return layers;
    }

    // Indices of the patches that were dirty at the last message. The flags are already cleared
    // when SetLayers returns, so they have to be noted while the message is being delivered.
    std::vector<int> m_DirtyWhenTold;
};
} // namespace

TEST_F(DetailDatabaseTest, TheResolutionGivesThePatchCountAndClampedSamplesWithEmptyPatches)
{
    struct Case
    {
        // The first two are the arguments, the last two the expected patches per side and samples
        // per patch side.
        int resolution, perPatch, patches, samples;
    };
    // The samples are clamped to [8, 1000]; the patch count comes from the unclamped value.
    for (const Case& c : {Case{1024, 16, 64, 16}, Case{1024, 4, 256, 8}, Case{4000, 2000, 2, 1000}, Case{7, 8, 0, 8}})
    {
        // Each case gets a new asset, so no resolution or patch carries over from the case before.
        DetailDatabase& details = MakeTerrainData(33, {32, 1, 32}).GetDetailDatabase();
        // In the second case 1024 / 4 gives 256 patches although each then holds 8 samples a side.
        // In the last one the integer division 7 / 8 gives 0, so there are no patches at all.
        details.SetDetailResolution(c.resolution, c.perPatch);
        EXPECT_EQ(c.patches, details.GetPatchCount()) << c.resolution << " " << c.perPatch;
        EXPECT_EQ(c.samples, details.GetPatchSamples()) << c.resolution << " " << c.perPatch;
        EXPECT_EQ(size_t(c.patches) * size_t(c.patches), details.GetPatches().size());
    }
}

TEST_F(DetailDatabaseTest, WrittenCountsAreClampedAndOnlyChangesMarkTheirPatch)
{
    DetailDatabase& details = Details();
    // A 2 x 2 block at (7, 7): one cell in each of the patches (0, 0), (1, 0), (0, 1), (1, 1).
    const int values[4] = {300, -5, 7, 1};
    // The values run along x first: 300 goes to sample (7, 7), -5 to (8, 7), 7 to (7, 8) and 1 to
    // (8, 8). Storage is one byte a sample, hence 255 for the 300.
    details.SetLayers(7, 7, 2, 2, 1, values);
    // Prefilled with -1 so that a cell GetLayer skips can be told from one whose stored count is
    // 0.
    int read[4] = {-1, -1, -1, -1};
    details.GetLayer(7, 7, 2, 2, 1, read);
    // -5 is stored as 0; its patch then has no slot of the layer, so its cell is not read.
    EXPECT_EQ((std::vector<int>{255, -1, 7, 1}), std::vector<int>(read, read + 4));
    const std::vector<DetailPatch>& patches = details.GetPatches();
    // The users hear of it while the changed patches are dirty: -5 is stored as 0, as it was.
    EXPECT_EQ((std::vector<std::string>{"user 16"}), gTerrainMessages);
    // Entries 0, 4 and 5 are the patches (0, 0), (0, 1) and (1, 1). Patch (1, 0), entry 1, is left
    // out because its cell was 0 before and after.
    EXPECT_EQ((std::vector<int>{0, 4, 5}), m_DirtyWhenTold);
    for (const DetailPatch& patch : patches)
        EXPECT_FALSE(patch.dirty) << "cleared after the write";
    EXPECT_TRUE(patches[1].layerIndices.empty());
    // A patch lists just the layers it holds, so layer 1 sits in slot 0 here and its counts start
    // at the beginning of numberOfObjects.
    EXPECT_EQ(std::vector<uint8_t>{1}, patches[0].layerIndices);
    EXPECT_EQ(64u, patches[0].numberOfObjects.size());
    // Samples are stored row by row within the slot: (7, 7) is byte 7 * 8 + 7 = 63, the last of
    // the 64.
    EXPECT_EQ(255, patches[0].numberOfObjects[7 * 8 + 7]);

    // The list still holds three entries from the first write, so it can be empty afterwards only
    // if this write also sent a message, one with no patch dirty.
    details.SetLayers(7, 7, 2, 2, 1, values);
    EXPECT_TRUE(m_DirtyWhenTold.empty()) << "the same values again";

    // Cells without data are not written.
    int untouched[2] = {-1, -1};
    // Patch (0, 0) has a slot for layer 1 but none for layer 0, so the buffer keeps its -1.
    details.GetLayer(0, 0, 2, 1, 0, untouched);
    EXPECT_EQ(-1, untouched[0]);
    // Three patches in this area hold layer 1, yet it is reported once.
    EXPECT_EQ((std::vector<int>{1}), Supported(details, 0, 0, 32, 32));
    // Samples 8 to 15 both ways are exactly patch (1, 1), while the block at (16, 16) is patch (2,
    // 2), which was never written.
    EXPECT_EQ((std::vector<int>{1}), Supported(details, 8, 8, 8, 8));
    EXPECT_TRUE(Supported(details, 16, 16, 8, 8).empty());

    // Clearing every value of the layer in a patch removes its slot there.
    const int cleared[1] = {0};
    // Sample (8, 8) holds the 1 written above, the single nonzero count of patch (1, 1), so
    // zeroing it leaves the layer with nothing in that patch.
    details.SetLayers(8, 8, 1, 1, 1, cleared);
    EXPECT_TRUE(patches[5].layerIndices.empty());
    EXPECT_TRUE(patches[5].numberOfObjects.empty());
}

TEST_F(DetailDatabaseTest, UnknownPrototypesAndAZeroResolutionAreRefusedWithTheirErrors)
{
    DetailDatabase& details = Details();
    const int values[1] = {5};
    ClearLog();
    // With two prototypes, index 2 is the first one past the end.
    details.SetLayers(0, 0, 1, 1, 2, values);
    EXPECT_TRUE(LoggedError("Detail index out of bounds in DetailDatabase.SetLayers"));
    EXPECT_TRUE(Supported(details, 0, 0, 32, 32).empty());

    // 0 / 8 leaves no patches. The prototypes remain, so layer 0 below is still a valid index and
    // the error can come only from the resolution.
    details.SetDetailResolution(0, 8);
    ClearLog();
    details.SetLayers(0, 0, 1, 1, 0, values);
    EXPECT_EQ(0, details.GetSupportedLayers(0, 0, 1, 1, nullptr));
    // The write and the query are both refused, which makes two errors since the log was cleared.
    EXPECT_EQ(2, CountErrors("Terrain has zero detail resolution"));
}

// Adds the headless device to the database fixture for the test below, which creates a texture, a
// mesh and a material.
class DetailPrototypeTest : public HeadlessDeviceSuite<DetailDatabaseTest, 32>
{
};

TEST_F(DetailPrototypeTest, GrassIsAUnitQuadAndAMeshNeedsOneMaterial)
{
    Texture2D* texture = CreateObjectFromCode<Texture2D>(kDidCreateFromCode);
    texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
    Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Vector2f uvs[3] = {{0, 0}, {1, 0}, {0, 1}};
    // This order is not ascending, so the check on the built triangles shows that the mesh's
    // indices are taken over as they are.
    const int32_t triangle[3] = {0, 2, 1};
    mesh->SetVertices(positions, 3);
    mesh->SetUv(0, uvs, 3);
    ASSERT_TRUE(mesh->SetIndicesFromScript(triangle, 3, 0, kTopologyTriangles));
    Material* material = Material::CreateWithShaderText("Shader \"Test/Plain\" { SubShader { Pass { } } }", 0);
    ASSERT_NE(nullptr, material);
    // The list of component names ends with a null pointer in place of a count.
    static const char* const kBush[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    GameObject& bush = CreateGameObject("Bush", kBush);
    bush.GetComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
    Renderer& renderer = *bush.GetComponent<Renderer>();
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(PPtr<Material>(material), 0);

    // The third prototype stays empty, to show that one without a source does not stop the others
    // from being built.
    DetailPrototype grass, shrub, bare;
    grass.prototypeTexture = PPtr<Texture2D>(texture);
    shrub.prototype = PPtr<GameObject>(&bush);
    shrub.usePrototypeMesh = 1;
    shrub.lightmapFactor = 0.25f;
    DetailDatabase& details = Details();
    // Setting the prototypes builds them at once: the database is no longer dirty on return, and
    // the one message has already been sent.
    details.SetDetailPrototypes({grass, shrub, bare});
    EXPECT_FALSE(details.IsDirty());
    EXPECT_EQ((std::vector<std::string>{"user 8"}), gTerrainMessages);
    const std::vector<DetailPrototype>& built = details.GetDetailPrototypes();
    ASSERT_EQ(3u, built.size());
    // The quad is centred on x and stands on y = 0. Its corners run bottom left, top left, top
    // right, bottom right, the order that the colours and texture coordinates follow as well.
    EXPECT_EQ((std::vector<Vector3f>{{-0.5f, 0, 0}, {-0.5f, 1, 0}, {0.5f, 1, 0}, {0.5f, 0, 0}}), built[0].vertices);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 2, 3, 0}), built[0].triangles);
    EXPECT_EQ(160, built[0].colors[0].r);
    // Vertex 3 is a bottom corner and vertex 1 a top one: the alpha is 0 at the foot and 255 at
    // the top.
    EXPECT_EQ(0, built[0].colors[3].a);
    EXPECT_EQ(255, built[0].colors[1].a);
    EXPECT_EQ((std::vector<Vector2f>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}), built[0].uvs);
    EXPECT_TRUE(built[0].normals.empty());
    // The mesh without colours or normals: white, facing up.
    EXPECT_EQ((std::vector<Vector3f>(positions, positions + 3)), built[1].vertices);
    EXPECT_EQ((std::vector<uint16_t>{0, 2, 1}), built[1].triangles);
    EXPECT_EQ(255, built[1].colors[2].g);
    EXPECT_EQ((Vector3f{0, 1, 0}), built[1].normals[1]);
    EXPECT_FLOAT_EQ(0.25f, built[1].lightmapFactor);
    EXPECT_TRUE(built[2].vertices.empty()) << "neither texture nor mesh";

    // Two materials: the mesh prototype produces nothing.
    renderer.SetMaterialCount(2);
    renderer.SetMaterial(PPtr<Material>(material), 1);
    // The second material was set on the renderer, not through the database, so the test marks the
    // database dirty itself before asking for the refresh.
    details.SetDirty();
    details.RefreshPrototypes();
    EXPECT_TRUE(details.GetDetailPrototypes()[1].vertices.empty());
    EXPECT_TRUE(details.GetDetailPrototypes()[1].triangles.empty());
    // The grass prototype keeps its quad: one unusable prototype does not empty the others.
    EXPECT_EQ(4u, details.GetDetailPrototypes()[0].vertices.size());
}

TEST_F(DetailDatabaseTest, AResolutionPerPatchBelowOneIsRefusedAndChangesNothing)
{
    DetailDatabase& details = Details();
    const int values[1] = {3};
    // Gives patch (0, 0) something to lose, so that a refused call which still reset the patches
    // would be noticed.
    details.SetLayers(0, 0, 1, 1, 0, values);
    for (int perPatch : {0, -8})
    {
        ClearLog();
        // The resolution differs from the current 32 on purpose: had it been taken over, the patch
        // count could not stay 4.
        details.SetDetailResolution(1024, perPatch);
        EXPECT_EQ(1, CountErrors("resolution per patch")) << perPatch;
        EXPECT_EQ(4, details.GetPatchCount());
        EXPECT_EQ(8, details.GetPatchSamples());
        EXPECT_EQ(std::vector<uint8_t>{0}, details.GetPatches()[0].layerIndices);
    }
}

namespace
{
// The ordered-dither threshold of a cell, 1..64, from the standard recursive construction of
// the 8 x 8 Bayer matrix (independent of the table the generator uses).
int BayerThreshold(int cx, int cz)
{
    // Each bit level, lowest first, adds the pair (x xor z, z) two bits further up.
    int value = 0;
    // For cell (1, 0) the lowest bit adds the pair (1, 0), which is 2; two more shifts by two make
    // it 32 and the threshold 33. Cell (0, 1) adds (1, 1), which is 3, and ends at 49.
    for (int bit = 0; bit < 3; ++bit)
        value = (value << 2) | ((((cx ^ cz) >> bit) & 1) << 1) | ((cz >> bit) & 1);
    // Moves the range from 0..63 to 1..64.
    return value + 1;
}

std::vector<Vector3f> Positions(Mesh& mesh)
{
    // The vector is sized first because GetVertices writes into the caller's buffer.
    std::vector<Vector3f> positions(mesh.GetVertexCount());
    mesh.GetVertices(positions.data());
    return positions;
}

std::vector<Vector2f> SecondUvs(Mesh& mesh)
{
    // Channel 1 holds the same terrain coordinate for all vertices of an object, so these values
    // tell which cell the object stands in.
    std::vector<Vector2f> uvs(mesh.GetVertexCount());
    mesh.GetUv(1, uvs.data());
    return uvs;
}
} // namespace

class DetailPatchMeshTest : public HeadlessDeviceSuite<DetailDatabaseTest, 32>
{
protected:
    Texture2D& MakeTexture(int size = 4)
    {
        Texture2D* texture = CreateObjectFromCode<Texture2D>(kDidCreateFromCode);
        texture->InitTexture(size, size, kTexFormatRGBA32, 0, 1);
        return *texture;
    }
    // A one-material object with a mesh of `vertexCount` vertices in a fan, normals along +x.
    GameObject& MakeShrub(int vertexCount, int materials = 1)
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        std::vector<Vector3f> positions, normals;
        std::vector<Vector2f> uvs;
        std::vector<int32_t> triangles;
        for (int i = 0; i < vertexCount; ++i)
        {
            // Vertex 1 lies one unit along x from vertex 0 and vertex 2 one unit up; the rotation
            // test relies on this.
            positions.push_back({float(i % 2), float(i / 2), 0});
            normals.push_back({1, 0, 0});
            uvs.push_back({float(i % 2), float(i / 2)});
            // The fan starts at vertex 0, so n vertices give n - 2 triangles, one for the
            // three-vertex shrub.
            if (i >= 2)
                triangles.insert(triangles.end(), {0, i - 1, i});
        }
        mesh->SetVertices(positions.data(), uint32_t(vertexCount));
        mesh->SetNormals(normals.data(), uint32_t(vertexCount));
        mesh->SetUv(0, uvs.data(), uint32_t(vertexCount));
        // An EXPECT, because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a reference.
        EXPECT_TRUE(mesh->SetIndicesFromScript(triangles.data(), uint32_t(triangles.size()), 0, kTopologyTriangles));
        Material* material = Material::CreateWithShaderText("Shader \"Test/Plain\" { SubShader { Pass { } } }", 0);
        static const char* const kShrub[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
        GameObject& shrub = CreateGameObject("Shrub", kShrub);
        shrub.GetComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
        Renderer& renderer = *shrub.GetComponent<Renderer>();
        renderer.SetMaterialCount(materials);
        // Every slot takes the same material; a prototype is turned down for the number of slots
        // alone.
        for (int m = 0; m < materials; ++m)
            renderer.SetMaterial(PPtr<Material>(material), m);
        return shrub;
    }
    DetailPrototype Grass(Texture2D& texture, int renderMode)
    {
        DetailPrototype grass;
        grass.prototypeTexture = PPtr<Texture2D>(&texture);
        grass.renderMode = renderMode;
        // Equal minimum and maximum leave no room for variation, so the tests can expect exact
        // sizes: 1 wide and 2 high.
        grass.minWidth = grass.maxWidth = 1.0f;
        grass.minHeight = grass.maxHeight = 2.0f;
        return grass;
    }
    // Fills patch (1, 2) of the 4 x 4 patches of 8 samples with one value for layer 0.
    static void FillPatch(DetailDatabase& details, int value, int layer = 0)
    {
        // 64 values are the 8 x 8 samples of one patch. The block starts at sample (8, 16), a
        // patch corner, so no neighbouring patch receives anything.
        std::vector<int> values(64, value);
        details.SetLayers(8, 16, 8, 8, layer, values.data());
    }
    // The caller owns the mesh that CreatePatchMesh returns, and engine objects go through
    // DeleteObjectNow rather than delete. A null mesh is fine: unique_ptr does not call its
    // deleter then.
    std::unique_ptr<Mesh, void (*)(Object*)> Own(Mesh* mesh) { return {mesh, &DeleteObjectNow}; }
};

TEST_F(DetailPatchMeshTest, ObjectsPerCellFollowTheDitherAtTheDensityAndStayInTheirCells)
{
    DetailDatabase& details = Details();
    Texture2D& texture = MakeTexture();
    details.SetDetailPrototypes({Grass(texture, 2)});
    FillPatch(details, 1);
    struct Case
    {
        float density;
        int minimumThreshold; // cells holding an object: threshold at least this
    };
    // Both minimums equal 64 * (1 - density) + 1: density 1 admits every cell, density 0.5 the
    // thresholds 33 to 64.
    for (const Case& c : {Case{1.0f, 1}, Case{0.5f, 33}})
    {
        auto mesh = Own(details.CreatePatchMesh(1, 2, {32, 1, 32}, 2, c.density));
        ASSERT_NE(nullptr, mesh) << c.density;
        std::vector<int> expected(64, 0), got(64, 0);
        for (int cz = 0; cz < 8; ++cz)
            for (int cx = 0; cx < 8; ++cx)
                expected[cz * 8 + cx] = BayerThreshold(cx, cz) >= c.minimumThreshold ? 4 : 0;
        // The second texture coordinate holds each object's (u, v) on the terrain.
        for (const Vector2f& uv : SecondUvs(*mesh))
        {
            // Times 32 gives the sample on the terrain, and subtracting 8 and 16 the cell within
            // patch (1, 2). For example u = 0.3 is 9.6, sample 9, cell 1; an object left of the
            // patch gives a negative cell and fails the check below.
            const int cx = int(uv.x * 32) - 8, cz = int(uv.y * 32) - 16;
            ASSERT_TRUE(cx >= 0 && cx < 8 && cz >= 0 && cz < 8) << uv.x << " " << uv.y;
            // Counts vertices, not objects, so a cell with one quad reaches 4.
            ++got[cz * 8 + cx];
        }
        EXPECT_EQ(expected, got) << c.density;
        // Six indices a quad: 384 for the full patch and 192 at half density.
        EXPECT_EQ(size_t(std::count(expected.begin(), expected.end(), 4)) * 6, [&] {
            MeshIndexList indices;
            mesh->GetTriangles(indices);
            return indices.size();
        }());
    }
    // Checks the expectation itself: the thresholds are 1 to 64 once each, so 32 of them are 33 or
    // more.
    EXPECT_EQ(32, [] {
        int half = 0;
        for (int i = 0; i < 64; ++i)
            half += BayerThreshold(i % 8, i / 8) >= 33;
        return half;
    }()) << "half the cells";

    // The other modes and the empty patches have nothing; the same data gives the same mesh.
    EXPECT_EQ(nullptr, details.CreatePatchMesh(1, 2, {32, 1, 32}, 0, 1.0f));
    EXPECT_EQ(nullptr, details.CreatePatchMesh(2, 2, {32, 1, 32}, 2, 1.0f));
    EXPECT_EQ(nullptr, details.CreatePatchMesh(1, 2, {32, 1, 32}, 2, 0.0f));
    // Two builds in a row have to agree, so the scattering may not carry any state from one build
    // to the next.
    auto a = Own(details.CreatePatchMesh(1, 2, {32, 1, 32}, 2, 1.0f));
    auto b = Own(details.CreatePatchMesh(1, 2, {32, 1, 32}, 2, 1.0f));
    EXPECT_EQ(Positions(*a), Positions(*b));
}

TEST_F(DetailPatchMeshTest, APatchMeshStopsAtFiftyThousandVertices)
{
    DetailDatabase& details = Details();
    Texture2D& texture = MakeTexture();
    details.SetDetailPrototypes({Grass(texture, 2), Grass(texture, 2)});
    // 64 cells of 255 quads would be 65,280 vertices; the first layer alone fills the mesh.
    FillPatch(details, 255, 0);
    // Nothing of this layer can fit, as the first one has already reached the limit.
    FillPatch(details, 255, 1);
    auto mesh = Own(details.CreatePatchMesh(1, 2, {32, 1, 32}, 2, 1.0f));
    ASSERT_NE(nullptr, mesh);
    // 50,000 is 12,500 whole quads, so the mesh ends on a quad boundary, and the index count below
    // confirms that none is cut.
    EXPECT_EQ(50000u, mesh->GetVertexCount());
    MeshIndexList indices;
    mesh->GetTriangles(indices);
    EXPECT_EQ(12500u * 6u, indices.size());
}

TEST_F(DetailPatchMeshTest, BillboardsStandAtTheirFootWithCornerOffsetsAndRoomyBounds)
{
    DetailDatabase& details = Details();
    Texture2D& texture = MakeTexture();
    DetailPrototype quads = Grass(texture, 0);
    DetailPrototype bigShrub;
    // Five vertices are one more than the four corners a billboard has.
    bigShrub.prototype = PPtr<GameObject>(&MakeShrub(5));
    bigShrub.usePrototypeMesh = 1;
    bigShrub.renderMode = 0;
    details.SetDetailPrototypes({quads, bigShrub});
    FillPatch(details, 1, 0);
    FillPatch(details, 1, 1);
    auto mesh = Own(details.CreatePatchMesh(1, 2, {32, 1, 32}, 0, 1.0f));
    ASSERT_NE(nullptr, mesh);
    // Only the quads: a five-vertex mesh has no corners in this mode.
    ASSERT_EQ(64u * 4u, mesh->GetVertexCount());
    const std::vector<Vector3f> positions = Positions(*mesh);
    std::vector<Vector4f> tangents(positions.size());
    mesh->GetTangents(tangents.data());
    for (size_t i = 0; i < positions.size(); i += 4)
    {
        // The four vertices of a quad coincide at its foot; the tangent carries the offset of each
        // corner, half the width sideways and the height upwards.
        for (size_t k = 1; k < 4; ++k)
            EXPECT_EQ(positions[i], positions[i + k]);
        EXPECT_EQ((Vector4f{-0.5f, 0, 0, 0}), tangents[i]);
        EXPECT_EQ((Vector4f{-0.5f, 2, 0, 0}), tangents[i + 1]);
        EXPECT_EQ((Vector4f{0.5f, 2, 0, 0}), tangents[i + 2]);
        EXPECT_EQ((Vector4f{0.5f, 0, 0, 0}), tangents[i + 3]);
    }
    // The feet lie on the flat ground within the patch; the bounds rise by the height of 2 and
    // widen by it, the larger of half width and height.
    const AABB& bounds = mesh->GetBounds();
    // From ground 0 to height 2 gives centre 1 and extent 1.
    EXPECT_FLOAT_EQ(1.0f, bounds.m_Center.y);
    EXPECT_FLOAT_EQ(1.0f, bounds.m_Extent.y);
    // The widening alone adds 2 to the half size. The patch is 8 units wide, so the feet
    // contribute at most another 4.
    EXPECT_GE(bounds.m_Extent.x, 2.0f);
    EXPECT_LE(bounds.m_Extent.x, 2.0f + 4.0f);
}

TEST_F(DetailPatchMeshTest, MeshObjectsTurnAboutTheUpAxisAndModeTwoTakesTheGroundNormal)
{
    DetailDatabase& details = Details();
    DetailPrototype own, ground;
    own.prototype = ground.prototype = PPtr<GameObject>(&MakeShrub(3));
    own.usePrototypeMesh = ground.usePrototypeMesh = 1;
    own.renderMode = 1;
    ground.renderMode = 2;
    // Unit sizes keep the mesh unscaled, so the distances between its vertices can be compared
    // with 1.
    own.minWidth = own.maxWidth = ground.minWidth = ground.maxWidth = 1.0f;
    own.minHeight = own.maxHeight = ground.minHeight = ground.maxHeight = 1.0f;
    details.SetDetailPrototypes({own, ground});
    FillPatch(details, 1, 0);
    FillPatch(details, 1, 1);
    for (int mode : {1, 2})
    {
        auto mesh = Own(details.CreatePatchMesh(1, 2, {32, 1, 32}, mode, 1.0f));
        ASSERT_NE(nullptr, mesh);
        // Each mode's mesh holds just the prototype of that mode: 64 objects of three vertices.
        ASSERT_EQ(64u * 3u, mesh->GetVertexCount());
        const std::vector<Vector3f> positions = Positions(*mesh);
        std::vector<Vector3f> normals(positions.size());
        mesh->GetNormals(normals.data());
        bool turned = false;
        for (size_t i = 0; i < positions.size(); i += 3)
        {
            // Vertex 1 is one unit along the object's turned x axis, vertex 2 one unit up.
            const Vector3f across = positions[i + 1] - positions[i];
            EXPECT_NEAR(0.0f, across.y, 1e-5f);
            EXPECT_NEAR(1.0f, Magnitude(across), 1e-5f);
            EXPECT_NEAR(1.0f, (positions[i + 2] - positions[i]).y, 1e-5f);
            // The mesh normals point along +x, as does the step from vertex 0 to vertex 1, so the
            // turned normal must equal that step. On flat ground the ground normal is straight up.
            const Vector3f expectedNormal = mode == 2 ? Vector3f{0, 1, 0} : across;
            EXPECT_NEAR(0.0f, Magnitude(normals[i] - expectedNormal), 1e-4f) << mode;
            // A z part above 0.1 means a turn of about six degrees or more away from the x axis.
            turned |= std::fabs(across.z) > 0.1f;
        }
        EXPECT_TRUE(turned) << "the objects do not all face one way";
    }
}

TEST_F(DetailPatchMeshTest, PrototypesSharingATextureShareItsAtlasRectangle)
{
    DetailDatabase& details = Details();
    Texture2D& first = MakeTexture(8);
    Texture2D& second = MakeTexture(8);
    // The first and third prototypes share a texture but differ in render mode, which must not
    // give them separate rectangles.
    details.SetDetailPrototypes({Grass(first, 2), Grass(second, 2), Grass(first, 0)});
    const std::vector<Rectf>& rects = details.GetAtlasRects();
    ASSERT_EQ(3u, rects.size());
    ASSERT_NE(nullptr, details.GetAtlasTexture());
    EXPECT_EQ(13, details.GetAtlasTexture()->GetHideFlags());
    EXPECT_EQ(rects[0].x, rects[2].x);
    EXPECT_EQ(rects[0].y, rects[2].y);
    EXPECT_EQ(rects[0].width, rects[2].width);
    EXPECT_TRUE(rects[0].x != rects[1].x || rects[0].y != rects[1].y);
    EXPECT_GT(rects[1].width, 0.0f);
    // The quads' texture coordinates now span the prototype's rectangle.
    const DetailPrototype& grass = details.GetDetailPrototypes()[1];
    // Vertices 0, 1 and 2 are the bottom left, top left and top right corners, so together they
    // pin all four sides of the rectangle.
    EXPECT_FLOAT_EQ(rects[1].x, grass.uvs[0].x);
    EXPECT_FLOAT_EQ(rects[1].y + rects[1].height, grass.uvs[1].y);
    EXPECT_FLOAT_EQ(rects[1].x + rects[1].width, grass.uvs[2].x);
}

TEST_F(DetailPatchMeshTest, AMeshPrototypeWithTwoMaterialsYieldsNoObjects)
{
    DetailDatabase& details = Details();
    DetailPrototype shrub;
    shrub.prototype = PPtr<GameObject>(&MakeShrub(3, 2));
    shrub.usePrototypeMesh = 1;
    shrub.renderMode = 1;
    details.SetDetailPrototypes({shrub});
    // Four objects are asked for in every cell, so the missing mesh is due to the prototype and
    // not to empty data.
    FillPatch(details, 4);
    EXPECT_EQ(nullptr, details.CreatePatchMesh(1, 2, {32, 1, 32}, 1, 1.0f));
}
