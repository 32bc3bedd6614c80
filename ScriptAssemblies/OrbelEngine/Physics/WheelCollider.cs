namespace OrbelEngine
{
    // A tire's force over its slip: it rises to the extremum, falls to the asymptote and stays
    // there, scaled by the stiffness factor.
    public struct WheelFrictionCurve
    {
        private float m_ExtremumSlip;
        private float m_ExtremumValue;
        private float m_AsymptoteSlip;
        private float m_AsymptoteValue;
        private float m_StiffnessFactor;

        public float extremumSlip { get { return m_ExtremumSlip; } set { m_ExtremumSlip = value; } }
        public float extremumValue { get { return m_ExtremumValue; } set { m_ExtremumValue = value; } }
        public float asymptoteSlip { get { return m_AsymptoteSlip; } set { m_AsymptoteSlip = value; } }
        public float asymptoteValue { get { return m_AsymptoteValue; } set { m_AsymptoteValue = value; } }
        public float stiffnessFactor { get { return m_StiffnessFactor; } set { m_StiffnessFactor = value; } }
    }

    // What a wheel stands on, in the engine's layout: the contact, the wheel's directions on the
    // ground, the suspension's force, both slips and the collider touched.
    public struct WheelGroundHit
    {
        private Vector3 m_Point;
        private Vector3 m_Normal;
        private Vector3 m_ForwardDirection;
        private Vector3 m_SidewaysDirection;
        private float m_Force;
        private float m_ForwardSlip;
        private float m_SidewaysSlip;
        private Collider m_Collider;

        public Collider collider { get { return m_Collider; } set { m_Collider = value; } }
        public Vector3 point { get { return m_Point; } set { m_Point = value; } }
        public Vector3 normal { get { return m_Normal; } set { m_Normal = value; } }
        public Vector3 forwardDirection { get { return m_ForwardDirection; } set { m_ForwardDirection = value; } }
        public Vector3 sidewaysDirection { get { return m_SidewaysDirection; } set { m_SidewaysDirection = value; } }
        public float force { get { return m_Force; } set { m_Force = value; } }
        public float forwardSlip { get { return m_ForwardSlip; } set { m_ForwardSlip = value; } }
        public float sidewaysSlip { get { return m_SidewaysSlip; } set { m_SidewaysSlip = value; } }
    }

    // A ray-cast wheel on the body above it: suspension, tire friction, motor, brake and steering.
    public partial class WheelCollider : Collider
    {
        public Vector3 center
        {
            get { Vector3 value; INTERNAL_get_center(out value); return value; }
            set { INTERNAL_set_center(ref value); }
        }

        public JointSpring suspensionSpring
        {
            get { JointSpring value; INTERNAL_get_suspensionSpring(out value); return value; }
            set { INTERNAL_set_suspensionSpring(ref value); }
        }

        public WheelFrictionCurve forwardFriction
        {
            get { WheelFrictionCurve value; INTERNAL_get_forwardFriction(out value); return value; }
            set { INTERNAL_set_forwardFriction(ref value); }
        }

        public WheelFrictionCurve sidewaysFriction
        {
            get { WheelFrictionCurve value; INTERNAL_get_sidewaysFriction(out value); return value; }
            set { INTERNAL_set_sidewaysFriction(ref value); }
        }
    }
}
