namespace OrbelEngine
{
    // The sides of a character controller that touched something during its last move.
    [System.Flags]
    public enum CollisionFlags
    {
        None = 0,
        Sides = 1,
        Above = 2,
        Below = 4,
    }

    // Moves its game object as an upright capsule that slides along walls, climbs steps and
    // walks slopes up to its limit.
    public partial class CharacterController : Collider
    {
        // Moves at the speed (per second) with gravity; true when it stands on the ground.
        public bool SimpleMove(Vector3 speed)
        {
            return INTERNAL_CALL_SimpleMove(ref speed);
        }

        public CollisionFlags Move(Vector3 motion)
        {
            return INTERNAL_CALL_Move(ref motion);
        }

        public Vector3 velocity
        {
            get { Vector3 value; INTERNAL_get_velocity(out value); return value; }
        }

        public Vector3 center
        {
            get { Vector3 value; INTERNAL_get_center(out value); return value; }
            set { INTERNAL_set_center(ref value); }
        }
    }

    // What a character controller's move touched, handed to "OnControllerColliderHit".
    public class ControllerColliderHit
    {
        // Written by the engine.
#pragma warning disable 0649
        internal CharacterController m_Controller;
        internal Collider m_Collider;
        internal Vector3 m_Point;
        internal Vector3 m_Normal;
        internal Vector3 m_MoveDirection;
        internal float m_MoveLength;
        internal bool m_Push;
#pragma warning restore 0649

        public CharacterController controller { get { return m_Controller; } }
        public Collider collider { get { return m_Collider; } }
        public Rigidbody rigidbody { get { return m_Collider != null ? m_Collider.attachedRigidbody : null; } }
        public GameObject gameObject { get { return m_Collider != null ? m_Collider.gameObject : null; } }
        public Transform transform { get { return m_Collider != null ? m_Collider.transform : null; } }
        public Vector3 point { get { return m_Point; } }
        public Vector3 normal { get { return m_Normal; } }
        public Vector3 moveDirection { get { return m_MoveDirection; } }
        public float moveLength { get { return m_MoveLength; } }
        // Kept for scripts; the engine does not read it.
        public bool push { get { return m_Push; } set { m_Push = value; } }
    }
}
