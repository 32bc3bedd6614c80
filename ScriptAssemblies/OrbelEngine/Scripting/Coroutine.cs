using System;

namespace OrbelEngine
{
    // What a coroutine yields to wait: the engine's coroutine scheduler reads these by class.

    // Waits that many seconds of game time (scaled; never while time stands still).
    public class WaitForSeconds
    {
        internal float m_Seconds;

        public WaitForSeconds(float seconds)
        {
            m_Seconds = seconds;
        }
    }

    // Waits for the next fixed step.
    public class WaitForFixedUpdate
    {
    }

    // Waits until the frame has been rendered.
    public class WaitForEndOfFrame
    {
    }

    // A running (or finished) coroutine, as StartCoroutine returns it; yielding it waits until it
    // has finished. The engine makes these; the first field holds its coroutine record.
    public sealed partial class Coroutine
    {
        internal IntPtr m_Ptr;

        Coroutine()
        {
        }

        ~Coroutine()
        {
            ReleaseCoroutine();
        }
    }

    // The handle of a background operation: scripts poll it or yield it from a coroutine to wait
    // for its end. The first field holds the engine's operation and one reference on it.
    public partial class AsyncOperation
    {
        internal IntPtr m_Ptr;

        ~AsyncOperation()
        {
            InternalDestroy();
        }
    }
}
