namespace OrbelEngine
{
    // An axis-aligned 2D rectangle in the engine's Rectf layout (x, y, width, height). Sizes may be
    // negative or NaN; members that move an edge keep the opposite edge by adjusting the size.
    public struct Rect
    {
        private float m_XMin;
        private float m_YMin;
        private float m_Width;
        private float m_Height;

        public Rect(float left, float top, float width, float height)
        {
            m_XMin = left;
            m_YMin = top;
            m_Width = width;
            m_Height = height;
        }

        public Rect(Rect source)
        {
            m_XMin = source.m_XMin;
            m_YMin = source.m_YMin;
            m_Width = source.m_Width;
            m_Height = source.m_Height;
        }

        public static Rect MinMaxRect(float left, float top, float right, float bottom)
        {
            return new Rect(left, top, right - left, bottom - top);
        }

        public void Set(float left, float top, float width, float height)
        {
            m_XMin = left;
            m_YMin = top;
            m_Width = width;
            m_Height = height;
        }

        public float x { get { return m_XMin; } set { m_XMin = value; } }
        public float y { get { return m_YMin; } set { m_YMin = value; } }

        public Vector2 position
        {
            get { return new Vector2(m_XMin, m_YMin); }
            set { m_XMin = value.x; m_YMin = value.y; }
        }

        public Vector2 center
        {
            get { return new Vector2((float)(m_XMin + (double)m_Width / 2.0), (float)(m_YMin + (double)m_Height / 2.0)); }
            set
            {
                m_XMin = (float)(value.x - (double)m_Width / 2.0);
                m_YMin = (float)(value.y - (double)m_Height / 2.0);
            }
        }

        public Vector2 min
        {
            get { return new Vector2(xMin, yMin); }
            set { xMin = value.x; yMin = value.y; }
        }

        public Vector2 max
        {
            get { return new Vector2(xMax, yMax); }
            set { xMax = value.x; yMax = value.y; }
        }

        public float width { get { return m_Width; } set { m_Width = value; } }
        public float height { get { return m_Height; } set { m_Height = value; } }

        public Vector2 size
        {
            get { return new Vector2(m_Width, m_Height); }
            set { m_Width = value.x; m_Height = value.y; }
        }

        public float left { get { return m_XMin; } }
        public float right { get { return m_XMin + m_Width; } }
        public float top { get { return m_YMin; } }
        public float bottom { get { return m_YMin + m_Height; } }

        public float xMin
        {
            get { return m_XMin; }
            set
            {
                float oldMax = xMax;
                m_XMin = value;
                m_Width = oldMax - m_XMin;
            }
        }

        public float yMin
        {
            get { return m_YMin; }
            set
            {
                float oldMax = yMax;
                m_YMin = value;
                m_Height = oldMax - m_YMin;
            }
        }

        public float xMax
        {
            get { return m_Width + m_XMin; }
            set { m_Width = value - m_XMin; }
        }

        public float yMax
        {
            get { return m_Height + m_YMin; }
            set { m_Height = value - m_YMin; }
        }

        // Half-open: the left and top edges are inside, the right and bottom edges outside.
        public bool Contains(Vector2 point)
        {
            return Contains(point.x, point.y);
        }

        // z is ignored.
        public bool Contains(Vector3 point)
        {
            return Contains(point.x, point.y);
        }

        bool Contains(float px, float py)
        {
            return px >= xMin && px < xMax && py >= yMin && py < yMax;
        }

        // With allowInverse a negative size turns the axis round: its closed edge is then the larger
        // coordinate.
        public bool Contains(Vector3 point, bool allowInverse)
        {
            if (!allowInverse)
                return Contains(point);
            bool xPasses = (width < 0f && point.x <= xMin && point.x > xMax) || (width >= 0f && point.x >= xMin && point.x < xMax);
            bool yPasses = (height < 0f && point.y <= yMin && point.y > yMax) || (height >= 0f && point.y >= yMin && point.y < yMax);
            return xPasses && yPasses;
        }

        public static Rect OrderMinMax(Rect rect)
        {
            if (rect.xMin > rect.xMax)
            {
                float oldMin = rect.xMin;
                rect.xMin = rect.xMax;
                rect.xMax = oldMin;
            }
            if (rect.yMin > rect.yMax)
            {
                float oldMin = rect.yMin;
                rect.yMin = rect.yMax;
                rect.yMax = oldMin;
            }
            return rect;
        }

        // Strict: rectangles that only share an edge do not overlap.
        public bool Overlaps(Rect other)
        {
            return other.xMax > xMin && other.xMin < xMax && other.yMax > yMin && other.yMin < yMax;
        }

        public bool Overlaps(Rect other, bool allowInverse)
        {
            Rect self = this;
            if (allowInverse)
            {
                self = OrderMinMax(self);
                other = OrderMinMax(other);
            }
            return self.Overlaps(other);
        }

        public static Vector2 NormalizedToPoint(Rect rectangle, Vector2 normalizedRectCoordinates)
        {
            return new Vector2(Mathf.Lerp(rectangle.x, rectangle.xMax, normalizedRectCoordinates.x),
                               Mathf.Lerp(rectangle.y, rectangle.yMax, normalizedRectCoordinates.y));
        }

        public static Vector2 PointToNormalized(Rect rectangle, Vector2 point)
        {
            return new Vector2(Mathf.InverseLerp(rectangle.x, rectangle.xMax, point.x),
                               Mathf.InverseLerp(rectangle.y, rectangle.yMax, point.y));
        }

        public override string ToString()
        {
            return StringFormatHelper.Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", x, y, width, height);
        }

        public string ToString(string format)
        {
            return StringFormatHelper.Format("(x:{0}, y:{1}, width:{2}, height:{3})", x.ToString(format), y.ToString(format),
                                             width.ToString(format), height.ToString(format));
        }

        public override int GetHashCode()
        {
            return FloatBits.Of(x) ^ (FloatBits.Of(width) << 2) ^ (FloatBits.Of(y) >> 2) ^ (FloatBits.Of(height) >> 1);
        }

        public override bool Equals(object other)
        {
            if (!(other is Rect))
                return false;
            Rect r = (Rect)other;
            return x.Equals(r.x) && y.Equals(r.y) && width.Equals(r.width) && height.Equals(r.height);
        }

        public static bool operator ==(Rect lhs, Rect rhs)
        {
            return lhs.x == rhs.x && lhs.y == rhs.y && lhs.width == rhs.width && lhs.height == rhs.height;
        }

        public static bool operator !=(Rect lhs, Rect rhs)
        {
            return lhs.x != rhs.x || lhs.y != rhs.y || lhs.width != rhs.width || lhs.height != rhs.height;
        }
    }
}
