namespace OrbelEngine
{
    // Compute programs; the OpenGL ES devices run none of them.
    public partial class ComputeShader : Object
    {
    }

    // A buffer handed to compute programs; it owns native data.
    public partial class ComputeBuffer
    {
    }
}
