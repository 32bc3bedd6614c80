using System;

namespace OrbelEngine
{
    // A screen the player renders to; the engine replaces the list when screens come and go.
    public partial class Display
    {
        public delegate void DisplaysUpdatedDelegate();

        internal IntPtr nativeDisplay;

        public static Display[] displays;
        static Display mainDisplay;
        public static event DisplaysUpdatedDelegate onDisplaysUpdated;

        static Display()
        {
            displays = new Display[] { new Display() };
            mainDisplay = displays[0];
            onDisplaysUpdated = null;
        }

        internal Display()
        {
            nativeDisplay = IntPtr.Zero;
        }

        internal Display(IntPtr nativeDisplay)
        {
            this.nativeDisplay = nativeDisplay;
        }

        public static Display main
        {
            get { return mainDisplay; }
        }

        public int renderingWidth { get { return Extent(false, false); } }
        public int renderingHeight { get { return Extent(false, true); } }
        public int systemWidth { get { return Extent(true, false); } }
        public int systemHeight { get { return Extent(true, true); } }
        public RenderBuffer colorBuffer { get { return Buffer(false); } }
        public RenderBuffer depthBuffer { get { return Buffer(true); } }

        int Extent(bool system, bool height)
        {
            int w, h;
            if (system)
                GetSystemExtImpl(nativeDisplay, out w, out h);
            else
                GetRenderingExtImpl(nativeDisplay, out w, out h);
            return height ? h : w;
        }

        RenderBuffer Buffer(bool depth)
        {
            RenderBuffer color, depthBuffer;
            GetRenderingBuffersImpl(nativeDisplay, out color, out depthBuffer);
            return depth ? depthBuffer : color;
        }

        public void Activate(int width, int height, int refreshRate)
        {
            ActivateDisplayImpl(nativeDisplay, width, height, refreshRate);
        }

        public void SetRenderingResolution(int width, int height)
        {
            SetRenderingResolutionImpl(nativeDisplay, width, height);
        }

        // Called by the engine with the handles of the connected screens, the main one first.
        static void RecreateDisplayList(IntPtr[] nativeDisplay)
        {
            Display[] list = new Display[nativeDisplay.Length];
            for (int i = 0; i < nativeDisplay.Length; ++i)
                list[i] = new Display(nativeDisplay[i]);
            displays = list;
            mainDisplay = list[0];
        }

        // Called by the engine once the new list is in place.
        static void FireDisplaysUpdated()
        {
            if (onDisplaysUpdated != null)
                onDisplaysUpdated();
        }
    }
}
