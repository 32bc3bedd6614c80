using System;
using System.Runtime.InteropServices;
using OrbelEngineInternal;

namespace OrbelEngine
{
    // Platform errors and notifications that native code hands to scripts: each script object
    // holds one reference on its platform object for as long as it lives, and copies the texts it
    // reads at once.
    public sealed partial class iPhone
    {
        [DllImport("__Internal")]
        private static extern IntPtr OrbelNSObject_RetainObject(IntPtr obj);

        [DllImport("__Internal")]
        private static extern void OrbelNSObject_ReleaseObject(IntPtr obj);

        // The reference a script object holds: taken when it is made, dropped by its finaliser.
        public abstract class PlatformObjectHandle
        {
            internal readonly IntPtr nativeObject;

            internal PlatformObjectHandle(IntPtr native)
            {
                nativeObject = native;
                OrbelNSObject_RetainObject(native);
            }

            // The reference is dropped by the main thread, as every finaliser's release is.
            ~PlatformObjectHandle()
            {
                IntPtr native = nativeObject;
                MainThreadReleaseQueue.Enqueue(() => OrbelNSObject_ReleaseObject(native));
            }
        }

        public sealed class NSError : PlatformObjectHandle
        {
            private NSError(IntPtr nativeError)
                : base(nativeError)
            {
            }

            // None for the null pointer, which takes no reference.
            public static NSError FromPointer(IntPtr nativeError)
            {
                return nativeError == IntPtr.Zero ? null : new NSError(nativeError);
            }

            public int code
            {
                get { return OrbelNSError_Code(nativeObject); }
            }

            public string localizedDescription
            {
                get { return Marshal.PtrToStringAnsi(OrbelNSError_Description(nativeObject)); }
            }

            public string localizedFailureReason
            {
                get { return Marshal.PtrToStringAnsi(OrbelNSError_Reason(nativeObject)); }
            }

            [DllImport("__Internal")]
            private static extern int OrbelNSError_Code(IntPtr nativeError);

            [DllImport("__Internal")]
            private static extern IntPtr OrbelNSError_Description(IntPtr nativeError);

            [DllImport("__Internal")]
            private static extern IntPtr OrbelNSError_Reason(IntPtr nativeError);
        }

        public sealed class NSNotification : PlatformObjectHandle
        {
            private NSNotification(IntPtr nativeNotification)
                : base(nativeNotification)
            {
            }

            public static NSNotification FromPointer(IntPtr nativeNotification)
            {
                return nativeNotification == IntPtr.Zero ? null : new NSNotification(nativeNotification);
            }

            public string name
            {
                get { return Marshal.PtrToStringAnsi(OrbelNSNotification_Name(nativeObject)); }
            }

            [DllImport("__Internal")]
            private static extern IntPtr OrbelNSNotification_Name(IntPtr nativeNotification);
        }
    }
}
