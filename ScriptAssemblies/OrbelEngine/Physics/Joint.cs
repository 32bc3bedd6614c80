namespace OrbelEngine
{
    // A motor toward a target speed in degrees per second with at most its force; free spin lets
    // the joint outrun the target. The engine's layout: free spin sits in a 32-bit slot of which
    // the accessor uses the first byte.
    public struct JointMotor
    {
        private float m_TargetVelocity;
        private float m_Force;
        private int m_FreeSpin;

        public float targetVelocity { get { return m_TargetVelocity; } set { m_TargetVelocity = value; } }
        public float force { get { return m_Force; } set { m_Force = value; } }
        public bool freeSpin
        {
            get { return (m_FreeSpin & 0xFF) != 0; }
            set { m_FreeSpin = (m_FreeSpin & ~0xFF) | (value ? 1 : 0); }
        }
    }

    // An angle range in degrees with a bounce at each end; each end carries a further value the
    // engine keeps for the physics library, zero in a new value.
    public struct JointLimits
    {
        // The two reserved values are only carried, never read here.
#pragma warning disable 169
        private float m_Min;
        private float m_MinBounce;
        private float m_MinHardness;
        private float m_Max;
        private float m_MaxBounce;
        private float m_MaxHardness;
#pragma warning restore 169

        public float min { get { return m_Min; } set { m_Min = value; } }
        public float minBounce { get { return m_MinBounce; } set { m_MinBounce = value; } }
        public float max { get { return m_Max; } set { m_Max = value; } }
        public float maxBounce { get { return m_MaxBounce; } set { m_MaxBounce = value; } }
    }

    // A joint limit with a bounce and a softening spring: degrees for angles, a distance for
    // linear limits. `bounce` is a second name for `bounciness`.
    public struct SoftJointLimit
    {
        private float m_Limit;
        private float m_Bounciness;
        private float m_Spring;
        private float m_Damper;

        public float limit { get { return m_Limit; } set { m_Limit = value; } }
        public float spring { get { return m_Spring; } set { m_Spring = value; } }
        public float damper { get { return m_Damper; } set { m_Damper = value; } }
        public float bounciness { get { return m_Bounciness; } set { m_Bounciness = value; } }
        public float bounce { get { return m_Bounciness; } set { m_Bounciness = value; } }
    }

    // What a drive works toward.
    public enum JointDriveMode
    {
        None = 0,
        Position = 1,
        Velocity = 2,
        PositionAndVelocity = 3,
    }

    // How a joint drives toward its targets.
    public struct JointDrive
    {
        private int m_Mode;
        private float m_PositionSpring;
        private float m_PositionDamper;
        private float m_MaximumForce;

        public JointDriveMode mode { get { return (JointDriveMode)m_Mode; } set { m_Mode = (int)value; } }
        public float positionSpring { get { return m_PositionSpring; } set { m_PositionSpring = value; } }
        public float positionDamper { get { return m_PositionDamper; } set { m_PositionDamper = value; } }
        public float maximumForce { get { return m_MaximumForce; } set { m_MaximumForce = value; } }
    }

    // How a configurable joint lets one degree of freedom move.
    public enum ConfigurableJointMotion
    {
        Locked = 0,
        Limited = 1,
        Free = 2,
    }

    // Whether a configurable joint turns by its twist and swing drives or by its slerp drive.
    public enum RotationDriveMode
    {
        XYAndZ = 0,
        Slerp = 1,
    }

    // How a configurable joint pulls its body back when it strays too far from the joint.
    public enum JointProjectionMode
    {
        None = 0,
        PositionAndRotation = 1,
        PositionOnly = 2,
    }

    // Locks its body to the connected body (or the world) in all six degrees of freedom; the
    // members are the Joint's.
    public class FixedJoint : Joint
    {
    }
}
