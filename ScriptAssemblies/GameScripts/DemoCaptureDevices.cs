using OrbelEngine;

// The billboard's capture devices: with a camera it shows the first camera's picture, with a
// microphone it records a second and then plays the recording through the rider's engine
// source. Without cameras or microphones it does nothing.
public class DemoCaptureDevices : MonoBehaviour
{
    WebCamTexture m_Camera;
    AudioClip m_Recording;
    float m_RecordingEnds;
    bool m_Played;
    bool m_ShownFrame;

    void Start()
    {
        if (WebCamTexture.devices.Length > 0)
        {
            m_Camera = new WebCamTexture(WebCamTexture.devices[0].name, 640, 480, 30);
            GameObject billboard = GameObject.Find("Billboard");
            if (billboard != null && billboard.renderer != null)
                billboard.renderer.material.mainTexture = m_Camera;
            m_Camera.Play();
            Debug.Log("DemoCaptureDevices shows camera " + m_Camera.deviceName);
        }
        string[] microphones = Microphone.devices;
        if (microphones.Length > 0)
        {
            m_Recording = Microphone.Start(microphones[0], false, 1, 44100);
            m_RecordingEnds = Time.time + 1.0f;
            if (m_Recording != null)
                Debug.Log("DemoCaptureDevices records a second from " + microphones[0]);
        }
    }

    void Update()
    {
        if (m_Camera != null && m_Camera.didUpdateThisFrame && !m_ShownFrame)
        {
            m_ShownFrame = true;
            Debug.Log("DemoCaptureDevices camera frame " + m_Camera.width + " x " + m_Camera.height);
        }
        if (m_Recording == null || m_Played || Time.time < m_RecordingEnds)
            return;
        m_Played = true;
        Microphone.End(null);
        GameObject rider = GameObject.Find("Rider");
        AudioSource source = rider != null ? rider.audio : null;
        if (source == null)
            return;
        source.clip = m_Recording;
        source.loop = false;
        source.Play();
        Debug.Log("DemoCaptureDevices plays the recording through the rider at frame " + Time.frameCount);
    }

    void OnDestroy()
    {
        if (m_Camera != null)
            m_Camera.Stop();
    }
}
