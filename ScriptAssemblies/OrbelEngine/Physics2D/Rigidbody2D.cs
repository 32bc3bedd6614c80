namespace OrbelEngine
{
    // A body of the 2D world; its Transform follows the body's position and z rotation.
    public partial class Rigidbody2D
    {
        public Vector2 velocity
        {
            get { Vector2 value; INTERNAL_get_velocity(out value); return value; }
            set { INTERNAL_set_velocity(ref value); }
        }
    }

    public partial class BoxCollider2D
    {
        public Vector2 size
        {
            get { Vector2 value; INTERNAL_get_size(out value); return value; }
            set { INTERNAL_set_size(ref value); }
        }
    }
}
