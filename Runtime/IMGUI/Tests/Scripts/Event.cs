using System;

// The script Event's managed half as the test assemblies need it, until the engine assembly has
// its own: a handle that owns (or borrows) its native GUI event record.
namespace OrbelEngine
{
    public partial class Event
    {
#pragma warning disable 0649
        internal IntPtr nativePtr;
#pragma warning restore 0649

        public Event() { Init(); }
        public Event(Event other)
        {
            if (other == null)
                throw new ArgumentException("Event to copy from is null.");
            InitCopy(other);
        }
        internal Event(IntPtr record) { InitPtr(record); }
        ~Event() { Cleanup(); }

        internal void Free() { Cleanup(); }

        public Vector2 mousePosition
        {
            get { Vector2 v; Internal_GetMousePosition(out v); return v; }
            set { INTERNAL_CALL_Internal_SetMousePosition(this, ref value); }
        }
        public Vector2 delta
        {
            get { Vector2 v; Internal_GetMouseDelta(out v); return v; }
            set { INTERNAL_CALL_Internal_SetMouseDelta(this, ref value); }
        }
    }
}

