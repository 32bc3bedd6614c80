namespace OrbelEngine
{
    // A terrain's heights, texture layers, details and trees.
    public sealed partial class TerrainData : Object
    {
    }

    // Makes a terrain solid for physics: its heightmap as a collider, and capsules for its trees.
    public sealed partial class TerrainCollider : Collider
    {
    }
}
