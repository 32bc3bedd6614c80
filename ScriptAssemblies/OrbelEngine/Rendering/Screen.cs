namespace OrbelEngine
{
    // Orientation codes of the screen manager; AutoRotation is a request only.
    public enum ScreenOrientation
    {
        Unknown = 0,
        Portrait = 1,
        PortraitUpsideDown = 2,
        LandscapeLeft = 3,
        LandscapeRight = 4,
        AutoRotation = 5,
        Landscape = 3,
    }

    // A screen size and refresh rate, laid out as the engine's record.
    public struct Resolution
    {
        int m_Width;
        int m_Height;
        int m_RefreshRate;

        public int width
        {
            get { return m_Width; }
            set { m_Width = value; }
        }

        public int height
        {
            get { return m_Height; }
            set { m_Height = value; }
        }

        public int refreshRate
        {
            get { return m_RefreshRate; }
            set { m_RefreshRate = value; }
        }
    }

    // A colour or depth buffer to render into: a render texture (by instance ID, 0 for the
    // screen) and the device's surface.
    public struct RenderBuffer
    {
        internal int m_RenderTextureInstanceID;
        internal System.IntPtr m_BufferPtr;
    }

    // The device screen: size, density, resolutions, orientation and sleep settings.
    public sealed partial class Screen
    {
        public static void SetResolution(int width, int height, bool fullscreen)
        {
            SetResolution(width, height, fullscreen, 0);
        }

        // The older name of resolutions.
        public static Resolution[] GetResolution
        {
            get { return resolutions; }
        }
    }
}
