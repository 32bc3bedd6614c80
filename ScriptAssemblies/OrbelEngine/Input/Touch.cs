namespace OrbelEngine
{
    // One finger on the screen, in the layout of the engine's touch record.
    public struct Touch
    {
#pragma warning disable 0649
        private int m_FingerId;
        private Vector2 m_Position;
        private Vector2 m_RawPosition;
        private Vector2 m_PositionDelta;
        private float m_TimeDelta;
        private int m_TapCount;
        private TouchPhase m_Phase;
#pragma warning restore 0649

        public int fingerId { get { return m_FingerId; } }
        public Vector2 position { get { return m_Position; } }
        public Vector2 rawPosition { get { return m_RawPosition; } }
        public Vector2 deltaPosition { get { return m_PositionDelta; } }
        public float deltaTime { get { return m_TimeDelta; } }
        public int tapCount { get { return m_TapCount; } }
        public TouchPhase phase { get { return m_Phase; } }
    }

    // One accelerometer sample, in the layout of the engine's record.
    public struct AccelerationEvent
    {
#pragma warning disable 0649
        private Vector3 m_Acceleration;
        private float m_TimeDelta;
#pragma warning restore 0649

        public Vector3 acceleration { get { return m_Acceleration; } }
        public float deltaTime { get { return m_TimeDelta; } }
    }

    // One reading of the location service, in the layout of the engine's record: seconds since
    // 1970, then degrees and metres.
    public struct LocationInfo
    {
#pragma warning disable 0649
        private double m_Timestamp;
        private float m_Latitude;
        private float m_Longitude;
        private float m_Altitude;
        private float m_HorizontalAccuracy;
        private float m_VerticalAccuracy;
#pragma warning restore 0649

        public double timestamp { get { return m_Timestamp; } }
        public float latitude { get { return m_Latitude; } }
        public float longitude { get { return m_Longitude; } }
        public float altitude { get { return m_Altitude; } }
        public float horizontalAccuracy { get { return m_HorizontalAccuracy; } }
        public float verticalAccuracy { get { return m_VerticalAccuracy; } }
    }
}
