/*
 * Keeps one persistent renderer per sub-mesh of each usable tree and chooses, camera by camera,
 * which trees show as meshes and which as billboards. Render measures the tree distances, lets the
 * spatial tree's walk refill m_MeshTrees, m_Leaves and m_Billboards, draws the billboards at once
 * and then only updates the mesh renderers. CollectTreeRenderers afterwards hands those same
 * renderers to culling, so it has to follow Render for the same camera. m_TreeRenderers is indexed
 * like the database's instances and gives a range of records; m_RendererRecords, m_RendererLayers
 * and m_RendererBounds share the record index.
 */
#include "Terrain/TreeRenderer.h"

#include "Terrain/SplatMaterials.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TreeBinaryTree.h"
#include "Terrain/TreeDatabase.h"
#include "Terrain/TreeImposter.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtility.h"
#include "Camera/Light.h"
#include "Camera/RenderSettings.h"
#include "Camera/WindZone.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/ColorSpaceConversion.h"
#include "Foundation/Math/PerlinNoise.h"
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Memory/Allocation.h"
#include "GfxDevice/GraphicsCaps.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Scene/GameObject.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/ShaderSystem.h"
#include "Textures/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace
{
// Entry j here and in the colour table below describe the same light. SetLights walks exactly four
// slots, so the length of both tables and its literal 4 must change together.
const char* const kLightDirectionNames[4] = {"_TerrainTreeLightDirections0", "_TerrainTreeLightDirections1", "_TerrainTreeLightDirections2",
                                             "_TerrainTreeLightDirections3"};
const char* const kLightColorNames[4] = {"_TerrainTreeLightColors0", "_TerrainTreeLightColors1", "_TerrainTreeLightColors2",
                                         "_TerrainTreeLightColors3"};

bool DeviceHasRenderTextures()
{
    return gGraphicsCaps.hasRenderToTexture && RenderTexture::IsEnabled();
}

void SetGlobalVector(const char* name, float x, float y, float z, float w)
{
    if (Vexil::PropertySheet* sheet = Vexil::GetGlobalProperties())
        sheet->SetVectorXYZW(FastPropertyName(name), x, y, z, w);
}

// Gamma to linear for one channel as the tree lights take it.
float LinearChannel(float c)
{
    if (c <= 0.04045f)
        return c / 12.92f;
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    // Values of 1 and above drop the 0.055 offset. Both formulas give 1 at exactly 1, so there is
    // no jump: 0.5 becomes about 0.214, 1 stays 1, and 2 becomes about 5.28.
    return std::pow(c, 2.4f);
}
} // namespace

TreeRenderer::TreeRenderer(TreeDatabase& database, const Vector3f& terrainPosition, int lightmapIndex) : m_LightmapIndex(lightmapIndex)
{
    const std::vector<TreePrototypeData>& prototypes = database.GetPrototypeData();
    const bool anyMaterials =
        std::any_of(prototypes.begin(), prototypes.end(), [](const TreePrototypeData& data) { return !data.materials.empty(); });
    // Leaves m_Database null, which Render, InjectTree and ReloadTrees each test first; such a
    // renderer stays inert even if prototypes are added to the database later.
    if (prototypes.empty() || !anyMaterials)
        return;
    m_Database = &database;
    m_TerrainPosition = terrainPosition;
    if (const TerrainData* data = database.GetOwner())
        m_TerrainSize = data->GetHeightmap().GetSize();
    m_Imposter = std::make_unique<TreeImposter>(database);
    Shader* shader = FindTerrainShader("Hidden/TerrainEngine/BillboardTree");
    if (shader == nullptr)
    {
        ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in Graphics settings.");
        shader = FindTerrainShader("Diffuse");
    }
    Material* material = Material::CreateMaterial(shader, 13);
    m_BillboardMaterial = PPtr<Material>(material);
    // The fallback shader may lack the property, so it is tested before the texture is set. The
    // imposter has to exist by now, as it supplies the texture.
    if (material != nullptr && material->HasProperty(FastPropertyName("_MainTex")))
        material->SetTexture(FastPropertyName("_MainTex"), m_Imposter->GetTexture());
    // Without instances m_Root stays null, which makes Render return at once; the first InjectTree
    // builds it.
    if (!database.GetInstances().empty())
    {
        BuildSpatialTree();
        for (int i = 0; i < int(database.GetInstances().size()); ++i)
            CreateTreeRenderers(i);
    }
}

TreeRenderer::~TreeRenderer()
{
    DeleteObjectNow(m_NearMesh);
    DeleteObjectNow(m_BillboardMaterial.Resolve());
    DestroyTreeRenderers();
    m_Root.reset();
    m_Imposter.reset();
}

Material* TreeRenderer::GetBillboardMaterial() const
{
    return m_BillboardMaterial.Resolve();
}

void TreeRenderer::BuildSpatialTree()
{
    m_Root = TreeBinaryTree::Build(*m_Database, m_TerrainPosition, m_TerrainSize, TreeBinaryTree::kLeafLimit);
}

// Hands out records from the last page by moving an offset forward, and starts a new page when the
// rest is too small. The size is rounded up to a multiple of 16 (200 would become 208), so each
// record starts at such an offset within its page. This relies on a record being no larger than
// kPageSize.
TreeMeshIntermediateRenderer* TreeRenderer::NewRenderer()
{
    const size_t size = (sizeof(TreeMeshIntermediateRenderer) + 15) & ~size_t(15);
    if (m_PageUsed + size > kPageSize)
    {
        m_Pages.push_back(ORBEL_MALLOC(kMemTerrain, kPageSize));
        m_PageUsed = 0;
    }
    void* memory = static_cast<char*>(m_Pages.back()) + m_PageUsed;
    m_PageUsed += size;
    // Constructed in place, so it must be ended through Destroy, which runs the destructor without
    // freeing; the memory goes back only with its whole page.
    return new (memory) TreeMeshIntermediateRenderer();
}

// Destructors run first because the records live inside the pages freed next.
void TreeRenderer::DestroyTreeRenderers()
{
    for (TreeMeshIntermediateRenderer* renderer : m_RendererRecords)
        renderer->Destroy();
    for (void* page : m_Pages)
        ORBEL_FREE(kMemTerrain, page);
    m_Pages.clear();
    // Marks the current page as full. NewRenderer then allocates before it touches m_Pages.back(),
    // which would be undefined on the empty vector.
    m_PageUsed = kPageSize;
    m_RendererRecords.clear();
    m_RendererLayers.clear();
    m_RendererBounds.clear();
    m_TreeRenderers.clear();
}

// Appends one entry to m_TreeRenderers whatever happens, so it must be called once per instance,
// in instance order.
void TreeRenderer::CreateTreeRenderers(int tree)
{
    // Pushed before the early returns: a tree with a bad prototype index or no mesh keeps the
    // range (-1, 0), and later trees keep their own index.
    m_TreeRenderers.push_back({-1, 0});
    const TreeInstance& instance = m_Database->GetInstances()[size_t(tree)];
    const std::vector<TreePrototypeData>& prototypes = m_Database->GetPrototypeData();
    if (instance.index < 0 || instance.index >= int(prototypes.size()))
        return;
    const TreePrototypeData& prototype = prototypes[size_t(instance.index)];
    Mesh* mesh = prototype.mesh.Resolve();
    if (mesh == nullptr)
        return;
    Matrix4x4f matrix;
    matrix.SetIdentity();
    // Only the position goes into the matrix; the instance's width and height scale reach the
    // shader as _Scale in SetUpMeshTree.
    matrix.Translate(TreeBinaryTree::WorldPosition(instance, m_TerrainPosition, m_TerrainSize));
    AABB bounds = mesh->GetBounds();
    // Scales the height from the bottom of the box, not its centre. With centre 5, extent 5 and
    // height scale 2, the centre becomes 5 + 10 - 5 = 10 and the extent 10, so the box runs from 0
    // to 20 and its foot stays at 0.
    bounds.m_Center.y += bounds.m_Extent.y * instance.heightScale - bounds.m_Extent.y;
    bounds.m_Extent = {bounds.m_Extent.x * instance.widthScale, bounds.m_Extent.y * instance.heightScale, bounds.m_Extent.z * instance.widthScale};
    const int count = std::min(int(prototype.materials.size()), int(mesh->GetSubMeshCount()));
    // Taken before the loop appends, so the size is the index of this tree's first record. A count
    // of 0 is possible when the prototype has no materials.
    m_TreeRenderers.back() = {int(m_RendererRecords.size()), count};
    for (int s = 0; s < count; ++s)
    {
        TreeMeshIntermediateRenderer* renderer = NewRenderer();
        renderer->Setup(mesh, s);
        renderer->IntermediateRenderer::Setup(matrix, bounds, prototype.materials[size_t(s)], 0, false, false);
        m_RendererRecords.push_back(renderer);
        m_RendererLayers.push_back(0);
        // Read only after the matrix and bounds were set above. It is stored once, so the bounds
        // handed to culling do not follow later changes to the instance.
        m_RendererBounds.push_back(renderer->GetTransformInfo().worldAABB);
    }
}

// Expects the new tree to be the last instance in the database already, and one call per added
// tree; otherwise the entry appended to m_TreeRenderers would belong to another index. When the
// insertion reports failure, the whole spatial tree is built anew.
void TreeRenderer::InjectTree()
{
    if (m_Database == nullptr || m_Database->GetInstances().empty())
        return;
    if (m_Root == nullptr || !TreeBinaryTree::Insert(*m_Root, m_TerrainPosition, m_TerrainSize, TreeBinaryTree::kLeafLimit))
        BuildSpatialTree();
    CreateTreeRenderers(int(m_Database->GetInstances().size()) - 1);
}

void TreeRenderer::ReloadTrees()
{
    if (m_Database == nullptr)
        return;
    // These pointers lead into the spatial tree about to be replaced, and Render reads batch
    // states through them.
    m_Leaves.clear();
    DestroyTreeRenderers();
    if (m_Database->GetInstances().empty())
    {
        m_Root.reset();
        return;
    }
    BuildSpatialTree();
    for (int i = 0; i < int(m_Database->GetInstances().size()); ++i)
        CreateTreeRenderers(i);
}

void TreeRenderer::CollectTreeRenderers(std::vector<SceneNode>& nodes, std::vector<AABB>& bounds) const
{
    for (int tree : m_MeshTrees)
    {
        // m_MeshTrees dates from the last Render, while ReloadTrees may since have shortened or
        // emptied m_TreeRenderers.
        if (tree < 0 || tree >= int(m_TreeRenderers.size()))
            continue;
        const std::pair<int, int>& range = m_TreeRenderers[size_t(tree)];
        if (range.first < 0)
            continue;
        for (int r = range.first; r < range.first + range.second; ++r)
        {
            SceneNode node;
            node.renderer = m_RendererRecords[size_t(r)];
            node.layer = m_RendererLayers[size_t(r)];
            nodes.push_back(node);
            // Appended in step with nodes, so both outputs grow by the same count and correspond
            // entry by entry.
            bounds.push_back(m_RendererBounds[size_t(r)]);
        }
    }
}

// A smooth step down across the cross-fade band. With a start of 50 and a length of 10, distance
// 50 gives 1, 55 gives 0.5, 57.5 gives about 0.156, and 60 or more gives 0.
float TreeRenderer::FadeAt(float distance) const
{
    // With no band there is nothing to divide by, and a tree on the mesh list is shown in full.
    if (std::fabs(m_CrossFadeLength) < 0.000001f)
        return 1.0f;
    const float u = std::clamp((m_BillboardStart + m_CrossFadeLength - distance) / m_CrossFadeLength, 0.0f, 1.0f);
    return 3.0f * u * u - 2.0f * u * u * u;
}

void TreeRenderer::SetLights(const std::vector<Light*>& lights)
{
    const int count = std::min<int>(4, int(lights.size()));
    const bool linear = GetActiveColorSpace() == 1;
    for (int j = 0; j < count; ++j)
    {
        Light& light = *lights[size_t(j)];
        const Transform* transform = light.GetGameObject().GetComponent<Transform>();
        const Vector3f direction = transform != nullptr ? transform->TransformDirection(Vector3f{0, 0, 1}) : Vector3f{0, 0, 1};
        // Negated, so the vector points against the way the light shines. The w of 0 marks it as a
        // direction.
        SetGlobalVector(kLightDirectionNames[j], -direction.x, -direction.y, -direction.z, 0.0f);
        ColorRGBAf color = light.GetColor();
        // Converted before the intensity is applied, since the curve is not linear: 0.5 at
        // intensity 2 gives about 0.43, whereas converting the product would give 1. Alpha is not
        // converted.
        if (linear)
            color = ColorRGBAf{LinearChannel(color.r), LinearChannel(color.g), LinearChannel(color.b), color.a};
        const float intensity = light.GetIntensity();
        SetGlobalVector(kLightColorNames[j], color.r * intensity, color.g * intensity, color.b * intensity, color.a * intensity);
    }
    // Clears colours left by an earlier call with more lights. The directions of these slots keep
    // their old values.
    for (int j = count; j < 4; ++j)
        SetGlobalVector(kLightColorNames[j], 0.0f, 0.0f, 0.0f, 0.0f);
}

void TreeRenderer::Render(Camera& camera, const std::vector<Light*>& lights, float billboardDistance, float treeDistance, float crossFadeLength,
                          int, int layer)
{
    if (m_Root == nullptr || m_Database == nullptr)
        return;
    // The device's ability to render textures can change after construction. The new imposter has
    // its own texture, so the billboard material must be pointed at it.
    if (m_Imposter->IsValid() != DeviceHasRenderTextures())
    {
        m_Imposter = std::make_unique<TreeImposter>(*m_Database);
        if (Material* material = GetBillboardMaterial())
            material->SetTexture(FastPropertyName("_MainTex"), m_Imposter->GetTexture());
    }
    if (m_Imposter->IsValid())
    {
        // The band is cut so that it ends no farther than the tree distance: a start of 195, a
        // tree distance of 200 and a fade of 10 leave a band of 5.
        m_BillboardStart = std::min(billboardDistance, treeDistance);
        m_CrossFadeLength = crossFadeLength < 0.0f ? 0.0f : std::min(crossFadeLength, treeDistance - m_BillboardStart);
    }
    else
    {
        // Without pictures there are no billboards to fade into, so trees end at the billboard
        // distance, and the zero band makes FadeAt return 1.
        treeDistance = m_BillboardStart = billboardDistance;
        m_CrossFadeLength = 0.0f;
    }
    m_SquaredTreeDistance = treeDistance * treeDistance;
    // Squared to suit temporaryDistance, which is squared too: a start of 50 with a band of 10
    // gives 3600.
    m_SquaredMeshLimit = (m_BillboardStart + m_CrossFadeLength) * (m_BillboardStart + m_CrossFadeLength);

    const Vector3f eye = camera.GetPosition();
    const Transform* cameraTransform = camera.GetGameObject().GetComponent<Transform>();
    const Vector3f forward = cameraTransform != nullptr ? cameraTransform->TransformDirection(Vector3f{0, 0, 1}) : Vector3f{0, 0, 1};
    Plane planes[6];
    Matrix4x4f worldToClip = camera.GetProjectionMatrix();
    worldToClip.MultiplyInPlace(camera.GetWorldToCameraMatrix());
    ExtractProjectionPlanes(worldToClip, planes);

    // Last frame's batches are marked stale before the walk. Those still stale after it were not
    // taken up again and are destroyed, so a batch survives only while its leaf stays in use.
    for (TreeBinaryTree* leaf : m_Leaves)
        if (leaf->batchState == TreeBinaryTree::kInUse)
            leaf->batchState = TreeBinaryTree::kStale;
    // A copy is needed because the walk refills m_Leaves, and leaves that dropped out would
    // otherwise be lost to the clean-up.
    std::vector<TreeBinaryTree*> previous = m_Leaves;
    m_Leaves.clear();
    m_MeshTrees.clear();
    std::vector<TreeInstance>& instances = m_Database->GetInstances();
    for (TreeInstance& tree : instances)
    {
        const Vector3f position = TreeBinaryTree::WorldPosition(tree, m_TerrainPosition, m_TerrainSize);
        // The squared horizontal distance; height is ignored. It is set for all instances before
        // the sort and SetUpMeshTree read it, and holds for this camera only.
        tree.temporaryDistance = (position.x - eye.x) * (position.x - eye.x) + (position.z - eye.z) * (position.z - eye.z);
    }
    m_Billboards.clear();
    TreeBinaryTree::Walk(*this, m_Root.get(), planes, m_Billboards, eye);
    for (TreeBinaryTree* leaf : previous)
        if (leaf->batchState == TreeBinaryTree::kStale)
            leaf->DestroyBatch();
    // Farthest first, so nearer billboards are drawn over those behind them. The stable sort keeps
    // trees at equal distance in walk order. It also puts the trees to drop at the front: of
    // 20,000, the first 3,617 go.
    std::stable_sort(m_Billboards.begin(), m_Billboards.end(), [&](int a, int b) {
        return instances[size_t(a)].temporaryDistance > instances[size_t(b)].temporaryDistance;
    });
    // The near mesh's indices are 16-bit: the farthest beyond its capacity are left out.
    if (m_Billboards.size() > size_t(kMaxNearBillboards))
        m_Billboards.erase(m_Billboards.begin(), m_Billboards.end() - kMaxNearBillboards);

    SetLights(lights);
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetupAmbient();
    if (m_Imposter->IsValid())
        m_Imposter->UpdateImposters(camera);
    // Comes after the pictures are updated, because the height factor follows from the pitch
    // stored there.
    m_Imposter->SetBillboardCameraProperties(m_PropertyBlock, camera, m_SquaredTreeDistance);

    Material* billboardMaterial = GetBillboardMaterial();
    for (TreeBinaryTree* leaf : m_Leaves)
        if (leaf->batch != nullptr)
            TreeBinaryTree::DrawBillboardMesh(*leaf->batch, billboardMaterial, layer, camera, *this);
    if (m_Imposter->IsValid() && !m_Billboards.empty())
    {
        // Created on first need, then kept and refilled each frame.
        if (m_NearMesh == nullptr)
        {
            m_NearMesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
            m_NearMesh->SetHideFlags(4);
            m_NearMesh->MarkDynamic();
        }
        TreeBinaryTree::FillBillboardMesh(*this, *m_NearMesh, m_Billboards, true);
        TreeBinaryTree::DrawBillboardMesh(*m_NearMesh, billboardMaterial, layer, camera, *this);
    }

    const TimeManager* time = GetTimeManagerPtr();
    const float now = time != nullptr ? float(time->GetCurTime()) : 0.0f;
    // Runs after the billboards are drawn, since each call clears and refills the same
    // m_PropertyBlock that held their camera vectors.
    for (int tree : m_MeshTrees)
        SetUpMeshTree(tree, forward, now, layer);
}

// Writes this frame's bend, colour, fade and shadow state into the tree's existing renderers and
// draws nothing itself. Depends on temporaryDistance and the band that Render has just set.
void TreeRenderer::SetUpMeshTree(int tree, const Vector3f& forward, float t, int layer)
{
    if (tree < 0 || tree >= int(m_TreeRenderers.size()))
        return;
    const std::pair<int, int>& range = m_TreeRenderers[size_t(tree)];
    const TreeInstance& instance = m_Database->GetInstances()[size_t(tree)];
    const std::vector<TreePrototypeData>& prototypes = m_Database->GetPrototypeData();
    if (range.first == -1 || range.second == 0 || instance.index < 0 || instance.index >= int(prototypes.size()))
        return;
    const TreePrototypeData& prototype = prototypes[size_t(instance.index)];
    Mesh* mesh = prototype.mesh.Resolve();
    if (mesh == nullptr)
        return;
    // The stored distance is squared, while FadeAt takes a plain one.
    const float fade = FadeAt(std::sqrt(instance.temporaryDistance));
    const Vector3f position = TreeBinaryTree::WorldPosition(instance, m_TerrainPosition, m_TerrainSize);
    const AABB windBounds{position, {instance.widthScale * prototype.bounds.m_Extent.x, instance.heightScale * prototype.bounds.m_Extent.y,
                                     instance.widthScale * prototype.bounds.m_Extent.z}};
    const Vector4f wind = ComputeTotalWind(GetWindZoneList(), windBounds);

    // Bend: a sway from the noise about x and z, then a lean away from the horizontal wind.
    const float k = fade * prototype.bendFactor;
    const float m = std::sqrt(wind.x * wind.x + wind.z * wind.z);
    // The position gives each tree its own phase and time slides the noise along, so neighbours do
    // not sway in unison.
    const float nx = PerlinNoise(0.22f * position.x - 4.7f * t, 9.005f * position.x);
    const float nz = PerlinNoise(0.22f * position.z - 4.3f * t, 9.005f * position.z);
    const float e = k * wind.w * float(M_PI) / 180.0f;
    // The offset and divisor map noise of -0.69 to 0 and 0.793 to 1. With k at 1 and wind.w at 10,
    // the sway thus peaks at 7 degrees about x and 5 about z. As k contains the fade, a tree at
    // fade 0 stands straight.
    const Quaternionf q1 = EulerToQuaternion(Vector3f{0.7f * (nx + 0.69f) / 1.483f * e, 0.0f, 0.5f * (nz + 0.69f) / 1.483f * e});
    Quaternionf q2 = Quaternionf::identity();
    // In still air the axis would divide by about zero, so the lean stays the identity.
    if (m > 0.00001f)
    {
        // A horizontal axis at right angles to the wind: wind along +x gives (0, 0, -1), which
        // tips the top towards +x. The angle is 7 degrees per unit of k * m, so k = 1 and m = 2
        // lean the tree by 14 degrees.
        const Vector3f axis{wind.z / m, 0.0f, -wind.x / m};
        const float a = 7.0f * k * m * float(M_PI) / 180.0f;
        q2 = Quaternionf{axis.x * std::sin(a / 2), axis.y * std::sin(a / 2), axis.z * std::sin(a / 2), std::cos(a / 2)};
    }
    Matrix4x4f bend;
    // The product applies the sway first and the lean second.
    QuaternionToMatrix4x4(q2 * q1, bend);

    // An 8-bit multiply in which 255 leaves the colour unchanged: 200 with 255 gives 200 * 256 >>
    // 8 = 200, and 200 with 127 gives 100. The result is then brought to 0..1.
    auto tint = [](uint8_t c, uint8_t l) { return float((int(c) * (int(l) + 1)) >> 8) / 255.0f; };
    const ColorRGBAf treeColor{tint(instance.color.r, instance.lightmapColor.r), tint(instance.color.g, instance.lightmapColor.g),
                               tint(instance.color.b, instance.lightmapColor.b), tint(instance.color.a, instance.lightmapColor.a)};
    const float squash = m_Imposter != nullptr && m_Imposter->IsValid() ? [&] {
        float h = 0.0f, s = 0.0f;
        m_Imposter->GetBillboardParams(h, s);
        return s;
    }()
                                                                        : 1.0f;
    // Also limited by the range made in CreateTreeRenderers, so a prototype that has since gained
    // materials or sub-meshes cannot reach into the next tree's records.
    const int count = std::min({int(prototype.materials.size()), int(mesh->GetSubMeshCount()), range.second});
    for (int s = 0; s < count; ++s)
    {
        // One block serves all sub-meshes, so values from the previous one must go first.
        m_PropertyBlock.Clear();
        m_PropertyBlock.AddMatrix(FastPropertyName("_TerrainEngineBendTree"), bend.m_Data);
        // A sub-mesh without a stored colour counts as white and shows the tint alone.
        const ColorRGBAf base = s < int(prototype.originalMaterialColors.size()) ? prototype.originalMaterialColors[size_t(s)] : ColorRGBAf{1, 1, 1, 1};
        m_PropertyBlock.AddColor(FastPropertyName("_Color"),
                                 ColorRGBAf{base.r * treeColor.r, base.g * treeColor.g, base.b * treeColor.b, base.a * treeColor.a});
        const float halfOverCutoff = s < int(prototype.inverseAlphaCutoff.size()) ? prototype.inverseAlphaCutoff[size_t(s)] : 1.0f;
        // The stored value is inverted back into a threshold: 1.25 gives 0.4, and a missing entry
        // counts as 1 and gives 0.5.
        m_PropertyBlock.AddFloat(FastPropertyName("_Cutoff"), 0.5f / halfOverCutoff);
        const float scale[4] = {instance.widthScale, instance.heightScale, instance.widthScale, 1.0f};
        m_PropertyBlock.AddVector(FastPropertyName("_Scale"), scale);
        // The fourth component is half the tree's scaled width times the squash scale: a width of
        // 4 at width scale 1.5 and squash 1 gives 3.
        const float plane[4] = {forward.x, forward.y, forward.z, 0.5f * prototype.treeWidth * instance.widthScale * squash};
        m_PropertyBlock.AddVector(FastPropertyName("_SquashPlaneNormal"), plane);
        // Runs from 1 for a full mesh down to 0.04 at the end of the band, never to 0; a fade of
        // 0.5 gives 0.52.
        m_PropertyBlock.AddFloat(FastPropertyName("_SquashAmount"), fade + 0.04f * (1.0f - fade));
        const float windValues[4] = {wind.x, wind.y, wind.z, wind.w};
        m_PropertyBlock.AddVector(FastPropertyName("_Wind"), windValues);
        const int record = range.first + s;
        TreeMeshIntermediateRenderer& renderer = *m_RendererRecords[size_t(record)];
        renderer.SetLayerOnly(layer);
        // Trees inside the cross-fade band neither cast nor receive shadows; only those at full
        // fade do.
        renderer.SetCastShadows(fade >= 1.0f);
        renderer.SetReceiveShadows(fade >= 1.0f);
        renderer.SetLightmapIndex(m_LightmapIndex != -1 ? 254 : -1);
        renderer.SetPropertyBlock(m_PropertyBlock);
        // CollectTreeRenderers takes the node's layer from this array, not from the renderer.
        m_RendererLayers[size_t(record)] = layer;
    }
}
