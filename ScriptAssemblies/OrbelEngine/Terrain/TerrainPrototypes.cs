using System;
using System.Runtime.InteropServices;

namespace OrbelEngine
{
    // A kind of tree a terrain places: the object placed and how strongly wind bends it.
    public sealed class TreePrototype
    {
        internal GameObject m_Prefab;
        internal float m_BendFactor;

        public GameObject prefab { get { return m_Prefab; } set { m_Prefab = value; } }
        public float bendFactor { get { return m_BendFactor; } set { m_BendFactor = value; } }
    }

    // A kind of grass or small detail object: a mesh object or a texture, its size range, the
    // noise that picks sizes and colours, its colours and how it is drawn.
    public sealed class DetailPrototype
    {
        internal GameObject m_Prototype;
        internal Texture2D m_PrototypeTexture;
        internal Color m_HealthyColor;
        internal Color m_DryColor;
        internal float m_MinWidth;
        internal float m_MaxWidth;
        internal float m_MinHeight;
        internal float m_MaxHeight;
        internal float m_NoiseSpread;
        internal float m_BendFactor;
        internal int m_RenderMode;
        internal int m_UsePrototypeMesh;

        public DetailPrototype()
        {
            m_HealthyColor = new Color(67f / 255f, 249f / 255f, 42f / 255f, 1f);
            m_DryColor = new Color(205f / 255f, 188f / 255f, 26f / 255f, 1f);
            m_MinWidth = 1f;
            m_MaxWidth = 2f;
            m_MinHeight = 1f;
            m_MaxHeight = 2f;
            m_NoiseSpread = 0.1f;
            m_BendFactor = 0.1f;
            m_RenderMode = 2;
        }

        public GameObject prototype { get { return m_Prototype; } set { m_Prototype = value; } }
        public Texture2D prototypeTexture { get { return m_PrototypeTexture; } set { m_PrototypeTexture = value; } }
        public float minWidth { get { return m_MinWidth; } set { m_MinWidth = value; } }
        public float maxWidth { get { return m_MaxWidth; } set { m_MaxWidth = value; } }
        public float minHeight { get { return m_MinHeight; } set { m_MinHeight = value; } }
        public float maxHeight { get { return m_MaxHeight; } set { m_MaxHeight = value; } }
        public float noiseSpread { get { return m_NoiseSpread; } set { m_NoiseSpread = value; } }
        public float bendFactor { get { return m_BendFactor; } set { m_BendFactor = value; } }
        public Color healthyColor { get { return m_HealthyColor; } set { m_HealthyColor = value; } }
        public Color dryColor { get { return m_DryColor; } set { m_DryColor = value; } }
        public int renderMode { get { return m_RenderMode; } set { m_RenderMode = value; } }
        // Stored as exactly 1 or 0; any non-zero value reads as true.
        public bool usePrototypeMesh { get { return m_UsePrototypeMesh != 0; } set { m_UsePrototypeMesh = value ? 1 : 0; } }
    }

    // A surface texture layer of a terrain: its texture and normal map, and the size and offset
    // of one tile.
    public sealed class SplatPrototype
    {
        internal Texture2D m_Texture;
        internal Texture2D m_NormalMap;
        internal Vector2 m_TileSize;
        internal Vector2 m_TileOffset;

        public SplatPrototype()
        {
            m_TileSize = new Vector2(15f, 15f);
            m_TileOffset = new Vector2(0f, 0f);
        }

        public Texture2D texture { get { return m_Texture; } set { m_Texture = value; } }
        public Texture2D normalMap { get { return m_NormalMap; } set { m_NormalMap = value; } }
        public Vector2 tileSize { get { return m_TileSize; } set { m_TileSize = value; } }
        public Vector2 tileOffset { get { return m_TileOffset; } set { m_TileOffset = value; } }
    }

    // One tree standing on a terrain: its place across the terrain (0 to 1 on each axis, the
    // height from the ground), its scales and colours, and the prototype it shows. Laid out field
    // for field as the engine's own record, which is copied into and out of arrays of it as is.
    [StructLayout(LayoutKind.Sequential)]
    public struct TreeInstance
    {
        Vector3 m_Position;
        float m_WidthScale;
        float m_HeightScale;
        Color32 m_Color;
        Color32 m_LightmapColor;
        int m_Index;
        float m_SquaredViewDistance;

        public Vector3 position { get { return m_Position; } set { m_Position = value; } }
        public float widthScale { get { return m_WidthScale; } set { m_WidthScale = value; } }
        public float heightScale { get { return m_HeightScale; } set { m_HeightScale = value; } }
        // Each channel limited to [0, 1] and its fraction of 255 cut off when stored.
        public Color color { get { return m_Color; } set { m_Color = value; } }
        public Color lightmapColor { get { return m_LightmapColor; } set { m_LightmapColor = value; } }
        public int index { get { return m_Index; } set { m_Index = value; } }
        // The tree renderer's working value (its squared distance to the camera); not stored.
        public float squaredViewDistance { get { return m_SquaredViewDistance; } set { m_SquaredViewDistance = value; } }
    }
}
