namespace OrbelEngine
{
    // RGBA colour with float components, in the layout of the engine's colour record.
    public partial struct Color
    {
        public float r, g, b, a;

        public Color(float r, float g, float b, float a)
        {
            this.r = r; this.g = g; this.b = b; this.a = a;
        }

        public static Color white { get { return new Color(1f, 1f, 1f, 1f); } }
    }
}
