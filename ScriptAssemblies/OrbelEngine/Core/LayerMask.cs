namespace OrbelEngine
{
    // A set of layers as a bit mask (bit n for layer n), stored with the scene as its mask.
    public struct LayerMask
    {
        int m_Mask;

        public int value
        {
            get { return m_Mask; }
            set { m_Mask = value; }
        }

        public static implicit operator int(LayerMask mask) { return mask.m_Mask; }

        public static implicit operator LayerMask(int intVal)
        {
            LayerMask mask;
            mask.m_Mask = intVal;
            return mask;
        }
    }
}
