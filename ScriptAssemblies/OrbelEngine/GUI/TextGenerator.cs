using System;
using System.Runtime.InteropServices;

namespace OrbelEngine
{
    // One vertex of UI geometry, 24 bytes: position, colour, first texture coordinate.
    [StructLayout(LayoutKind.Sequential)]
    public struct UIVertex
    {
        public Vector3 position;
        public Color32 color;
        public Vector2 uv;
    }

    // Where a generated character's cursor stands and how wide the character is.
    [StructLayout(LayoutKind.Sequential)]
    public struct UICharInfo
    {
        public Vector2 cursorPos;
        public float charWidth;
    }

    // A generated line: its first character and its height.
    [StructLayout(LayoutKind.Sequential)]
    public struct UILineInfo
    {
        public int startCharIdx;
        public int height;
    }

    // A text laid out into UI geometry: the script object owns the native buffers.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class TextGenerator : IDisposable
    {
        internal IntPtr m_Ptr;

        public TextGenerator()
        {
            Init();
        }

        ~TextGenerator()
        {
            Dispose();
        }

        void IDisposable.Dispose()
        {
            Dispose();
        }
    }
}
