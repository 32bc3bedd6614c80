namespace OrbelEngine
{
    public enum iPhoneScreenOrientation
    {
        Unknown = 0,
        Portrait = 1,
        PortraitUpsideDown = 2,
        LandscapeLeft = 3,
        LandscapeRight = 4,
        AutoRotation = 5
    }

    public enum iPhoneNetworkReachability
    {
        NotReachable = 0,
        ReachableViaCarrierDataNetwork = 1,
        ReachableViaWiFiNetwork = 2
    }

    // A touch in the older record: the engine's touch without its raw position (32 bytes).
    public struct iPhoneTouch
    {
#pragma warning disable 0649
        private int m_FingerId;
        private Vector2 m_Position;
        private Vector2 m_PositionDelta;
        private float m_TimeDelta;
        private int m_TapCount;
        private int m_Phase;
#pragma warning restore 0649

        public int fingerId { get { return m_FingerId; } }
        public Vector2 position { get { return m_Position; } }
        public Vector2 positionDelta { get { return m_PositionDelta; } }
        public Vector2 deltaPosition { get { return m_PositionDelta; } }
        public float timeDelta { get { return m_TimeDelta; } }
        public float deltaTime { get { return m_TimeDelta; } }
        public int tapCount { get { return m_TapCount; } }
        public int phase { get { return m_Phase; } }
    }

    // An accelerometer sample in the older record.
    public struct iPhoneAccelerationEvent
    {
#pragma warning disable 0649
        private Vector3 m_Acceleration;
        private float m_TimeDelta;
#pragma warning restore 0649

        public Vector3 acceleration { get { return m_Acceleration; } }
        public float timeDelta { get { return m_TimeDelta; } }
        public float deltaTime { get { return m_TimeDelta; } }
    }

    // The older input class over the same touches and motion.
    public sealed partial class iPhoneInput
    {
        public iPhoneInput()
        {
        }

        // Raises "Index out of bounds." outside 0 to touchCount - 1.
        public static iPhoneTouch GetTouch(int index)
        {
            iPhoneTouch t;
            GetTouch(index, out t);
            return t;
        }

        public static iPhoneAccelerationEvent GetAccelerationEvent(int index)
        {
            iPhoneAccelerationEvent e;
            GetAccelerationEvent(index, out e);
            return e;
        }

        public static iPhoneTouch[] touches
        {
            get
            {
                int count = touchCount;
                iPhoneTouch[] result = new iPhoneTouch[count];
                for (int i = 0; i < count; ++i)
                    result[i] = GetTouch(i);
                return result;
            }
        }

        public static iPhoneAccelerationEvent[] accelerationEvents
        {
            get
            {
                int count = accelerationEventCount;
                iPhoneAccelerationEvent[] result = new iPhoneAccelerationEvent[count];
                for (int i = 0; i < count; ++i)
                    result[i] = GetAccelerationEvent(i);
                return result;
            }
        }

        public static Vector3 acceleration
        {
            get
            {
                Vector3 v;
                get_acceleration(out v);
                return v;
            }
        }

        public static LocationInfo lastLocation
        {
            get
            {
                LocationInfo info;
                get_lastLocation(out info);
                return info;
            }
        }
    }

    // The older settings class: orientation, sleep, identity and location.
    public sealed partial class iPhoneSettings
    {
        public iPhoneSettings()
        {
        }

        public static void StartLocationServiceUpdates(float desiredAccuracyInMeters)
        {
            StartLocationServiceUpdates(desiredAccuracyInMeters, 10f);
        }

        public static void StartLocationServiceUpdates()
        {
            StartLocationServiceUpdates(10f, 10f);
        }
    }

    // The older utilities: vibration and full-screen movies (as Handheld.PlayFullScreenMovie).
    public sealed partial class iPhoneUtils
    {
        public iPhoneUtils()
        {
        }

        public static void PlayMovie(string path, Color bgColor, int controlMode, int scalingMode)
        {
            INTERNAL_CALL_PlayMovie(path, ref bgColor, controlMode, scalingMode);
        }

        public static void PlayMovie(string path, Color bgColor, int controlMode)
        {
            PlayMovie(path, bgColor, controlMode, 1);
        }

        public static void PlayMovie(string path, Color bgColor)
        {
            PlayMovie(path, bgColor, 0, 1);
        }

        public static void PlayMovieURL(string url, Color bgColor, int controlMode, int scalingMode)
        {
            INTERNAL_CALL_PlayMovieURL(url, ref bgColor, controlMode, scalingMode);
        }

        public static void PlayMovieURL(string url, Color bgColor, int controlMode)
        {
            PlayMovieURL(url, bgColor, controlMode, 1);
        }

        public static void PlayMovieURL(string url, Color bgColor)
        {
            PlayMovieURL(url, bgColor, 0, 1);
        }
    }
}
