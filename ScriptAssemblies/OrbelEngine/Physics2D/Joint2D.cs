namespace OrbelEngine
{
    // Where a hinge or slider stands against its limits.
    public enum JointLimitState2D
    {
        Inactive = 0,
        LowerLimit = 1,
        UpperLimit = 2,
        EqualLimits = 3,
    }

    // A joint motor: its speed in degrees per second and the most force (or torque) it uses.
    public struct JointMotor2D
    {
        private float m_MotorSpeed;
        private float m_MaximumMotorForce;

        public float motorSpeed { get { return m_MotorSpeed; } set { m_MotorSpeed = value; } }
        public float maximumMotorForce { get { return m_MaximumMotorForce; } set { m_MaximumMotorForce = value; } }
    }

    // A hinge's angle limits in degrees.
    public struct JointAngleLimit2D
    {
        private float m_LowerAngle;
        private float m_UpperAngle;

        public float lowerAngle { get { return m_LowerAngle; } set { m_LowerAngle = value; } }
        public float upperAngle { get { return m_UpperAngle; } set { m_UpperAngle = value; } }
    }

    // A slider's translation limits along its axis.
    public struct JointTranslationLimits2D
    {
        private float m_LowerTranslation;
        private float m_UpperTranslation;

        public float lowerTranslation { get { return m_LowerTranslation; } set { m_LowerTranslation = value; } }
        public float upperTranslation { get { return m_UpperTranslation; } set { m_UpperTranslation = value; } }
    }

    // A wheel's suspension spring: damping ratio, frequency in Hz and the axis angle in degrees.
    public struct JointSuspension2D
    {
        private float m_DampingRatio;
        private float m_Frequency;
        private float m_Angle;

        public float dampingRatio { get { return m_DampingRatio; } set { m_DampingRatio = value; } }
        public float frequency { get { return m_Frequency; } set { m_Frequency = value; } }
        public float angle { get { return m_Angle; } set { m_Angle = value; } }
    }

    public partial class PolygonCollider2D
    {
        public void CreatePrimitive(int sides)
        {
            CreatePrimitive(sides, Vector2.one, Vector2.zero);
        }

        public void CreatePrimitive(int sides, Vector2 scale)
        {
            CreatePrimitive(sides, scale, Vector2.zero);
        }

        public void CreatePrimitive(int sides, Vector2 scale, Vector2 offset)
        {
            INTERNAL_CALL_CreatePrimitive(sides, ref scale, ref offset);
        }
    }

    public partial class SpringJoint2D
    {
        public Vector2 GetReactionForce(float timeStep)
        {
            Vector2 value;
            SpringJoint2D_CUSTOM_INTERNAL_GetReactionForce(this, timeStep, out value);
            return value;
        }

        public float GetReactionTorque(float timeStep)
        {
            return INTERNAL_CALL_GetReactionTorque(timeStep);
        }
    }

    public partial class DistanceJoint2D
    {
        public Vector2 GetReactionForce(float timeStep)
        {
            Vector2 value;
            DistanceJoint2D_CUSTOM_INTERNAL_GetReactionForce(this, timeStep, out value);
            return value;
        }

        public float GetReactionTorque(float timeStep)
        {
            return INTERNAL_CALL_GetReactionTorque(timeStep);
        }
    }

    public partial class HingeJoint2D
    {
        public Vector2 GetReactionForce(float timeStep)
        {
            Vector2 value;
            HingeJoint2D_CUSTOM_INTERNAL_GetReactionForce(this, timeStep, out value);
            return value;
        }

        public float GetReactionTorque(float timeStep)
        {
            return INTERNAL_CALL_GetReactionTorque(timeStep);
        }

        public float GetMotorTorque(float timeStep)
        {
            return INTERNAL_CALL_GetMotorTorque(timeStep);
        }
    }

    public partial class SliderJoint2D
    {
        public float GetMotorForce(float timeStep)
        {
            return INTERNAL_CALL_GetMotorForce(timeStep);
        }
    }

    public partial class WheelJoint2D
    {
        public float GetMotorTorque(float timeStep)
        {
            return INTERNAL_CALL_GetMotorTorque(timeStep);
        }
    }
}
