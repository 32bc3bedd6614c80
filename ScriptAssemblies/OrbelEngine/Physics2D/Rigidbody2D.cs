namespace OrbelEngine
{
    // How a force is applied: a force for the next step, or an impulse at once.
    public enum ForceMode2D
    {
        Force = 0,
        Impulse = 1,
    }

    public enum RigidbodyInterpolation2D
    {
        None = 0,
        Interpolate = 1,
        Extrapolate = 2,
    }

    public enum RigidbodySleepMode2D
    {
        NeverSleep = 0,
        StartAwake = 1,
        StartAsleep = 2,
    }

    public enum CollisionDetectionMode2D
    {
        None = 0,
        Continuous = 1,
    }

    // Whether the collider could build its shape.
    public enum ColliderErrorState2D
    {
        None = 0,
        NoShapes = 1,
    }

    // A body of the 2D world; its Transform follows the body's position and z rotation. Angles
    // are degrees.
    public partial class Rigidbody2D
    {
        public void MovePosition(Vector2 position)
        {
            INTERNAL_CALL_MovePosition(ref position);
        }

        public void MoveRotation(float angle)
        {
            INTERNAL_CALL_MoveRotation(angle);
        }

        public void AddForce(Vector2 force)
        {
            AddForce(force, ForceMode2D.Force);
        }

        public void AddForce(Vector2 force, ForceMode2D mode)
        {
            INTERNAL_CALL_AddForce(ref force, mode);
        }

        public void AddRelativeForce(Vector2 relativeForce)
        {
            AddRelativeForce(relativeForce, ForceMode2D.Force);
        }

        public void AddRelativeForce(Vector2 relativeForce, ForceMode2D mode)
        {
            INTERNAL_CALL_AddRelativeForce(ref relativeForce, mode);
        }

        public void AddForceAtPosition(Vector2 force, Vector2 position)
        {
            AddForceAtPosition(force, position, ForceMode2D.Force);
        }

        public void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode)
        {
            INTERNAL_CALL_AddForceAtPosition(ref force, ref position, mode);
        }

        public void AddTorque(float torque)
        {
            AddTorque(torque, ForceMode2D.Force);
        }

        // A world point in the body's space.
        public Vector2 GetPoint(Vector2 point)
        {
            Vector2 value;
            Rigidbody2D_CUSTOM_INTERNAL_GetPoint(this, point, out value);
            return value;
        }

        // A point in the body's space in the world.
        public Vector2 GetRelativePoint(Vector2 relativePoint)
        {
            Vector2 value;
            Rigidbody2D_CUSTOM_INTERNAL_GetRelativePoint(this, relativePoint, out value);
            return value;
        }

        public Vector2 GetVector(Vector2 vector)
        {
            Vector2 value;
            Rigidbody2D_CUSTOM_INTERNAL_GetVector(this, vector, out value);
            return value;
        }

        public Vector2 GetRelativeVector(Vector2 relativeVector)
        {
            Vector2 value;
            Rigidbody2D_CUSTOM_INTERNAL_GetRelativeVector(this, relativeVector, out value);
            return value;
        }

        // The velocity of the body's material at a world point.
        public Vector2 GetPointVelocity(Vector2 point)
        {
            Vector2 value;
            Rigidbody2D_CUSTOM_INTERNAL_GetPointVelocity(this, point, out value);
            return value;
        }

        public Vector2 GetRelativePointVelocity(Vector2 relativePoint)
        {
            Vector2 value;
            Rigidbody2D_CUSTOM_INTERNAL_GetRelativePointVelocity(this, relativePoint, out value);
            return value;
        }

        private static void Rigidbody2D_CUSTOM_INTERNAL_GetPoint(Rigidbody2D rigidbody, Vector2 point, out Vector2 value)
        {
            INTERNAL_CALL_Rigidbody2D_CUSTOM_INTERNAL_GetPoint(rigidbody, ref point, out value);
        }

        private static void Rigidbody2D_CUSTOM_INTERNAL_GetRelativePoint(Rigidbody2D rigidbody, Vector2 relativePoint, out Vector2 value)
        {
            INTERNAL_CALL_Rigidbody2D_CUSTOM_INTERNAL_GetRelativePoint(rigidbody, ref relativePoint, out value);
        }

        private static void Rigidbody2D_CUSTOM_INTERNAL_GetVector(Rigidbody2D rigidbody, Vector2 vector, out Vector2 value)
        {
            INTERNAL_CALL_Rigidbody2D_CUSTOM_INTERNAL_GetVector(rigidbody, ref vector, out value);
        }

        private static void Rigidbody2D_CUSTOM_INTERNAL_GetRelativeVector(Rigidbody2D rigidbody, Vector2 relativeVector, out Vector2 value)
        {
            INTERNAL_CALL_Rigidbody2D_CUSTOM_INTERNAL_GetRelativeVector(rigidbody, ref relativeVector, out value);
        }

        private static void Rigidbody2D_CUSTOM_INTERNAL_GetPointVelocity(Rigidbody2D rigidbody, Vector2 point, out Vector2 value)
        {
            INTERNAL_CALL_Rigidbody2D_CUSTOM_INTERNAL_GetPointVelocity(rigidbody, ref point, out value);
        }

        private static void Rigidbody2D_CUSTOM_INTERNAL_GetRelativePointVelocity(Rigidbody2D rigidbody, Vector2 relativePoint, out Vector2 value)
        {
            INTERNAL_CALL_Rigidbody2D_CUSTOM_INTERNAL_GetRelativePointVelocity(rigidbody, ref relativePoint, out value);
        }
    }

    public partial class Collider2D
    {
        // Whether the point lies in the collider's shapes.
        public bool OverlapPoint(Vector2 point)
        {
            return INTERNAL_CALL_OverlapPoint(ref point);
        }
    }

    // The friction and bounciness colliders give their shapes when they build them.
    public partial class PhysicsMaterial2D
    {
        public PhysicsMaterial2D()
        {
            Internal_Create(this, null);
        }

        public PhysicsMaterial2D(string name)
        {
            Internal_Create(this, name);
        }
    }
}
