namespace OrbelEngine
{
    // Geometry: vertex channels, triangles and sub-meshes.
    public partial class Mesh : Object
    {
    }

    // The component that gives a game object its mesh.
    public partial class MeshFilter : Component
    {
    }

    // Combines the static meshes under a root into shared batch meshes.
    public partial class StaticBatchingUtility
    {
    }

    // The combiner behind static batching.
    internal partial class MeshSubsetCombineUtility
    {
    }
}
