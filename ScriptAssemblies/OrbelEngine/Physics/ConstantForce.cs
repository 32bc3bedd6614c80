namespace OrbelEngine
{
    // Pushes the body of its game object with fixed world and body-space forces and torques at
    // every fixed step.
    public partial class ConstantForce : Behaviour
    {
        public ConstantForce()
        {
        }

        public Vector3 force
        {
            get { Vector3 value; INTERNAL_get_force(out value); return value; }
            set { INTERNAL_set_force(ref value); }
        }

        public Vector3 relativeForce
        {
            get { Vector3 value; INTERNAL_get_relativeForce(out value); return value; }
            set { INTERNAL_set_relativeForce(ref value); }
        }

        public Vector3 torque
        {
            get { Vector3 value; INTERNAL_get_torque(out value); return value; }
            set { INTERNAL_set_torque(ref value); }
        }

        public Vector3 relativeTorque
        {
            get { Vector3 value; INTERNAL_get_relativeTorque(out value); return value; }
            set { INTERNAL_set_relativeTorque(ref value); }
        }
    }
}
