// Cloth on the library's soft bodies. The soft body gives the particles, the structural and
// bending links, rigid-body collision, friction, damping, pressure and anchors; the rest is done
// here around each step: forces of the external acceleration (and the cancelled gravity),
// tearing of overstretched links within the room the caller reserved, particle self collision,
// holding particles to their targets, tearing of attachments and falling asleep.
#include "Physics/Kit/BulletKit.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The library divides by link stiffness and needs a margin: values at or below 0 act as this.
const float kMinimumPositive = 1e-5f;
// Sleep velocity of cloths that give none: the kit's default for bodies.
const float kDefaultClothSleepVelocity = 0.15f;

// The test is written so that NaN fails it too: anything not greater than the minimum comes back
// as the minimum.
float Positive(float value)
{
    return value > kMinimumPositive ? value : kMinimumPositive;
}

float Stiffness(float value)
{
    // The result lies between 1e-5 and 1, so 0 gives 1e-5, 0.4 stays 0.4 and 3 gives 1. The link
    // constants divide by it, hence no zero.
    return std::min(1.0f, Positive(value));
}

bool Finite(float value)
{
    return std::isfinite(value);
}

// 64-bit key of a grid cell.
uint64_t CellKey(int x, int y, int z)
{
    // Each axis keeps its low 21 bits, so the three fill 63 bits without overlapping. Negative
    // cells wrap: -1 becomes 0x1FFFFF. Cells 2^21 apart on an axis share a key, which only costs
    // SolveSelfCollision extra pairs, because it tests the real distance of each pair anyway.
    return (uint64_t(uint32_t(x) & 0x1FFFFF) << 42) | (uint64_t(uint32_t(y) & 0x1FFFFF) << 21) | uint64_t(uint32_t(z) & 0x1FFFFF);
}
} // namespace

// The constructor reads the mesh, the positions and the output pointers without testing them, so a
// description has to pass here first.
bool KitClothDesc::IsValid() const
{
    if (clothMesh == nullptr || meshData.positions == nullptr || meshData.numVertices == nullptr ||
        meshData.indices == nullptr || meshData.numIndices == nullptr)
        return false;
    // Tearing adds particles but never triangles, so the index room needed is fixed by the mesh,
    // while vertex room beyond the mesh's count is what tearing can use up.
    if (meshData.maxVertices < clothMesh->GetVertexCount() || meshData.maxIndices < clothMesh->GetTriangleCount() * 3)
        return false;
    // The parent list is optional, but WriteResults stores its length whenever the list is given.
    if (meshData.parentIndices != nullptr && meshData.numParentIndices == nullptr)
        return false;
    // Infinity would pass the one-sided range tests below, and several of these values have no
    // range test at all, so each is checked for being finite first.
    for (float value : {thickness, selfCollisionThickness, density, bendingStiffness, stretchingStiffness, dampingCoefficient,
                        friction, pressure, tearFactor, collisionResponseCoefficient, attachmentResponseCoefficient,
                        attachmentTearFactor})
        if (!Finite(value))
            return false;
    // Stiffness, thickness and density of 0 act as the smallest positive values the library takes.
    return thickness >= 0.0f && density >= 0.0f && stretchingStiffness >= 0.0f && stretchingStiffness <= 1.0f &&
           bendingStiffness >= 0.0f && bendingStiffness <= 1.0f && solverIterations > 0;
}

// The steps depend on each other: particle masses need the triangle areas, links need the nodes,
// and the setters at the end need the materials and the finished links. The body joins the world
// only once it is complete.
BulletCloth::BulletCloth(BulletScene& scene, const KitClothDesc& desc)
    : m_Scene(scene), m_Mesh(static_cast<BulletClothMesh*>(desc.clothMesh)), m_Data(desc.meshData), m_Flags(desc.flags),
      m_Thickness(desc.thickness), m_SelfCollisionThickness(desc.selfCollisionThickness), m_Density(desc.density),
      m_BendingStiffness(desc.bendingStiffness), m_StretchingStiffness(desc.stretchingStiffness),
      m_Damping(desc.dampingCoefficient), m_Friction(desc.friction), m_Pressure(desc.pressure), m_TearFactor(desc.tearFactor),
      m_CollisionResponse(desc.collisionResponseCoefficient), m_AttachmentResponse(desc.attachmentResponseCoefficient),
      m_AttachmentTearFactor(desc.attachmentTearFactor), m_SleepVelocity(desc.sleepLinearVelocity),
      m_WakeCounter(desc.wakeUpCounter), m_Group(desc.collisionGroup), m_ExternalAcceleration(desc.externalAcceleration)
{
    userData = desc.userData;
    // Holds the mesh for the cloth's lifetime; the destructor gives this reference back.
    m_Mesh->Retain();
    const auto& indices = m_Mesh->GetIndices();
    const uint32_t vertexCount = m_Mesh->GetVertexCount();
    // Indices and parents are stored as 16-bit values, so room beyond 65536 particles could not be
    // addressed. The capacity never falls below the mesh's own vertex count.
    const uint32_t capacity = std::max(vertexCount, std::min(m_Data.maxVertices, 65536u));

    // Each particle carries the density times a third of the area of its triangles.
    std::vector<float, LabelledAllocator<float, kMemPhysics>> areas(vertexCount, 0.0f);
    const Vector3f* positions = m_Data.positions;
    double totalEdge = 0.0;
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
    {
        const Vector3f& a = positions[indices[t]];
        const Vector3f& b = positions[indices[t + 1]];
        const Vector3f& c = positions[indices[t + 2]];
        // Half the length of the cross product is the triangle's area. A right triangle with sides
        // 3, 4 and 5 has area 6 and adds 2 to each of its corners.
        const float area = 0.5f * Magnitude(Cross(b - a, c - a));
        for (int k = 0; k < 3; ++k)
            areas[indices[t + size_t(k)]] += area / 3.0f;
        // An edge shared by two triangles is counted twice here. There are as many summands as
        // indices, so the division below gives a mean per triangle side: 12 / 3 = 4 for a 3-4-5
        // triangle.
        totalEdge += Magnitude(b - a) + Magnitude(c - b) + Magnitude(a - c);
    }
    m_AverageEdge = indices.empty() ? 0.0f : float(totalEdge / double(indices.size()));

    // The library makes the default material only when given the node list: it starts empty.
    m_Body = KitNew<btSoftBody>(&scene.GetWorld().getWorldInfo(), 0, static_cast<const btVector3*>(nullptr), static_cast<const btScalar*>(nullptr));
    // Room for every particle tearing may add, so the nodes never move while links point at them.
    m_Body->m_nodes.reserve(int(capacity));
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        const float mass = Positive(m_Density) * areas[i];
        // The library takes a mass of 0 as a fixed particle. A particle without triangle area
        // therefore gets a small mass, so that it still moves.
        m_Body->appendNode(ToBullet(positions[i]), mass > 0.0f ? mass : Positive(m_Density) * 1e-3f);
    }
    // Material 0 is the library's default and becomes the structural one. Bending links get a
    // material of their own, so their stiffness can change without touching the triangle edges.
    m_Structural = m_Body->m_materials[0];
    m_BendingMaterial = m_Body->appendMaterial();
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
        m_Body->appendFace(int(indices[t]), int(indices[t + 1]), int(indices[t + 2]), m_Structural);
    // One structural link per triangle edge; a bending link joins the far corners of every two
    // triangles that share an edge (unless an edge joins them already).
    struct Edge
    {
        // The smaller index is stored in a, so both triangles of a shared edge give the same pair
        // whatever their winding. The comparison ignores opposite, which makes such entries equal
        // for sorting and searching.
        uint32_t a, b, opposite;
        bool operator<(const Edge& other) const { return a != other.a ? a < other.a : b < other.b; }
    };
    std::vector<Edge, LabelledAllocator<Edge, kMemPhysics>> edges;
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
        for (size_t k = 0; k < 3; ++k)
        {
            const uint32_t a = indices[t + k], b = indices[t + (k + 1) % 3], c = indices[t + (k + 2) % 3];
            // A degenerate triangle that repeats a vertex would otherwise give a link from a
            // particle to itself.
            if (a != b)
                edges.push_back({std::min(a, b), std::max(a, b), c});
        }
    // Sorting brings the entries of one edge next to each other, so the loop below can take them
    // as a run.
    std::sort(edges.begin(), edges.end());
    std::vector<std::pair<uint32_t, uint32_t>, LabelledAllocator<std::pair<uint32_t, uint32_t>, kMemPhysics>> bends;
    for (size_t first = 0; first < edges.size();)
    {
        size_t last = first + 1;
        while (last < edges.size() && edges[last].a == edges[first].a && edges[last].b == edges[first].b)
            ++last;
        // One link per run, however many triangles share the edge. For triangles (0,1,2) and
        // (2,1,3) the edge (1,2) forms a run of two with opposite corners 0 and 3: it gives one
        // structural link and the bend (0,3).
        m_Body->appendLink(int(edges[first].a), int(edges[first].b), m_Structural, false);
        for (size_t i = first; i < last; ++i)
            for (size_t j = i + 1; j < last; ++j)
                if (edges[i].opposite != edges[j].opposite)
                    bends.push_back({std::min(edges[i].opposite, edges[j].opposite), std::max(edges[i].opposite, edges[j].opposite)});
        first = last;
    }
    std::sort(bends.begin(), bends.end());
    // Two corners can face each other across more than one edge; without this the pair would get
    // several bending links and act stiffer.
    bends.erase(std::unique(bends.begin(), bends.end()), bends.end());
    for (const auto& bend : bends)
    {
        // The third value is a filler, as the ordering looks at a and b only.
        const Edge key = {bend.first, bend.second, 0};
        if (std::binary_search(edges.begin(), edges.end(), key))
            continue;
        m_Body->appendLink(int(bend.first), int(bend.second), m_BendingMaterial, false);
        // The mark tells TearLinks to pass over this link and SplitNode to drop it instead of
        // moving it to the new particle.
        m_Body->m_links[m_Body->m_links.size() - 1].m_bbending = 1;
    }
    m_Body->m_cfg.piterations = desc.solverIterations;
    m_Body->m_cfg.collisions = btSoftBody::fCollision::SDF_RS;
    m_Body->setUserPointer(this);
    m_Body->setUserIndex(kBulletClothObject);

    // Particles start with the caller's normals, or with their triangles' where none are given.
    if (m_Data.normals != nullptr)
        for (uint32_t i = 0; i < vertexCount; ++i)
            m_Body->m_nodes[int(i)].m_n = ToBullet(m_Data.normals[i]);
    else
        m_Body->updateNormals();
    // Until a tear each particle is its own parent. This list and the rest positions are indexed
    // by particle, so SplitNode has to extend both whenever it adds a node.
    m_Parents.resize(vertexCount);
    m_RestPositions.resize(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        m_Parents[i] = uint16_t(i);
        m_RestPositions[i] = positions[i];
    }
    ApplyStructuralStiffness();
    SetFlags(m_Flags);
    SetThickness(m_Thickness);
    SetFriction(m_Friction);
    // The body has no broadphase proxy yet, so this returns early; the group and mask take effect
    // through addSoftBody below.
    UpdateFilter();
    scene.GetWorld().addSoftBody(m_Body, int(1u << (m_Group & 31)), int(scene.GetCollisionRow(m_Group)));
    // Fills the caller's buffers and counts at once, so they hold the starting state before the
    // first step.
    WriteResults();
}

BulletCloth::~BulletCloth()
{
    // The body leaves the world before it is freed, since the world keeps a pointer to it.
    m_Scene.GetWorld().removeSoftBody(m_Body);
    KitDelete(m_Body);
    m_Mesh->Release();
}

// ---- settings

void BulletCloth::ApplyStructuralStiffness()
{
    m_Structural->m_kLST = Stiffness(m_StretchingStiffness);
    // Runs through ApplyBending because that ends by recomputing the solver constants of all
    // links, the structural ones included.
    ApplyBending();
}

void BulletCloth::ApplyBending()
{
    // Switched off, the bending links are as soft as the library allows.
    m_BendingMaterial->m_kLST = (m_Flags & kKitClothBending) ? Stiffness(m_BendingStiffness) : kMinimumPositive;
    // The library keeps a constant per link derived from stiffness and inverse masses. Changing a
    // material alone has no effect on the solver until these are recomputed.
    m_Body->updateLinkConstants();
}

void BulletCloth::ApplyCollisionFlags()
{
    m_Body->m_cfg.collisions = (m_Flags & kKitClothDisableCollision) ? 0 : int(btSoftBody::fCollision::SDF_RS);
}

void BulletCloth::SetFlags(uint32_t flags)
{
    m_Flags = flags;
    // SetPressure also comes through here, so a pressure set while the flag is off is remembered
    // but reaches the library only once the flag is on.
    m_Body->m_cfg.kPR = (flags & kKitClothPressure) ? m_Pressure : 0.0f;
    ApplyBending();
    ApplyCollisionFlags();
}

void BulletCloth::SetBendingStiffness(float value)
{
    m_BendingStiffness = value;
    ApplyBending();
}

void BulletCloth::SetStretchingStiffness(float value)
{
    m_StretchingStiffness = value;
    ApplyStructuralStiffness();
}

void BulletCloth::SetDampingCoefficient(float value)
{
    m_Damping = value;
    SetFlags(m_Flags);
}

void BulletCloth::SetThickness(float value)
{
    m_Thickness = value;
    // The thickness serves as the collision margin of the shape; 0 becomes the smallest positive
    // margin.
    m_Body->getCollisionShape()->setMargin(Positive(value));
}

void BulletCloth::SetFriction(float value)
{
    m_Friction = value;
    // The library's dynamic friction coefficient runs from 0 to 1. The member keeps the caller's
    // value unclamped.
    m_Body->m_cfg.kDF = std::clamp(value, 0.0f, 1.0f);
}

void BulletCloth::SetPressure(float value)
{
    m_Pressure = value;
    SetFlags(m_Flags);
}

void BulletCloth::SetAttachmentResponseCoefficient(float value)
{
    m_AttachmentResponse = value;
}

void BulletCloth::UpdateFilter()
{
    btBroadphaseProxy* proxy = m_Body->getBroadphaseHandle();
    // The proxy exists only while the body is in the world.
    if (proxy == nullptr)
        return;
    // Only the low five bits of the group count: group 33 gives the same bit as group 1.
    proxy->m_collisionFilterGroup = int(1u << (m_Group & 31));
    proxy->m_collisionFilterMask = int(m_Scene.GetCollisionRow(m_Group));
    // Changed filter bits do not affect pairs the broadphase already holds. The refresh makes a
    // new proxy from the old one's group and mask, so both must be written before it.
    m_Scene.GetWorld().refreshBroadphaseProxy(m_Body);
}

// ---- sleep

void BulletCloth::WakeUp(float wakeCounter)
{
    m_Sleeping = false;
    m_WakeCounter = wakeCounter;
}

void BulletCloth::PutToSleep()
{
    m_Sleeping = true;
    m_WakeCounter = 0.0f;
    // Leftover velocities would otherwise carry the cloth on when it wakes.
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        m_Body->m_nodes[i].m_v.setZero();
}

void BulletCloth::UpdateSleep(float dt)
{
    // Cloths held to moving targets follow them and never fall asleep on their own.
    if (!m_Targets.empty())
        return;
    // A negative sleep velocity asks for the default. With exactly 0 the test below holds even for
    // a cloth at rest, so the cloth does not fall asleep here.
    const float velocity = m_SleepVelocity >= 0.0f ? m_SleepVelocity : kDefaultClothSleepVelocity;
    float fastest = 0.0f;
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        fastest = std::max(fastest, float(m_Body->m_nodes[i].m_v.length2()));
    // Squared speeds are compared, which saves a root per particle: the default 0.15 becomes
    // 0.0225. A single particle at or above the limit keeps the whole cloth awake.
    if (fastest >= velocity * velocity)
    {
        m_WakeCounter = std::max(m_WakeCounter, kKitWakeCounter);
        return;
    }
    // Only quiet steps in a row count down. With a counter of 0.05 and steps of 0.02 it goes 0.03,
    // 0.01, -0.01, and the third quiet step puts the cloth to sleep.
    m_WakeCounter -= dt;
    if (m_WakeCounter <= 0.0f)
        PutToSleep();
}

// ---- forces and placement

void BulletCloth::AddDirectedForceAtPos(const Vector3f& position, const Vector3f& force, float radius, int mode)
{
    const btVector3 origin = ToBullet(position);
    const btVector3 push = ToBullet(force);
    // The nearest particle matters only when no radius is given; a tie goes to the lower index.
    int nearest = -1;
    float nearestDistance = 0.0f;
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        const float distance = float((m_Body->m_nodes[i].m_x - origin).length());
        if (nearest < 0 || distance < nearestDistance)
        {
            nearest = i;
            nearestDistance = distance;
        }
    }
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        btSoftBody::Node& node = m_Body->m_nodes[i];
        const float distance = float((node.m_x - origin).length());
        // Without a radius only the nearest particle is pushed.
        const float weight = radius > 0.0f ? 1.0f - distance / radius : (i == nearest ? 1.0f : 0.0f);
        // The weight falls linearly from 1 at the position to 0 at the radius: with radius 2, a
        // particle 0.5 away gets 0.75. Fixed particles have inverse mass 0 and are skipped, which
        // also keeps the division below valid.
        if (weight <= 0.0f || node.m_im <= 0.0f)
            continue;
        // Impulses and velocity changes act on the velocity at once, while accelerations and
        // forces gather in m_f until the library integrates them. An acceleration is divided by
        // the inverse mass, that is, multiplied by the mass, to become a force. The smooth modes
        // act like the plain ones.
        switch (mode)
        {
        case kKitImpulse:
        case kKitSmoothImpulse:
            node.m_v += push * (weight * node.m_im);
            break;
        case kKitVelocityChange:
        case kKitSmoothVelocityChange:
            node.m_v += push * weight;
            break;
        case kKitAcceleration:
            node.m_f += push * (weight / node.m_im);
            break;
        default:
            node.m_f += push * weight;
            break;
        }
    }
}

// The buffer must hold a position for each current particle, including those that tearing added,
// with stride bytes from one to the next.
void BulletCloth::SetPositions(const void* positions, uint32_t stride)
{
    if (positions == nullptr)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(positions);
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        Vector3f p;
        std::memcpy(&p, bytes + size_t(i) * stride, sizeof p);
        btSoftBody::Node& node = m_Body->m_nodes[i];
        // The library takes velocity from the way between m_q and m_x, so both are set; the jump
        // then counts as a placement and not as motion.
        node.m_x = node.m_q = ToBullet(p);
        node.m_v.setZero();
    }
    m_Body->updateBounds();
}

void BulletCloth::CopyPerParticle(std::vector<Vector3f, LabelledAllocator<Vector3f, kMemPhysics>>& into, const void* vectors, uint32_t stride)
{
    // A null pointer leaves the vectors given earlier in force.
    if (vectors == nullptr)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(vectors);
    into.resize(size_t(m_Body->m_nodes.size()));
    for (size_t i = 0; i < into.size(); ++i)
        std::memcpy(&into[i], bytes + i * stride, sizeof(Vector3f));
}

void BulletCloth::SetConstrainPositions(const void* positions, uint32_t stride)
{
    // Targets alone hold nothing: HoldToTargets also needs the coefficients. They do stop
    // UpdateSleep from putting the cloth to sleep, though.
    CopyPerParticle(m_Targets, positions, stride);
}

void BulletCloth::SetConstrainNormals(const void* normals, uint32_t stride)
{
    CopyPerParticle(m_TargetNormals, normals, stride);
}

void BulletCloth::SetConstrainCoefficients(const void* coefficients, uint32_t stride)
{
    if (coefficients == nullptr)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(coefficients);
    m_MaxDistances.resize(size_t(m_Body->m_nodes.size()));
    m_CollisionSpheres.resize(m_MaxDistances.size());
    for (size_t i = 0; i < m_MaxDistances.size(); ++i)
    {
        // Reach, reach bias, sphere radius, sphere distance.
        std::memcpy(&m_MaxDistances[i], bytes + i * stride, sizeof(float));
        // The bias at byte 4 is skipped. With a stride of 16, particle 3 has its reach at byte 48
        // and its sphere at byte 56.
        std::memcpy(&m_CollisionSpheres[i], bytes + i * stride + 2 * sizeof(float), 2 * sizeof(float));
    }
}

void BulletCloth::HoldToTargets()
{
    // The arrays are set by separate calls and may be empty or shorter than the particle list;
    // only particles that have both a target and a reach are held.
    const size_t count = std::min({m_Targets.size(), m_MaxDistances.size(), size_t(m_Body->m_nodes.size())});
    for (size_t i = 0; i < count; ++i)
    {
        btSoftBody::Node& node = m_Body->m_nodes[int(i)];
        const btVector3 target = ToBullet(m_Targets[i]);
        const float reach = std::max(0.0f, m_MaxDistances[i]);
        const btVector3 offset = node.m_x - target;
        const float distance = float(offset.length());
        // As the reach is at least 0, getting past this test means the distance is positive, so
        // the division below is sound even with a reach of 0, which pins the particle to its
        // target.
        if (distance <= reach)
            continue;
        const btVector3 direction = offset / distance;
        // With the target at the origin and a reach of 0.5, a particle at (2,0,0) is brought back
        // to (0.5,0,0).
        node.m_x = target + direction * reach;
        // What carried the particle out no longer does.
        const float outward = float(node.m_v.dot(direction));
        if (outward > 0.0f)
            node.m_v -= direction * outward;
    }
    // Each particle stays out of its collision sphere: the sphere of its radius behind the
    // target, its centre the radius plus the sphere distance back along the target's normal,
    // so the cloth cannot pass through the skinned surface it follows.
    const size_t spheres = std::min({count, m_CollisionSpheres.size(), m_TargetNormals.size()});
    // This pass comes second, so where reach and sphere disagree the sphere wins.
    for (size_t i = 0; i < spheres; ++i)
    {
        const float radius = m_CollisionSpheres[i].radius;
        btVector3 normal = ToBullet(m_TargetNormals[i]);
        if (!(radius > 0.0f) || normal.length2() < 1e-12f)
            continue;
        normal.normalize();
        btSoftBody::Node& node = m_Body->m_nodes[int(i)];
        // With radius 1, sphere distance 0.1 and the normal pointing up, the centre lies 1.1 below
        // the target. The top of the sphere is then 0.1 below it, which is how far the particle
        // may sink behind the surface.
        const btVector3 centre = ToBullet(m_Targets[i]) - normal * (radius + std::max(0.0f, m_CollisionSpheres[i].distance));
        const btVector3 offset = node.m_x - centre;
        const float distance = float(offset.length());
        if (distance >= radius)
            continue;
        // A particle at the very centre has no direction of its own and leaves along the normal.
        const btVector3 direction = distance > 1e-6f ? offset / distance : normal;
        node.m_x = centre + direction * radius;
        const float inward = float(node.m_v.dot(direction));
        if (inward < 0.0f)
            node.m_v -= direction * inward;
    }
}

// ---- attachments

void BulletCloth::AttachToShape(KitShape& kitShape, uint32_t attachmentFlags)
{
    BulletShape& shape = static_cast<BulletShape&>(kitShape);
    // Anchors need a rigid body to hold on to; a shape without one attaches nothing.
    btRigidBody* body = shape.GetBulletActor().GetBody();
    const btCollisionShape* library = shape.GetLibraryShape();
    if (body == nullptr || library == nullptr)
        return;
    const btTransform frame = ToBullet(shape.GetGlobalPose());
    Vector3f boundsMin, boundsMax;
    shape.GetWorldBounds(boundsMin, boundsMax);
    const float reach = Positive(m_Thickness);
    // Only the library's influence turns the anchor's pull on the body off; one-way attachments
    // keep it, and the body's mass decides how far it follows.
    const float influence = (attachmentFlags & kKitClothAttachmentTwoWay) ? std::clamp(m_AttachmentResponse, 0.05f, 1.0f) : 1.0f;
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        const btVector3& x = m_Body->m_nodes[i].m_x;
        bool inside;
        // Convex shapes are tested by their true signed distance, negative inside. For other
        // shapes the world bounds stand in, so particles in the box but off the surface are
        // attached as well.
        if (library->isConvex())
        {
            btGjkEpaSolver2::sResults results;
            inside = btGjkEpaSolver2::SignedDistance(x, 0.0f, static_cast<const btConvexShape*>(library), frame, results) <= reach;
        }
        else
            inside = x.x() >= boundsMin.x - reach && x.x() <= boundsMax.x + reach && x.y() >= boundsMin.y - reach &&
                     x.y() <= boundsMax.y + reach && x.z() >= boundsMin.z - reach && x.z() <= boundsMax.z + reach;
        if (!inside)
            continue;
        // Entry i of m_Attachments describes anchor i of the library. The two lists must grow and
        // shrink together, or the tear flags and shapes would belong to the wrong anchors.
        m_Body->appendAnchor(i, body, false, influence);
        m_Attachments.push_back({&kitShape, (attachmentFlags & kKitClothAttachmentTearable) != 0});
    }
}

void BulletCloth::RemoveAnchor(int index)
{
    // The node is read first, because the swap and pop take this slot away from the anchor.
    btSoftBody::Node* node = m_Body->m_anchors[index].m_node;
    const int last = m_Body->m_anchors.size() - 1;
    m_Body->m_anchors.swap(index, last);
    m_Body->m_anchors.pop_back();
    std::swap(m_Attachments[size_t(index)], m_Attachments.back());
    m_Attachments.pop_back();
    bool stillAttached = false;
    // A particle can hold several anchors, for instance from two overlapping shapes, so its mark
    // may be cleared only when the last one is gone.
    for (int i = 0; i < m_Body->m_anchors.size(); ++i)
        stillAttached = stillAttached || m_Body->m_anchors[i].m_node == node;
    node->m_battach = stillAttached ? 1 : 0;
}

void BulletCloth::DetachFromShape(KitShape& shape)
{
    // RemoveAnchor moves the last anchor into the freed slot. Going backwards, that anchor has
    // already been looked at, so none is skipped.
    for (int i = m_Body->m_anchors.size() - 1; i >= 0; --i)
        if (m_Attachments[size_t(i)].shape == &shape)
            RemoveAnchor(i);
}

void BulletCloth::ForgetActor(const BulletActor& actor)
{
    // Anchors keep plain pointers to their body, so they have to go before the body does. An actor
    // without a body matches none, as AttachToShape never anchors to null.
    for (int i = m_Body->m_anchors.size() - 1; i >= 0; --i)
        if (m_Body->m_anchors[i].m_body == actor.GetBody())
            RemoveAnchor(i);
}

void BulletCloth::TearAttachments()
{
    // A tearable attachment lets go once its particle is farther from its pin than the tear
    // factor times the mean edge.
    const float limit = std::max(0.0f, m_AttachmentTearFactor) * m_AverageEdge;
    for (int i = m_Body->m_anchors.size() - 1; i >= 0; --i)
    {
        if (!m_Attachments[size_t(i)].tearable)
            continue;
        const btSoftBody::Anchor& anchor = m_Body->m_anchors[i];
        // m_local is the pin in the body's own frame, so the pin moves and turns with the body.
        // With a tear factor of 1.5 and a mean edge of 0.1, the attachment lets go beyond 0.15.
        const btVector3 pin = anchor.m_body->getWorldTransform() * anchor.m_local;
        if (float((anchor.m_node->m_x - pin).length()) > limit)
            RemoveAnchor(i);
    }
}

// ---- tearing

float BulletCloth::RestLength(int node0, int node1) const
{
    // Measured between the starting positions, not the present ones. A split particle shares its
    // parent's rest position, so their distance here is 0 and self collision leaves the pair
    // alone.
    return Magnitude(m_RestPositions[size_t(node0)] - m_RestPositions[size_t(node1)]);
}

bool BulletCloth::SplitNode(int index, const btVector3& away)
{
    btSoftBody& body = *m_Body;
    // Links, faces and anchors point straight at nodes. Appending past the reserved capacity would
    // move the array, so a full cloth refuses to split.
    if (body.m_nodes.size() >= body.m_nodes.capacity() || uint32_t(body.m_nodes.size()) >= m_Data.maxVertices)
        return false;
    btSoftBody::Node* node = &body.m_nodes[index];
    // The triangles of the particle on the far side of it from the stretch go to the new particle.
    std::vector<int, LabelledAllocator<int, kMemPhysics>> moved, kept;
    for (int f = 0; f < body.m_faces.size(); ++f)
    {
        const btSoftBody::Face& face = body.m_faces[f];
        if (face.m_n[0] != node && face.m_n[1] != node && face.m_n[2] != node)
            continue;
        // A triangle moves when its centre lies on the side that away points to. With the particle
        // at the origin and away along +x, a centre at x = 0.3 moves and one at x = -0.3 stays.
        const btVector3 centre = (face.m_n[0]->m_x + face.m_n[1]->m_x + face.m_n[2]->m_x) / 3.0f;
        (float((centre - node->m_x).dot(away)) > 0.0f ? moved : kept).push_back(f);
    }
    // Both sides need a triangle, or one of the two particles would be left without any; the
    // corner of a lone triangle therefore cannot split. Nothing has been changed up to here, so
    // refusing leaves the cloth as it was.
    if (moved.empty() || kept.empty())
        return false;
    // Each half takes half the mass, so the total stays the same. An inverse mass of 2 is a mass
    // of 0.5: the new particle gets 0.25, inverse 4, and the old one's inverse is doubled to 4
    // below. A fixed particle splits into two fixed ones.
    const float mass = node->m_im > 0.0f ? 0.5f / node->m_im : 0.0f;
    body.appendNode(node->m_x, mass);
    node = &body.m_nodes[index];
    btSoftBody::Node* split = &body.m_nodes[body.m_nodes.size() - 1];
    split->m_q = node->m_q;
    split->m_v = node->m_v;
    split->m_n = node->m_n;
    split->m_material = node->m_material;
    if (node->m_im > 0.0f)
        node->m_im *= 2.0f;
    auto inFaces = [&](const std::vector<int, LabelledAllocator<int, kMemPhysics>>& faces, const btSoftBody::Node* other) {
        for (int f : faces)
        {
            const btSoftBody::Face& face = body.m_faces[f];
            if (face.m_n[0] == other || face.m_n[1] == other || face.m_n[2] == other)
                return true;
        }
        return false;
    };
    // Links to particles only the moved triangles share follow them; links to particles both
    // sides share are doubled; bending links across the particle go.
    const int linkCount = body.m_links.size();
    // Going backwards makes the swap removal below sound: the link moved into slot l was either
    // visited already or added for the new particle. Links appended on the way lie beyond the
    // starting index and need no visit.
    for (int l = linkCount - 1; l >= 0; --l)
    {
        btSoftBody::Link& link = body.m_links[l];
        const int end = link.m_n[0] == node ? 0 : link.m_n[1] == node ? 1 : -1;
        if (end < 0)
            continue;
        if (link.m_bbending)
        {
            body.m_links.swap(l, body.m_links.size() - 1);
            body.m_links.pop_back();
            continue;
        }
        btSoftBody::Node* other = link.m_n[1 - end];
        const bool inMoved = inFaces(moved, other), inKept = inFaces(kept, other);
        if (inMoved && !inKept)
            link.m_n[end] = split;
        else if (inMoved && inKept)
        {
            // The rest length and material are copied first, because appending may move the link
            // array and leave the reference dangling. The new link would otherwise take the
            // present, stretched length as its rest length.
            const btScalar rest = link.m_rl;
            btSoftBody::Material* material = link.m_material;
            body.appendLink(split, other, material, false);
            body.m_links[body.m_links.size() - 1].m_rl = rest;
        }
    }
    // Triangles keep their number and order; only the corner pointers change, so the caller sees
    // the same triangles with some new indices.
    for (int f : moved)
        for (btSoftBody::Node*& corner : body.m_faces[f].m_n)
            if (corner == node)
                corner = split;
    const size_t parent = size_t(index);
    // The parent is the particle that was split, which may itself come from a tear. In a cloth of
    // 100, splitting 5 adds particle 100 with parent 5; splitting 100 then adds 101 with parent
    // 100.
    m_Parents.push_back(uint16_t(index));
    m_RestPositions.push_back(m_RestPositions[parent]);
    // The new particle inherits its parent's target, at the index that matches its node.
    if (parent < m_Targets.size())
        m_Targets.push_back(m_Targets[parent]);
    if (parent < m_MaxDistances.size())
        m_MaxDistances.push_back(m_MaxDistances[parent]);
    return true;
}

void BulletCloth::TearLinks()
{
    btSoftBody& body = *m_Body;
    // A factor below 1 would tear links at rest. With a factor of 1.5, a link of rest length 0.1
    // tears once it is longer than 0.15.
    const float factor = std::max(1.0f, m_TearFactor);
    bool tore = false;
    // The size is read anew each turn, since splitting adds and removes links; links doubled by an
    // earlier split are visited in the same pass.
    for (int l = 0; l < body.m_links.size(); ++l)
    {
        const btSoftBody::Link& link = body.m_links[l];
        if (link.m_bbending)
            continue;
        const btVector3 stretch = link.m_n[1]->m_x - link.m_n[0]->m_x;
        if (!(float(stretch.length()) > float(link.m_rl) * factor))
            continue;
        // Links hold pointers, so the index comes from the distance to the first node.
        const int a = int(link.m_n[0] - &body.m_nodes[0]), b = int(link.m_n[1] - &body.m_nodes[0]);
        // The first end is tried with the direction towards the second; only if it cannot split is
        // the second tried, with the direction reversed. One visit thus makes at most one split.
        if (SplitNode(a, stretch) || SplitNode(b, -stretch))
            tore = true;
    }
    if (!tore)
        return;
    // The links keep the rest lengths they had: only their solver constants follow the new ends.
    body.m_bUpdateRtCst = false;
    // Splitting changed inverse masses, and the link constants are built from them.
    body.updateLinkConstants();
    body.updateArea();
    body.updateNormals();
}

// ---- self collision

void BulletCloth::SolveSelfCollision()
{
    const float thickness = m_SelfCollisionThickness;
    btSoftBody& body = *m_Body;
    const int count = body.m_nodes.size();
    if (!(thickness > 0.0f) || count < 2)
        return;
    // Particles by grid cell of the thickness: each meets the particles of its own and the
    // neighbouring cells. Particles that were as close at rest are neighbours of the sheet itself.
    const float inverse = 1.0f / thickness;
    typedef std::pair<uint64_t, int> Cell;
    std::vector<Cell, LabelledAllocator<Cell, kMemPhysics>> cells(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const btVector3& x = body.m_nodes[i].m_x;
        // Rounding down keeps cells equally wide across zero: with thickness 0.02, 0.05 falls in
        // cell 2 and -0.01 in cell -1, where cutting off the fraction would put it in cell 0.
        cells[size_t(i)] = {CellKey(int(std::floor(x.x() * inverse)), int(std::floor(x.y() * inverse)), int(std::floor(x.z() * inverse))), i};
    }
    std::sort(cells.begin(), cells.end());
    for (int i = 0; i < count; ++i)
    {
        btSoftBody::Node& a = body.m_nodes[i];
        const int cx = int(std::floor(a.m_x.x() * inverse)), cy = int(std::floor(a.m_x.y() * inverse)), cz = int(std::floor(a.m_x.z() * inverse));
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz)
                {
                    const uint64_t key = CellKey(cx + dx, cy + dy, cz + dz);
                    // Cells are sorted by key, then by particle. Index -1 sorts before every real
                    // particle, so the search lands on the first entry of the key.
                    auto it = std::lower_bound(cells.begin(), cells.end(), std::make_pair(key, -1));
                    for (; it != cells.end() && it->first == key; ++it)
                    {
                        const int j = it->second;
                        // Both particles of a pair find each other; taking only the higher index
                        // handles the pair once.
                        if (j <= i)
                            continue;
                        btSoftBody::Node& b = body.m_nodes[j];
                        const btVector3 offset = b.m_x - a.m_x;
                        const float distance = float(offset.length());
                        const float weights = a.m_im + b.m_im;
                        // Two fixed particles cannot be moved, and particles at the same spot give
                        // no direction to push in; both cases would also divide by zero below.
                        if (distance >= thickness || !(weights > 0.0f) || RestLength(i, j) < thickness || distance <= 0.0f)
                            continue;
                        // The overlap is shared by inverse mass, so the lighter particle moves
                        // more. At thickness 0.02 and distance 0.015, two equal particles move
                        // 0.0025 each and end up 0.02 apart.
                        const btVector3 push = offset * ((thickness - distance) / (distance * weights));
                        a.m_x -= push * a.m_im;
                        b.m_x += push * b.m_im;
                    }
                }
    }
}

// ---- the step

void BulletCloth::PrepareStep(float dt)
{
    // The library damps velocities by its coefficient every step: the cloth's coefficient is the
    // fraction lost per second.
    const float damping = std::clamp(m_Damping, 0.0f, 0.999f);
    // The power makes the loss independent of the step length. With a coefficient of 0.75 and
    // steps of 0.5 s, each step takes 1 - 0.25^0.5 = 0.5, and after one second a quarter of the
    // velocity is left.
    m_Body->m_cfg.kDP = (m_Flags & kKitClothDamping) ? 1.0f - std::pow(1.0f - damping, dt) : 0.0f;
    const bool simulated = Simulated();
    // The state is forced each step so that the library follows the cloth's own sleep logic and
    // not its own.
    m_Body->forceActivationState(simulated ? ACTIVE_TAG : ISLAND_SLEEPING);
    if (!simulated)
        return;
    btVector3 acceleration = ToBullet(m_ExternalAcceleration);
    // The library always applies the world's gravity: a cloth without gravity cancels it.
    if (!(m_Flags & kKitClothGravity))
        acceleration -= m_Body->m_worldInfo->m_gravity;
    if (acceleration.isZero())
        return;
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        btSoftBody::Node& node = m_Body->m_nodes[i];
        // The library multiplies forces by the inverse mass, so dividing here gives every particle
        // the same acceleration. Fixed particles are left out, as their inverse mass is 0.
        if (node.m_im > 0.0f)
            node.m_f += acceleration / node.m_im;
    }
}

// The order matters. Tearing comes first so that new particles take part in what follows; targets
// come after self collision and so have the last word on positions. Normals and bounds are
// refreshed once all moves are done.
void BulletCloth::AfterStep(float dt)
{
    if (!Simulated())
        return;
    // The cloth's flag and the mesh must both allow tearing.
    if ((m_Flags & kKitClothTearable) && m_Mesh->IsTearable())
        TearLinks();
    if (m_Flags & kKitClothSelfCollision)
        SolveSelfCollision();
    HoldToTargets();
    TearAttachments();
    m_Body->updateNormals();
    m_Body->updateBounds();
    UpdateSleep(dt);
}

void BulletCloth::WriteResults()
{
    btSoftBody& body = *m_Body;
    // Only as many particles are written as the caller's buffers can hold.
    const uint32_t particles = std::min(uint32_t(body.m_nodes.size()), m_Data.maxVertices);
    for (uint32_t i = 0; i < particles; ++i)
    {
        const btSoftBody::Node& node = body.m_nodes[int(i)];
        m_Data.positions[i] = FromBullet(node.m_x);
        if (m_Data.normals != nullptr)
            m_Data.normals[i] = FromBullet(node.m_n);
    }
    *m_Data.numVertices = particles;
    const btSoftBody::Node* first = body.m_nodes.size() > 0 ? &body.m_nodes[0] : nullptr;
    // Dividing by 3 first keeps to whole triangles: room for 8 indices takes 2 triangles.
    const uint32_t triangles = std::min(uint32_t(body.m_faces.size()), m_Data.maxIndices / 3);
    for (uint32_t f = 0; f < triangles; ++f)
        for (int k = 0; k < 3; ++k)
            m_Data.indices[f * 3 + uint32_t(k)] = uint16_t(body.m_faces[int(f)].m_n[k] - first);
    *m_Data.numIndices = triangles * 3;
    if (m_Data.parentIndices != nullptr)
    {
        // Parents have a limit of their own, so this list may be shorter than the particle list;
        // the stored count tells how many were written.
        const uint32_t parents = std::min(uint32_t(m_Parents.size()), m_Data.maxParentIndices);
        std::memcpy(m_Data.parentIndices, m_Parents.data(), parents * sizeof(uint16_t));
        *m_Data.numParentIndices = parents;
    }
}
