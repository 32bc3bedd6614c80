namespace OrbelEngine
{
    // A set of layers as a bit mask (bit n for layer n), stored with the scene as its mask.
    public partial struct LayerMask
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

        // Bit n for layer n of each name; names that no layer has add nothing.
        public static int GetMask(params string[] layerNames)
        {
            int mask = 0;
            if (layerNames == null)
                return mask;
            foreach (string name in layerNames)
            {
                int layer = NameToLayer(name);
                if (layer >= 0 && layer < 32)
                    mask |= 1 << layer;
            }
            return mask;
        }
    }
}
