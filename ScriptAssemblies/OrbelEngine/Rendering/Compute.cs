using System;
using System.Runtime.InteropServices;
using OrbelEngineInternal;

namespace OrbelEngine
{
    // Compute programs; the OpenGL ES devices run none of them.
    public partial class ComputeShader : Object
    {
        public void SetVector(string name, Vector4 val)
        {
            INTERNAL_CALL_SetVector(name, ref val);
        }

        public void SetFloats(string name, params float[] values)
        {
            Internal_SetFloats(name, values);
        }

        public void SetInts(string name, params int[] values)
        {
            Internal_SetInts(name, values);
        }
    }

    // A buffer handed to compute programs; it owns its native buffer through its first field
    // (null until the buffer is made and after it is released).
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class ComputeBuffer : IDisposable
    {
#pragma warning disable 0169, 0649
        internal IntPtr m_Ptr;
#pragma warning restore 0169, 0649

        public ComputeBuffer(int count, int stride) : this(count, stride, 0)
        {
        }

        public ComputeBuffer(int count, int stride, int type)
        {
            m_Ptr = IntPtr.Zero;
            InitBuffer(count, stride, type);
        }

        // The finaliser thread must not touch the device's buffers: the main thread releases it.
        ~ComputeBuffer()
        {
            MainThreadReleaseQueue.Enqueue(() => Dispose(false));
        }

        public void Dispose()
        {
            Dispose(true);
            GC.SuppressFinalize(this);
        }

        void Dispose(bool disposing)
        {
            DestroyBuffer();
            m_Ptr = IntPtr.Zero;
        }

        public void Release()
        {
            Dispose();
        }

        public void SetData(Array data)
        {
            InternalSetData(data, Marshal.SizeOf(data.GetType().GetElementType()));
        }

        public void GetData(Array data)
        {
            InternalGetData(data, Marshal.SizeOf(data.GetType().GetElementType()));
        }
    }
}
