using System;
using System.Collections.Generic;

namespace OrbelEngineInternal
{
    // Finalisers run on the runtime's finaliser thread, while the native halves they release are
    // main-thread objects: a finaliser queues its release here instead of calling native code, and
    // the engine runs the queued releases on the main thread once a frame.
    public static class MainThreadReleaseQueue
    {
        static readonly object s_Lock = new object();
        static List<Action> s_Queued = new List<Action>();

        // Any thread. A queued release keeps what it names alive until it has run.
        public static void Enqueue(Action release)
        {
            if (release == null)
                return;
            lock (s_Lock)
                s_Queued.Add(release);
        }

        public static int queuedCount
        {
            get
            {
                lock (s_Lock)
                    return s_Queued.Count;
            }
        }

        // Main thread: runs the releases queued so far, oldest first, and answers how many ran. A
        // release that fails is logged and the others still run; one queued meanwhile waits for
        // the next call.
        public static int ReleaseQueued()
        {
            List<Action> due;
            lock (s_Lock)
            {
                if (s_Queued.Count == 0)
                    return 0;
                due = s_Queued;
                s_Queued = new List<Action>();
            }
            foreach (Action release in due)
            {
                try
                {
                    release();
                }
                catch (Exception e)
                {
                    OrbelEngine.Debug.LogException(e);
                }
            }
            return due.Count;
        }
    }
}
