#pragma once

class GameObject;

// The shapes scripts ask for by value.
enum PrimitiveType
{
    kPrimitiveSphere = 0,
    kPrimitiveCapsule = 1,
    kPrimitiveCylinder = 2,
    kPrimitiveCube = 3,
    kPrimitivePlane = 4,
    kPrimitiveQuad = 5,
};

// A new active game object named after the shape with a transform, a mesh filter holding the
// shape's built-in mesh (an empty reference when the built-in resources lack it), the shape's
// collider fitted to that mesh and a mesh renderer with the default material. Null, creating
// nothing, for a type outside 0 to 5.
GameObject* CreatePrimitive(int type);
