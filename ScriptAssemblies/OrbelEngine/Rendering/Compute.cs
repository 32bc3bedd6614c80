namespace OrbelEngine
{
    // Compute programs; the OpenGL ES devices run none of them.
    public partial class ComputeShader : Object
    {
    }

    // A buffer handed to compute programs; it owns its native buffer through its first field
    // (null until the buffer is made).
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public sealed partial class ComputeBuffer
    {
#pragma warning disable 0169, 0649
        internal System.IntPtr m_Ptr;
#pragma warning restore 0169, 0649
    }
}
