#include "Physics2D/Bindings/Physics2DBindings.h"

#include "Physics2D/BoxCollider2D.h"
#include "Physics2D/Collider2D.h"
#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Rigidbody2D.h"


Collider2D* ScriptPhysics2D_OverlapPoint(const Vector2f* point, int layerMask, float minDepth, float maxDepth)
{
    Physics2DManager* manager = GetPhysics2DManager();
    if (manager == nullptr)
        return nullptr;
    return manager->OverlapPoint(*point, Query2DFilter(layerMask, minDepth, maxDepth));
}

Vector2f ScriptRigidbody2D_GetVelocity(Rigidbody2D* self)
{
    return self->GetVelocity();
}

void ScriptRigidbody2D_SetVelocity(Rigidbody2D* self, const Vector2f* value)
{
    self->SetVelocity(*value);
}

Rigidbody2D* ScriptCollider2D_GetAttachedRigidbody(Collider2D* self)
{
    return self->GetAttachedRigidbody();
}

bool ScriptCollider2D_OverlapPoint(Collider2D* self, Vector2f point)
{
    return self->OverlapPoint(point);
}

Vector2f ScriptBoxCollider2D_GetSize(BoxCollider2D* self)
{
    return self->GetSize();
}

void ScriptBoxCollider2D_SetSize(BoxCollider2D* self, const Vector2f* value)
{
    self->SetSize(*value);
}
