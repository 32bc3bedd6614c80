using System;
using System.Collections;
using System.IO;
using System.Runtime.InteropServices;
using OrbelEngine;

// The native recorder's entry points, imported from the program.
static class ScreenRecorderAPI
{
    [DllImport("__Internal")] public static extern int InitScreenRecorder(int width, int height, int frameRate, float quality, int jpegMode);
    [DllImport("__Internal")] public static extern int StartScreenRecorder(IntPtr movieFileName, int withAudio, int orientationCorrection);
    [DllImport("__Internal")] public static extern int StopScreenRecorder([MarshalAs(UnmanagedType.I1)] bool saveToCameraRoll);
    [DllImport("__Internal")] public static extern int ReleaseScreenRecorder();
    [DllImport("__Internal")] public static extern int ScreenRecorderPushFrame(int textureName);
    [DllImport("__Internal")] public static extern int ScreenRecorderBaseFolder(IntPtr destination);
    [DllImport("__Internal")] public static extern int IsStartedScreenRecorder();
    [DllImport("__Internal")] public static extern int AvailableDiscSpace();
    [DllImport("__Internal")] public static extern int SaveMovieToCameraRoll(IntPtr moviePath);
}

// The record switch of the game: while enabled, the scene's cameras draw into the capture texture,
// which is shown on the screen and pushed to the native recorder at `frameRate`.
public class ScreenRecorder : MonoBehaviour
{
    public const int kInitEvent = 4079;
    public const int kStartEvent = 4080;
    public const int kPushEvent = 4081;
    public const int kStopEvent = 4082;
    public const int kReleaseEvent = 4083;

    public string movieFileName = "";
    public GameObject[] listeners;
    public Camera[] recordedCameras;
    public string startMessage = ScreenRecorderNames.StartMessage;
    public string stopMessage = ScreenRecorderNames.StopMessage;
    RecorderCaptureTexture m_CaptureTexture;
    public int sizePreset = (int)CaptureSizePreset.Default;
    public int frameRate = 30;
    public int recorderMode = 0;
    public bool recordAudio = true;
    public bool saveToCameraRoll = true;
    public bool stopOnPause = true;
    public bool orientationCorrection = false;
    public float quality = 1.3f;
    public float nextFrameTime = 0;
    public float frameInterval = 0;
    public bool initialized = false;

    public RecorderCaptureTexture captureTexture
    {
        get { return m_CaptureTexture; }
        set { m_CaptureTexture = value; }
    }

    public static ScreenRecorder Instance
    {
        get
        {
            GameObject holder = GameObject.Find(ScreenRecorderNames.ObjectName);
            return holder != null ? holder.GetComponent<ScreenRecorder>() : null;
        }
    }

    public bool IsInitialized { get { return initialized; } }
    public bool IsStarted { get { return ScreenRecorderAPI.IsStartedScreenRecorder() == 1; } }
    public int AvailableDiscSpace() { return ScreenRecorderAPI.AvailableDiscSpace(); }
    public int GetAvailableDiscSpace() { return ScreenRecorderAPI.AvailableDiscSpace(); }

    // The pushing cadence: whether a frame at game time `now` is pushed, moving the next time on.
    public static bool TakeFrame(ref float nextFrameTime, float frameInterval, float now)
    {
        if (nextFrameTime - now - 0.01f > 0)
            return false;
        nextFrameTime = now + frameInterval;
        return true;
    }

    static void AfterNativeCall(int eventID)
    {
        GL.InvalidateState();
        GL.IssuePluginEvent(eventID);
    }

    public static string GetBaseFolder()
    {
        IntPtr buffer = Marshal.AllocHGlobal(1024);
        try
        {
            if (ScreenRecorderAPI.ScreenRecorderBaseFolder(buffer) != 0)
                return "";
            return Marshal.PtrToStringAnsi(buffer);
        }
        finally
        {
            Marshal.FreeHGlobal(buffer);
        }
    }

    public string GetMoviePath()
    {
        return GetBaseFolder() + ScreenRecorderNames.MoviePathSeparator + movieFileName;
    }

    // The fixed movie that backup and deletion name: the same file as the recorded one.
    static string FixedMoviePath()
    {
        return Application.persistentDataPath + "/" + ScreenRecorderNames.MovieFileName;
    }

    public bool SaveToCameraRoll()
    {
        if (IsStarted)
            return false;
        IntPtr path = Marshal.StringToHGlobalAnsi(GetMoviePath());
        try
        {
            return ScreenRecorderAPI.SaveMovieToCameraRoll(path) == 0;
        }
        finally
        {
            Marshal.FreeHGlobal(path);
        }
    }

    public void SaveAndCleanUp()
    {
        bool saved = SaveToCameraRoll();
        Debug.Log("ScreenRecorder: saved to the camera roll: " + saved);
        iPhone.SetNoBackupFlag(FixedMoviePath());
        StartCoroutine("DeleteMovieLaterRoutine");
    }

    public void DeleteMovie()
    {
        Debug.Log("ScreenRecorder: deleting the movie");
        DeleteFixedMovie();
    }

    static void DeleteFixedMovie()
    {
        string path = FixedMoviePath();
        if (File.Exists(path))
            File.Delete(path);
    }

    IEnumerator DeleteMovieLaterRoutine()
    {
        float start = Time.realtimeSinceStartup;
        while (Time.realtimeSinceStartup - start < 2.0f)
            yield return null;
        DeleteFixedMovie();
    }

    // The set-up runs when the component wakes, not at its start: the enabled flag is the record
    // switch, so the recorder is kept disabled until a recording, and a disabled behaviour is never
    // started.
    void Awake()
    {
        // An empty name would record a dated movie that saving, backup and deletion never find.
        if (string.IsNullOrEmpty(movieFileName))
            movieFileName = ScreenRecorderNames.MovieFileName;
        m_CaptureTexture = ScriptableObject.CreateInstance<RecorderCaptureTexture>();
        m_CaptureTexture.SetFilterMode(1);
        StartCoroutine(InitRoutine());
    }

    IEnumerator InitRoutine()
    {
        yield return new WaitForEndOfFrame();
        int width, height;
        CaptureSize.Get(sizePreset, Screen.width, Screen.height, out width, out height);
        int result = ScreenRecorderAPI.InitScreenRecorder(width, height, frameRate, quality, recorderMode);
        if (result != 0)
        {
            initialized = false;
            Debug.LogError("ScreenRecorder: the native recorder could not be set up (" + result + ")");
            yield break;
        }
        AfterNativeCall(kInitEvent);
        initialized = true;
    }

    bool HasListeners { get { return listeners != null && listeners.Length > 0; } }

    void OnEnable()
    {
        if (!initialized)
        {
            Debug.LogError("ScreenRecorder: enabled before the recorder was set up");
            enabled = false;
            return;
        }
        StartCoroutine(StartRecordingRoutine());
        RenderTexture target = m_CaptureTexture != null ? m_CaptureTexture.texture : null;
        if (HasListeners)
        {
            foreach (GameObject listener in listeners)
                if (listener != null)
                    listener.SendMessage(startMessage, target);
            return;
        }
        Camera own = GetComponent<Camera>();
        recordedCameras = Camera.allCameras;
        foreach (Camera c in recordedCameras)
            if (c != null && c != own && c.targetTexture == null)
                c.targetTexture = target;
    }

    IEnumerator StartRecordingRoutine()
    {
        if (!initialized)
        {
            Debug.LogError("ScreenRecorder: start without a recorder");
            yield break;
        }
        yield return new WaitForEndOfFrame();
        IntPtr name = Marshal.StringToHGlobalAnsi(movieFileName);
        int result;
        try
        {
            result = ScreenRecorderAPI.StartScreenRecorder(name, recordAudio ? 1 : 0, orientationCorrection ? 1 : 0);
        }
        finally
        {
            Marshal.FreeHGlobal(name);
        }
        if (result != 0)
        {
            Debug.LogError("ScreenRecorder: the recording could not start (" + result + ")");
            yield break;
        }
        AfterNativeCall(kStartEvent);
        nextFrameTime = 0;
        frameInterval = 1.0f / frameRate;
        StartCoroutine("RecordFramesRoutine");
    }

    IEnumerator RecordFramesRoutine()
    {
        if (!initialized)
        {
            Debug.LogError("ScreenRecorder: frames without a recorder");
            yield break;
        }
        while (true)
        {
            yield return new WaitForEndOfFrame();
            if (!HasListeners && m_CaptureTexture != null)
                m_CaptureTexture.DrawToScreen();
            if (!TakeFrame(ref nextFrameTime, frameInterval, Time.time))
                continue;
            ScreenRecorderAPI.ScreenRecorderPushFrame(m_CaptureTexture != null ? m_CaptureTexture.GetNativeTextureID() : -1);
            AfterNativeCall(kPushEvent);
        }
    }

    void OnDisable()
    {
        if (!initialized)
        {
            Debug.LogError("ScreenRecorder: disabled without a recorder");
            return;
        }
        StartCoroutine(StopRecordingRoutine());
        RenderTexture target = m_CaptureTexture != null ? m_CaptureTexture.texture : null;
        if (HasListeners)
        {
            foreach (GameObject listener in listeners)
                if (listener != null)
                    listener.SendMessage(stopMessage, target);
            return;
        }
        Camera own = GetComponent<Camera>();
        if (recordedCameras == null)
            return;
        foreach (Camera c in recordedCameras)
            if (c != null && c != own)
                c.targetTexture = null;
    }

    IEnumerator StopRecordingRoutine()
    {
        if (!initialized)
        {
            Debug.LogError("ScreenRecorder: stop without a recorder");
            yield break;
        }
        StopCoroutine("RecordFramesRoutine");
        yield return new WaitForEndOfFrame();
        StopNative();
    }

    IEnumerator StopRecordingNowRoutine()
    {
        if (!initialized)
        {
            Debug.LogError("ScreenRecorder: stop without a recorder");
            yield break;
        }
        StopCoroutine("RecordFramesRoutine");
        StopNative();
    }

    void StopNative()
    {
        int result = ScreenRecorderAPI.StopScreenRecorder(saveToCameraRoll);
        if (result != 0)
        {
            Debug.LogError("ScreenRecorder: the recording could not stop (" + result + ")");
            return;
        }
        AfterNativeCall(kStopEvent);
    }

    void OnApplicationPause(bool paused)
    {
        if (stopOnPause && paused && enabled)
            enabled = false;
    }

    void OnDestroy()
    {
        if (m_CaptureTexture != null)
            OrbelEngine.Object.Destroy(m_CaptureTexture);
        if (!initialized)
        {
            Debug.LogError("ScreenRecorder: released without a recorder");
            return;
        }
        int result = ScreenRecorderAPI.ReleaseScreenRecorder();
        if (result != 0)
        {
            Debug.LogError("ScreenRecorder: the recorder could not be released (" + result + ")");
            return;
        }
        AfterNativeCall(kReleaseEvent);
    }
}
