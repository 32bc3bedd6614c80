using System;

namespace OrbelEngine
{
    // A terrain's heights, texture layers, details and trees.
    public sealed partial class TerrainData : Object
    {
        public TerrainData()
        {
            Internal_Create(this);
        }

        // Heights of the block, [row along z, column along x], each 0 to 1.
        public float[,] GetHeights(int xBase, int yBase, int width, int height)
        {
            return (float[,])Internal_GetHeights(xBase, yBase, width, height);
        }

        // Writes the block (rows along z); the trees move onto the new ground.
        public void SetHeights(int xBase, int yBase, float[,] heights)
        {
            WriteHeights(xBase, yBase, heights, false);
        }

        // Writes the block and leaves the patches' errors to a later
        // Terrain.ApplyDelayedHeightmapModification; the trees stay where they are.
        public void SetHeightsDelayLOD(int xBase, int yBase, float[,] heights)
        {
            WriteHeights(xBase, yBase, heights, true);
        }

        void WriteHeights(int xBase, int yBase, float[,] heights, bool delayLOD)
        {
            if (heights == null)
                throw new NullReferenceException();
            int width = heights.GetLength(1);
            int height = heights.GetLength(0);
            CheckHeightBlock(xBase, yBase, width, height);
            if (delayLOD)
                Internal_SetHeightsDelayLOD(xBase, yBase, width, height, heights);
            else
                Internal_SetHeights(xBase, yBase, width, height, heights);
        }

        void CheckHeightBlock(int xBase, int yBase, int width, int height)
        {
            if (xBase + width > heightmapWidth || xBase + width < 0 || yBase + height < 0 || xBase < 0 || yBase < 0 || yBase + height > heightmapHeight)
                throw new ArgumentException(String.Format("X or Y base out of bounds. Setting up to {0}x{1} while map size is {2}x{3}",
                                                          xBase + width, yBase + height, heightmapWidth, heightmapHeight));
        }

        // The layer's detail counts of the block, [row, column].
        public int[,] GetDetailLayer(int xBase, int yBase, int width, int height, int layer)
        {
            return (int[,])Internal_GetDetailLayer(xBase, yBase, width, height, layer);
        }

        // Writes the layer's detail counts of the block (rows along z), each kept within 0 to 255.
        public void SetDetailLayer(int xBase, int yBase, int layer, int[,] details)
        {
            if (details == null)
                throw new NullReferenceException();
            Internal_SetDetailLayer(xBase, yBase, details.GetLength(1), details.GetLength(0), layer, details);
        }

        // Weights of the block, [row, column, layer].
        public float[,,] GetAlphamaps(int x, int y, int width, int height)
        {
            if (x < 0 || y < 0 || width < 0 || height < 0)
                throw new ArgumentException("Invalid argument for GetAlphaMaps");
            return (float[,,])Internal_GetAlphamaps(x, y, width, height);
        }

        public void SetAlphamaps(int x, int y, float[,,] map)
        {
            if (map == null)
                throw new NullReferenceException();
            if (map.GetLength(2) != alphamapLayers)
                throw new Exception(String.Format("Float array size wrong (layers should be {0})", alphamapLayers));
            Internal_SetAlphamaps(x, y, map.GetLength(1), map.GetLength(0), map);
        }

        public Texture2D[] alphamapTextureArray
        {
            get
            {
                Texture2D[] textures = new Texture2D[alphamapTextureCount];
                for (int i = 0; i < textures.Length; i++)
                    textures[i] = GetAlphamapTexture(i);
                return textures;
            }
        }

        internal void AddTree(TreeInstance tree)
        {
            AddTree(ref tree);
        }

        internal int RemoveTrees(Vector2 position, float radius, int prototypeIndex)
        {
            return INTERNAL_CALL_RemoveTrees(this, ref position, radius, prototypeIndex);
        }
    }

    // Makes a terrain solid for physics: its heightmap as a collider, and capsules for its trees.
    public sealed partial class TerrainCollider : Collider
    {
    }
}
