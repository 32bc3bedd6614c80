namespace OrbelEngine
{
    // The phase of a finger in the frame, as the touch records keep it.
    public enum TouchPhase
    {
        Began = 0,
        Moved = 1,
        Stationary = 2,
        Ended = 3,
        Canceled = 4,
    }

    // How the device is held, as the platform reports it.
    public enum DeviceOrientation
    {
        Unknown = 0,
        Portrait = 1,
        PortraitUpsideDown = 2,
        LandscapeLeft = 3,
        LandscapeRight = 4,
        FaceUp = 5,
        FaceDown = 6,
    }

    // The state of the location service.
    public enum LocationServiceStatus
    {
        Stopped = 0,
        Initializing = 1,
        Running = 2,
        Failed = 3,
    }

    // Whether text input composes through the input method.
    public enum IMECompositionMode
    {
        Auto = 0,
        On = 1,
        Off = 2,
    }

    // Keys, buttons, virtual axes, the mouse, touches, the accelerometer and the ways to the
    // gyroscope, the location service and the compass. Everything is read from the engine's input
    // state; the three sensor objects are made on first use and kept.
    public sealed partial class Input
    {
        static Gyroscope s_MainGyro;
        static LocationService s_Location;
        static Compass s_Compass;

        Input() {}

        public static bool GetKey(KeyCode key) { return GetKeyInt((int)key); }
        public static bool GetKey(string name) { return GetKeyString(name); }
        public static bool GetKeyDown(KeyCode key) { return GetKeyDownInt((int)key); }
        public static bool GetKeyDown(string name) { return GetKeyDownString(name); }
        public static bool GetKeyUp(KeyCode key) { return GetKeyUpInt((int)key); }
        public static bool GetKeyUp(string name) { return GetKeyUpString(name); }

        public static Gyroscope gyro
        {
            get
            {
                if (s_MainGyro == null)
                    s_MainGyro = new Gyroscope(mainGyroIndex_Internal());
                return s_MainGyro;
            }
        }

        public static LocationService location
        {
            get
            {
                if (s_Location == null)
                    s_Location = new LocationService();
                return s_Location;
            }
        }

        public static Compass compass
        {
            get
            {
                if (s_Compass == null)
                    s_Compass = new Compass();
                return s_Compass;
            }
        }

        public static Vector3 mousePosition
        {
            get { Vector3 v; get_mousePosition(out v); return v; }
        }

        public static Vector3 acceleration
        {
            get { Vector3 v; get_acceleration(out v); return v; }
        }

        public static AccelerationEvent GetAccelerationEvent(int index)
        {
            AccelerationEvent e;
            GetAccelerationEvent(index, out e);
            return e;
        }

        // This frame's accelerometer samples, oldest first.
        public static AccelerationEvent[] accelerationEvents
        {
            get { return ReadAll(accelerationEventCount, s_GetAccelerationEvent); }
        }

        public static Touch GetTouch(int index)
        {
            Touch t;
            GetTouch(index, out t);
            return t;
        }

        // This frame's touches, in the order of their records.
        public static Touch[] touches
        {
            get { return ReadAll(touchCount, s_GetTouch); }
        }

        static readonly System.Func<int, AccelerationEvent> s_GetAccelerationEvent = GetAccelerationEvent;
        static readonly System.Func<int, Touch> s_GetTouch = GetTouch;

        // The count is read once; the elements are read by index into a new array.
        static T[] ReadAll<T>(int count, System.Func<int, T> element)
        {
            T[] all = new T[count];
            for (int i = 0; i < count; ++i)
                all[i] = element(i);
            return all;
        }

        public static Vector2 compositionCursorPos
        {
            get { Vector2 v; INTERNAL_get_compositionCursorPos(out v); return v; }
            set { INTERNAL_set_compositionCursorPos(ref value); }
        }

        // No tracked devices here: every device is at the origin, unturned.
        public static Quaternion GetDeviceRotation(int deviceID) { return Quaternion.identity; }
        public static Vector3 GetDevicePosition(int deviceID) { return Vector3.zero; }
    }

    // The device's gyroscope and the motion values derived from it; every member reads the
    // gyroscope of its index.
    public sealed partial class Gyroscope
    {
        readonly int m_GyroIndex;

        internal Gyroscope(int index) { m_GyroIndex = index; }

        public Vector3 rotationRate { get { Vector3 v; rotationRate_Internal(m_GyroIndex, out v); return v; } }
        public Vector3 rotationRateUnbiased { get { Vector3 v; rotationRateUnbiased_Internal(m_GyroIndex, out v); return v; } }
        public Vector3 gravity { get { Vector3 v; gravity_Internal(m_GyroIndex, out v); return v; } }
        public Vector3 userAcceleration { get { Vector3 v; userAcceleration_Internal(m_GyroIndex, out v); return v; } }
        public Quaternion attitude { get { Quaternion q; attitude_Internal(m_GyroIndex, out q); return q; } }

        public bool enabled
        {
            get { return getEnabled_Internal(m_GyroIndex); }
            set { setEnabled_Internal(m_GyroIndex, value); }
        }

        // Seconds between samples; the engine keeps it within [1/60, 1].
        public float updateInterval
        {
            get { return getUpdateInterval_Internal(m_GyroIndex); }
            set { setUpdateInterval_Internal(m_GyroIndex, value); }
        }
    }

    // The device's location service: starts and stops updates and reads the last reading.
    public sealed partial class LocationService
    {
        const float kDefaultAccuracyInMeters = 10f;
        const float kDefaultUpdateDistanceInMeters = 10f;

        public LocationInfo lastData
        {
            get { LocationInfo info; get_lastData(out info); return info; }
        }

        public void Start(float desiredAccuracyInMeters)
        {
            Start(desiredAccuracyInMeters, kDefaultUpdateDistanceInMeters);
        }

        public void Start()
        {
            Start(kDefaultAccuracyInMeters, kDefaultUpdateDistanceInMeters);
        }
    }

    // The device's compass: headings in degrees and the raw magnetic field.
    public sealed partial class Compass
    {
        public Vector3 rawVector
        {
            get { Vector3 v; get_rawVector(out v); return v; }
        }
    }
}
