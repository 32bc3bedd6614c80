using System;
using System.Runtime.InteropServices;
using OrbelEngine;

// A listener's camera takes the recorder's texture as its target while recording.
public class RecorderCameraTarget : MonoBehaviour
{
    void SetRecorderTarget(RenderTexture texture)
    {
        Camera own = GetComponent<Camera>();
        if (own == null)
        {
            Debug.LogError("RecorderCameraTarget: no camera on " + gameObject.name);
            return;
        }
        own.targetTexture = texture;
    }

    void ClearRecorderTarget(RenderTexture texture)
    {
        Camera own = GetComponent<Camera>();
        if (own == null)
        {
            Debug.LogError("RecorderCameraTarget: no camera on " + gameObject.name);
            return;
        }
        own.targetTexture = null;
    }
}

// After its camera has rendered, shows the recorder's texture on the screen while recording.
public class RecorderScreenBlit : MonoBehaviour
{
    void OnPostRender()
    {
        ScreenRecorder recorder = ScreenRecorder.Instance;
        if (recorder != null && recorder.initialized && recorder.enabled && recorder.captureTexture != null)
            recorder.captureTexture.DrawToScreen();
    }
}

// The on-screen record button: a square in the top right corner that toggles the recorder.
public class RecordButton : MonoBehaviour
{
    public Texture recordIcon;
    public Texture stopIcon;
    public bool drawIntoMovie;
    public Rect buttonRect;

    // The square for a screen: side √(w² + h²) / 8.8, 5 pixels from the top and right edges
    // (GUI coordinates, origin top left).
    public static Rect ButtonRectFor(int screenWidth, int screenHeight)
    {
        float w = screenWidth, h = screenHeight;
        int size = (int)((float)Math.Sqrt(w * w + h * h) / 8.8f);
        return new Rect(screenWidth - size - 5, 5, size, size);
    }

    void Start()
    {
        buttonRect = ButtonRectFor(Screen.width, Screen.height);
    }

    void Update()
    {
        if (!Input.GetMouseButtonUp(0))
            return;
        Vector3 mouse = Input.mousePosition;
        Vector2 point = new Vector2(mouse.x, Screen.height - mouse.y);
        if (!buttonRect.Contains(point))
            return;
        ScreenRecorder recorder = ScreenRecorder.Instance;
        if (recorder == null)
        {
            Debug.LogError("RecordButton: no screen recorder in the scene");
            return;
        }
        if (recorder.initialized)
            recorder.enabled = !recorder.enabled;
    }
}

// The native recorder's version, asked once and kept.
namespace ScreenRecorderSpace
{
    public static class ScreenRecorderVersionControl
    {
        static class ScreenRecorderVersionAPI
        {
            [DllImport("__Internal")] public static extern IntPtr ScreenRecorderVersion(IntPtr destination, int size);
            [DllImport("__Internal")] public static extern int ScreenRecorderMajorVersion();
            [DllImport("__Internal")] public static extern int ScreenRecorderMinorVersion();
            [DllImport("__Internal")] public static extern int ScreenRecorderBuildNumber();
        }

        static int majorVersion = -1;
        static int minorVersion = -1;
        static int buildNumber = -1;
        static string versionString = "";

        public static int GetMajorVersion()
        {
            if (majorVersion == -1)
                majorVersion = ScreenRecorderVersionAPI.ScreenRecorderMajorVersion();
            return majorVersion;
        }

        public static int GetMinorVersion()
        {
            if (minorVersion == -1)
                minorVersion = ScreenRecorderVersionAPI.ScreenRecorderMinorVersion();
            return minorVersion;
        }

        public static int GetBuildNumber()
        {
            if (buildNumber == -1)
                buildNumber = ScreenRecorderVersionAPI.ScreenRecorderBuildNumber();
            return buildNumber;
        }

        public static string GetVersionString()
        {
            if (versionString.Length > 0)
                return versionString;
            IntPtr buffer = Marshal.AllocHGlobal(1024);
            try
            {
                ScreenRecorderVersionAPI.ScreenRecorderVersion(buffer, 1024);
                versionString = Marshal.PtrToStringAnsi(buffer);
            }
            finally
            {
                Marshal.FreeHGlobal(buffer);
            }
            return versionString;
        }
    }
}

// Diagnostic: checks the capture-size rule for every preset on the usual screens.
public class CaptureSizeCheck : MonoBehaviour
{
    static readonly int[,] kScreens = { { 480, 320 }, { 960, 640 }, { 1024, 768 }, { 2048, 1536 } };

    // Whether a capture size keeps the rule for a screen: sides multiples of 8, the screen's
    // aspect within 0.03, no side more than 7 pixels above the screen's.
    public static bool Passes(int screenWidth, int screenHeight, int width, int height)
    {
        if (width % 8 != 0 || height % 8 != 0)
            return false;
        if (width == 0 || height == 0)
            return false;
        float screenAspect = (float)screenWidth / screenHeight, aspect = (float)width / height;
        if (Math.Abs(screenAspect - aspect) > 0.03f)
            return false;
        return width <= screenWidth + 7 && height <= screenHeight + 7;
    }

    void Start()
    {
        for (int preset = 0; preset <= 4; ++preset)
            for (int i = 0; i < kScreens.GetLength(0); ++i)
                for (int turn = 0; turn < 2; ++turn)
                {
                    int sw = turn == 0 ? kScreens[i, 0] : kScreens[i, 1];
                    int sh = turn == 0 ? kScreens[i, 1] : kScreens[i, 0];
                    int width, height;
                    CaptureSize.Get(preset, sw, sh, out width, out height);
                    if (Passes(sw, sh, width, height))
                        continue;
                    Debug.LogError("CaptureSizeCheck: capture size breaks the rule");
                    Debug.Log("preset " + preset + ", screen " + sw + "x" + sh + " -> " + width + "x" + height);
                }
    }
}
