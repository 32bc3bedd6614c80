using System;
using System.Runtime.InteropServices;

namespace OrbelEngine
{
    // The platform's keyboard types.
    public enum TouchScreenKeyboardType
    {
        Default = 0,
        ASCIICapable = 1,
        NumbersAndPunctuation = 2,
        URL = 3,
        NumberPad = 4,
        PhonePad = 5,
        NamePhonePad = 6,
        EmailAddress = 7
    }

    // The keyboard's options as the native constructor reads them: the type, then four flags
    // (0 or 1).
    [StructLayout(LayoutKind.Sequential)]
    internal struct TouchScreenKeyboard_InternalConstructorHelperArguments
    {
        public uint keyboardType;
        public uint autocorrection;
        public uint multiline;
        public uint secure;
        public uint alert;
    }

    // The on-screen keyboard as a script object. Every object drives the one keyboard: the most
    // recent open wins, and the status of every object is that keyboard's.
    public sealed partial class TouchScreenKeyboard
    {
        // The native keyboard handle (first field: the natives find it there).
        internal IntPtr nativePtr;

        public TouchScreenKeyboard(string text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline, bool secure,
                                   bool alert, string textPlaceholder)
        {
            TouchScreenKeyboard_InternalConstructorHelperArguments arguments = new TouchScreenKeyboard_InternalConstructorHelperArguments();
            arguments.keyboardType = (uint)keyboardType;
            arguments.autocorrection = autocorrection ? 1u : 0u;
            arguments.multiline = multiline ? 1u : 0u;
            arguments.secure = secure ? 1u : 0u;
            arguments.alert = alert ? 1u : 0u;
            TouchScreenKeyboard_InternalConstructorHelper(ref arguments, text, textPlaceholder);
        }

        ~TouchScreenKeyboard()
        {
            Destroy();
        }

        public static TouchScreenKeyboard Open(string text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
                                               bool secure, bool alert, string textPlaceholder)
        {
            return new TouchScreenKeyboard(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
        }

        public static TouchScreenKeyboard Open(string text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
                                               bool secure, bool alert)
        {
            return Open(text, keyboardType, autocorrection, multiline, secure, alert, "");
        }

        public static TouchScreenKeyboard Open(string text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
                                               bool secure)
        {
            return Open(text, keyboardType, autocorrection, multiline, secure, false, "");
        }

        public static TouchScreenKeyboard Open(string text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline)
        {
            return Open(text, keyboardType, autocorrection, multiline, false, false, "");
        }

        public static TouchScreenKeyboard Open(string text, TouchScreenKeyboardType keyboardType, bool autocorrection)
        {
            return Open(text, keyboardType, autocorrection, false, false, false, "");
        }

        public static TouchScreenKeyboard Open(string text, TouchScreenKeyboardType keyboardType)
        {
            return Open(text, keyboardType, true, false, false, false, "");
        }

        public static TouchScreenKeyboard Open(string text)
        {
            return Open(text, TouchScreenKeyboardType.Default, true, false, false, false, "");
        }

        // The screen area the keyboard covers, in pixels, y from the top.
        public static Rect area
        {
            get
            {
                Rect r;
                get_area(out r);
                return r;
            }
        }
    }

    // The older keyboard class: the same keyboard, without a cancelled query.
    [StructLayout(LayoutKind.Sequential)]
    internal struct iPhoneKeyboard_InternalConstructorHelperArguments
    {
        public string text;
        public string textPlaceholder;
        public uint keyboardType;
        public uint autocorrection;
        public uint multiline;
        public uint secure;
        public uint alert;
    }

    public enum iPhoneKeyboardType
    {
        Default = 0,
        ASCIICapable = 1,
        NumbersAndPunctuation = 2,
        URL = 3,
        NumberPad = 4,
        PhonePad = 5,
        NamePhonePad = 6,
        EmailAddress = 7
    }

    public sealed partial class iPhoneKeyboard
    {
        internal IntPtr keyboardWrapper;

        public iPhoneKeyboard(string text, iPhoneKeyboardType keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                              string textPlaceholder)
        {
            iPhoneKeyboard_InternalConstructorHelperArguments arguments = new iPhoneKeyboard_InternalConstructorHelperArguments();
            arguments.text = text;
            arguments.textPlaceholder = textPlaceholder;
            arguments.keyboardType = (uint)keyboardType;
            arguments.autocorrection = autocorrection ? 1u : 0u;
            arguments.multiline = multiline ? 1u : 0u;
            arguments.secure = secure ? 1u : 0u;
            arguments.alert = alert ? 1u : 0u;
            iPhoneKeyboard_InternalConstructorHelper(ref arguments);
        }

        ~iPhoneKeyboard()
        {
            Destroy();
        }

        public static iPhoneKeyboard Create(string text, iPhoneKeyboardType keyboardType, bool autocorrection, bool multiline, bool secure,
                                            bool alert, string textPlaceholder)
        {
            return new iPhoneKeyboard(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
        }

        public static iPhoneKeyboard Create(string text, iPhoneKeyboardType keyboardType, bool autocorrection, bool multiline, bool secure,
                                            bool alert)
        {
            return Create(text, keyboardType, autocorrection, multiline, secure, alert, "");
        }

        public static iPhoneKeyboard Create(string text, iPhoneKeyboardType keyboardType, bool autocorrection, bool multiline, bool secure)
        {
            return Create(text, keyboardType, autocorrection, multiline, secure, false, "");
        }

        public static iPhoneKeyboard Create(string text, iPhoneKeyboardType keyboardType, bool autocorrection, bool multiline)
        {
            return Create(text, keyboardType, autocorrection, multiline, false, false, "");
        }

        public static iPhoneKeyboard Create(string text, iPhoneKeyboardType keyboardType, bool autocorrection)
        {
            return Create(text, keyboardType, autocorrection, false, false, false, "");
        }

        public static iPhoneKeyboard Create(string text, iPhoneKeyboardType keyboardType)
        {
            return Create(text, keyboardType, true, false, false, false, "");
        }

        public static iPhoneKeyboard Create(string text)
        {
            return Create(text, iPhoneKeyboardType.Default, true, false, false, false, "");
        }

        public static Rect area
        {
            get
            {
                Rect r;
                get_area(out r);
                return r;
            }
        }
    }
}
