namespace OrbelEngine
{
    // A camera as scripts list it.
    public struct WebCamDevice
    {
        internal string m_Name;
        internal int m_Flags;

        public string name { get { return m_Name; } }
        public bool isFrontFacing { get { return (m_Flags & 1) == 1; } }
    }

    // A texture showing a camera's picture.
    public sealed partial class WebCamTexture : Texture
    {
        public WebCamTexture(string deviceName, int requestedWidth, int requestedHeight, int requestedFPS)
        {
            Internal_CreateWebCamTexture(this, deviceName, requestedWidth, requestedHeight, requestedFPS);
        }

        public WebCamTexture(string deviceName, int requestedWidth, int requestedHeight)
        {
            Internal_CreateWebCamTexture(this, deviceName, requestedWidth, requestedHeight, 0);
        }

        public WebCamTexture(string deviceName)
        {
            Internal_CreateWebCamTexture(this, deviceName, 0, 0, 0);
        }

        public WebCamTexture(int requestedWidth, int requestedHeight, int requestedFPS)
        {
            Internal_CreateWebCamTexture(this, "", requestedWidth, requestedHeight, requestedFPS);
        }

        public WebCamTexture(int requestedWidth, int requestedHeight)
        {
            Internal_CreateWebCamTexture(this, "", requestedWidth, requestedHeight, 0);
        }

        public WebCamTexture()
        {
            Internal_CreateWebCamTexture(this, "", 0, 0, 0);
        }

        public void Play() { INTERNAL_CALL_Play(this); }
        public void Pause() { INTERNAL_CALL_Pause(this); }
        public void Stop() { INTERNAL_CALL_Stop(this); }

        public static WebCamDevice[] devices
        {
            get
            {
                string[] names = Internal_DeviceNames();
                int[] flags = Internal_DeviceFlags();
                int count = System.Math.Min(names.Length, flags.Length);
                WebCamDevice[] result = new WebCamDevice[count];
                for (int i = 0; i < count; ++i)
                {
                    result[i].m_Name = names[i];
                    result[i].m_Flags = flags[i];
                }
                return result;
            }
        }

        public Color GetPixel(int x, int y)
        {
            Color color;
            GetPixel(x, y, out color);
            return color;
        }

        public Color[] GetPixels() { return GetPixels(0, 0, width, height); }
        public Color32[] GetPixels32() { return GetPixels32(null); }
    }
}
