namespace OrbelEngine
{
    // A spring toward a target position, with its damper; the engine's layout.
    public struct JointSpring
    {
        public float spring;
        public float damper;
        public float targetPosition;
    }
}
