using System;
using System.Runtime.InteropServices;

namespace OrbelEngine
{
    // A call placed on a clip's timeline: the method named functionName of the scripts on the
    // animated game object, with at most one argument taken from the event. Events made by
    // scripts own their record; the event a callback receives is lent and read-only.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class AnimationEvent
    {
#pragma warning disable 0169, 0649, 0414
        internal IntPtr m_Ptr;
        int m_OwnsRecord;
#pragma warning restore 0169, 0649, 0414

        public AnimationEvent()
        {
            m_OwnsRecord = 1;
            Create();
        }

        ~AnimationEvent()
        {
            if (m_OwnsRecord != 0)
                Destroy();
        }
    }
}
