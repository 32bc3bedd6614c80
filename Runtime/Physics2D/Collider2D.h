#pragma once

#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Vector2.h"
#include "ObjectModel/PPtr.h"
#include "Scene/Behaviour.h"

#include <vector>

class b2Body;
class b2Fixture;
class b2Shape;
class PhysicsMaterial2D;
class Rigidbody2D;
struct b2FixtureDef;

// Base of the 2D colliders: turns the subclass's shape into fixtures on the nearest active
// Rigidbody2D of the game object or an ancestor, or on the world's ground body. Shapes are baked
// in body space, so any Transform change rebuilds them. Main thread only.
class Collider2D : public Behaviour
{
    ORBEL_ABSTRACT_CLASS(Collider2D, Behaviour, 53)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    Collider2D(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~Collider2D() override;

    void Reset() override;
    void OnLoadedOrCreated(int awakeMode) override;
    void Deactivate(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    static void InitializeClass();

    // Builds the shape(s) and calls CreateFixtures; nothing when the shape is invalid (error set).
    virtual void CreateShape(Rigidbody2D* excluded) = 0;

    void RecreateFixtures(bool keepContacts, Rigidbody2D* excluded);
    void DestroyFixtures(bool keepContacts);
    // The body the fixtures go on, and the matrix from the collider's local space to its space.
    b2Body* FindAttachBody(Rigidbody2D* excluded, Matrix4x4f& toBody);
    Rigidbody2D* GetAttachedRigidbody() const;
    int GetShapeCount() const { return int(m_Fixtures.size()); }
    bool GetErrorState() const { return m_ErrorState; }
    const std::vector<b2Fixture*>& GetFixtures() const { return m_Fixtures; }
    // The union of the fixtures' boxes; a point at the Transform without fixtures.
    AABB GetBounds();
    bool OverlapPoint(const Vector2f& point);
    void Refilter();

    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    PPtr<PhysicsMaterial2D> GetSharedMaterial() const { return m_Material; }
    void SetSharedMaterial(PPtr<PhysicsMaterial2D> material) { m_Material = material; }
    void OnTransformChanged(int flags);

protected:
    // One fixture per shape (or one of the definition's own shape), with the material, density 1,
    // the collider as user data and the trigger flag.
    void CreateFixtures(b2FixtureDef& def, b2Body& body, const std::vector<const b2Shape*>* shapes);
    // One fixture of the shape with the primitive colliders' filter (category 1, mask 0xFFFF).
    void CreateSingleFixture(const b2Shape& shape, b2Body& body);
    void SetErrorState() { m_ErrorState = true; }
    // Moves the last fixture made into the back fixtures: it carries the other side of a
    // one-sided shape and counts as no shape of its own (shape count, bounds, point tests).
    void KeepLastFixtureAsBack();

    PPtr<PhysicsMaterial2D> m_Material;
    bool m_IsTrigger = false;
    bool m_ErrorState = false;
    std::vector<b2Fixture*> m_Fixtures;
    std::vector<b2Fixture*> m_BackFixtures;
};

// Whether the points (body space) make a non-degenerate convex polygon for Box2D; the welded hull
// in counter-clockwise order when they do.
bool IsValidPolygon2D(const Vector2f* points, int count, std::vector<Vector2f>* hull = nullptr);
// Whether the library can hold the shape (body space, or a query's shape about its origin): its
// mass, centre and rotational inertia at density 1, and the inertia of the heaviest body moved to
// that centre, stay floats. Beyond that the library's own checks end the process.
bool ShapeFitsPhysics2D(const b2Shape& shape);
// The heaviest mass a body takes.
const float kLargestMass2D = 1000000.0f;

ORBEL_DECLARE_CLASS_ENTRY(Collider2D);
