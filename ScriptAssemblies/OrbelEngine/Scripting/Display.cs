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
