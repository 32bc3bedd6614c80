#include "Physics2D/Bindings/Physics2DBindings.h"

#include "Physics2D/BoxCollider2D.h"
#include "Physics2D/Collider2D.h"
#include "Physics2D/CollisionListener2D.h"
#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Rigidbody2D.h"

#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingObjectWrapper.h"

#include <cstring>

namespace
{
ScriptingObjectPtr Wrap2D(Object* object)
{
    return object != nullptr ? ObjectToScriptingObject(object) : nullptr;
}

// Each field is written at the offset the runtime gives for its name, references through the
// write barrier; a class without the field gets nothing written there.
void StoreVector(char* base, int offset, const Vector2f& value)
{
    if (offset >= 0)
        std::memcpy(base + offset, &value, sizeof(value));
}

void StoreReference(char* base, int offset, ScriptingObjectPtr value)
{
    if (offset >= 0)
        ScriptingStoreObjectReference(base + offset, value);
}

// The managed Collision2D of a queued record, as its receiver sees the other party.
void* ConvertCollision2D(const ColliderPairRecord& record)
{
    ScriptingClassPtr collisionClass = GetScriptingHost().common.Class(kCommonCollision2D);
    ScriptingClassPtr contactClass = GetScriptingHost().common.Class(kCommonContactPoint2D);
    if (collisionClass == nullptr || contactClass == nullptr)
        return nullptr;
    const Collision2DView view = GetCollision2DView(record);
    const int count = record.contactPointCount < 0 ? 0 : (record.contactPointCount > 2 ? 2 : record.contactPointCount);
    ScriptingArrayPtr contacts = ScriptingArrayNew(contactClass, count);
    const int elementSize = ScriptingClassGetValueSize(contactClass);
    for (int i = 0; i < count; ++i)
    {
        char* to = static_cast<char*>(ScriptingArrayElementAddress(contacts, i, elementSize));
        StoreVector(to, ScriptingClassGetValueFieldOffset(contactClass, "m_Point"), record.points[i]);
        StoreVector(to, ScriptingClassGetValueFieldOffset(contactClass, "m_Normal"), view.normal);
        StoreReference(to, ScriptingClassGetValueFieldOffset(contactClass, "m_Collider"), Wrap2D(view.collider));
        StoreReference(to, ScriptingClassGetValueFieldOffset(contactClass, "m_OtherCollider"), Wrap2D(view.ownCollider));
    }
    ScriptingObjectPtr collision = ScriptingObjectNew(collisionClass);
    char* base = reinterpret_cast<char*>(collision);
    StoreReference(base, ScriptingClassGetFieldOffset(collisionClass, "m_Rigidbody"), Wrap2D(view.rigidbody));
    StoreReference(base, ScriptingClassGetFieldOffset(collisionClass, "m_Collider"), Wrap2D(view.collider));
    StoreReference(base, ScriptingClassGetFieldOffset(collisionClass, "m_Contacts"), reinterpret_cast<ScriptingObjectPtr>(contacts));
    StoreVector(base, ScriptingClassGetFieldOffset(collisionClass, "m_RelativeVelocity"), view.relativeVelocity);
    return collision;
}

// 2D collision messages to scripts are converted here once the bindings are linked in.
struct InstallCollision2DConverter
{
    InstallCollision2DConverter() { SetCollision2DConverter(&ConvertCollision2D); }
};
const InstallCollision2DConverter kInstallCollision2DConverter;
} // namespace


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
