using System;

namespace OrbelEngine
{
    // How a force argument is applied: as a force or an impulse (scaled by the mass), or as a
    // velocity change or an acceleration (whatever the mass).
    public enum ForceMode
    {
        Force = 0,
        Impulse = 1,
        VelocityChange = 2,
        Acceleration = 5,
    }

    // Which motions of a body the solver keeps still.
    [Flags]
    public enum RigidbodyConstraints
    {
        None = 0,
        FreezePositionX = 1 << 1,
        FreezePositionY = 1 << 2,
        FreezePositionZ = 1 << 3,
        FreezeRotationX = 1 << 4,
        FreezeRotationY = 1 << 5,
        FreezeRotationZ = 1 << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    }

    // How the transform of a body moves between fixed steps.
    public enum RigidbodyInterpolation
    {
        None = 0,
        Interpolate = 1,
        Extrapolate = 2,
    }

    // Whether a fast body is swept against static colliders between steps.
    public enum CollisionDetectionMode
    {
        Discrete = 0,
        Continuous = 1,
        ContinuousDynamic = 2,
    }

    // A body the physics moves: velocities, mass properties, forces and sweeps.
    public partial class Rigidbody : Component
    {
        const float kInfinity = float.PositiveInfinity;

        public Rigidbody()
        {
        }

        public Vector3 velocity
        {
            get { Vector3 value; INTERNAL_get_velocity(out value); return value; }
            set { INTERNAL_set_velocity(ref value); }
        }

        public Vector3 angularVelocity
        {
            get { Vector3 value; INTERNAL_get_angularVelocity(out value); return value; }
            set { INTERNAL_set_angularVelocity(ref value); }
        }

        public Vector3 centerOfMass
        {
            get { Vector3 value; INTERNAL_get_centerOfMass(out value); return value; }
            set { INTERNAL_set_centerOfMass(ref value); }
        }

        public Vector3 worldCenterOfMass
        {
            get { Vector3 value; INTERNAL_get_worldCenterOfMass(out value); return value; }
        }

        public Quaternion inertiaTensorRotation
        {
            get { Quaternion value; INTERNAL_get_inertiaTensorRotation(out value); return value; }
            set { INTERNAL_set_inertiaTensorRotation(ref value); }
        }

        public Vector3 inertiaTensor
        {
            get { Vector3 value; INTERNAL_get_inertiaTensor(out value); return value; }
            set { INTERNAL_set_inertiaTensor(ref value); }
        }

        public Vector3 position
        {
            get { Vector3 value; INTERNAL_get_position(out value); return value; }
            set { INTERNAL_set_position(ref value); }
        }

        public Quaternion rotation
        {
            get { Quaternion value; INTERNAL_get_rotation(out value); return value; }
            set { INTERNAL_set_rotation(ref value); }
        }

        public void SetMaxAngularVelocity(float a)
        {
            maxAngularVelocity = a;
        }

        public void SetDensity(float density)
        {
            INTERNAL_CALL_SetDensity(density);
        }

        // ---- forces

        public void AddForce(Vector3 force, ForceMode mode)
        {
            INTERNAL_CALL_AddForce(ref force, mode);
        }

        public void AddForce(Vector3 force)
        {
            AddForce(force, ForceMode.Force);
        }

        public void AddForce(float x, float y, float z)
        {
            AddForce(x, y, z, ForceMode.Force);
        }

        public void AddForce(float x, float y, float z, ForceMode mode)
        {
            AddForce(new Vector3(x, y, z), mode);
        }

        public void AddRelativeForce(Vector3 force, ForceMode mode)
        {
            INTERNAL_CALL_AddRelativeForce(ref force, mode);
        }

        public void AddRelativeForce(Vector3 force)
        {
            AddRelativeForce(force, ForceMode.Force);
        }

        public void AddRelativeForce(float x, float y, float z)
        {
            AddRelativeForce(x, y, z, ForceMode.Force);
        }

        public void AddRelativeForce(float x, float y, float z, ForceMode mode)
        {
            AddRelativeForce(new Vector3(x, y, z), mode);
        }

        public void AddTorque(Vector3 torque, ForceMode mode)
        {
            INTERNAL_CALL_AddTorque(ref torque, mode);
        }

        public void AddTorque(Vector3 torque)
        {
            AddTorque(torque, ForceMode.Force);
        }

        public void AddTorque(float x, float y, float z)
        {
            AddTorque(x, y, z, ForceMode.Force);
        }

        public void AddTorque(float x, float y, float z, ForceMode mode)
        {
            AddTorque(new Vector3(x, y, z), mode);
        }

        public void AddRelativeTorque(Vector3 torque, ForceMode mode)
        {
            INTERNAL_CALL_AddRelativeTorque(ref torque, mode);
        }

        public void AddRelativeTorque(Vector3 torque)
        {
            AddRelativeTorque(torque, ForceMode.Force);
        }

        public void AddRelativeTorque(float x, float y, float z)
        {
            AddRelativeTorque(x, y, z, ForceMode.Force);
        }

        public void AddRelativeTorque(float x, float y, float z, ForceMode mode)
        {
            AddRelativeTorque(new Vector3(x, y, z), mode);
        }

        public void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode)
        {
            INTERNAL_CALL_AddForceAtPosition(ref force, ref position, mode);
        }

        public void AddForceAtPosition(Vector3 force, Vector3 position)
        {
            AddForceAtPosition(force, position, ForceMode.Force);
        }

        public void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                      float upwardsModifier, ForceMode mode)
        {
            INTERNAL_CALL_AddExplosionForce(explosionForce, ref explosionPosition, explosionRadius, upwardsModifier, mode);
        }

        public void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                      float upwardsModifier)
        {
            AddExplosionForce(explosionForce, explosionPosition, explosionRadius, upwardsModifier, ForceMode.Force);
        }

        public void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius)
        {
            AddExplosionForce(explosionForce, explosionPosition, explosionRadius, 0.0f, ForceMode.Force);
        }

        // ---- points and motion

        public Vector3 ClosestPointOnBounds(Vector3 position)
        {
            Vector3 result;
            INTERNAL_CALL_ClosestPointOnBounds(ref position, out result);
            return result;
        }

        public Vector3 GetRelativePointVelocity(Vector3 relativePoint)
        {
            Vector3 result;
            INTERNAL_CALL_GetRelativePointVelocity(ref relativePoint, out result);
            return result;
        }

        public Vector3 GetPointVelocity(Vector3 worldPoint)
        {
            Vector3 result;
            INTERNAL_CALL_GetPointVelocity(ref worldPoint, out result);
            return result;
        }

        public void MovePosition(Vector3 position)
        {
            INTERNAL_CALL_MovePosition(ref position);
        }

        public void MoveRotation(Quaternion rot)
        {
            INTERNAL_CALL_MoveRotation(ref rot);
        }

        public void Sleep()
        {
            INTERNAL_CALL_Sleep();
        }

        public bool IsSleeping()
        {
            return INTERNAL_CALL_IsSleeping();
        }

        public void WakeUp()
        {
            INTERNAL_CALL_WakeUp();
        }

        // ---- sweeps of the body's colliders

        public bool SweepTest(Vector3 direction, out RaycastHit hitInfo, float distance)
        {
            return INTERNAL_CALL_SweepTest(ref direction, out hitInfo, distance);
        }

        public bool SweepTest(Vector3 direction, out RaycastHit hitInfo)
        {
            return SweepTest(direction, out hitInfo, kInfinity);
        }

        public RaycastHit[] SweepTestAll(Vector3 direction, float distance)
        {
            return INTERNAL_CALL_SweepTestAll(ref direction, distance);
        }

        public RaycastHit[] SweepTestAll(Vector3 direction)
        {
            return SweepTestAll(direction, kInfinity);
        }
    }
}
