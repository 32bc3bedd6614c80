using System;
using System.Collections.Generic;
using System.Globalization;

namespace OrbelEngine
{
    // The kinds of GUI event, as the native event record stores them.
    public enum EventType
    {
        MouseDown = 0,
        MouseUp = 1,
        MouseMove = 2,
        MouseDrag = 3,
        KeyDown = 4,
        KeyUp = 5,
        ScrollWheel = 6,
        Repaint = 7,
        Layout = 8,
        Reserved9 = 9,
        Reserved10 = 10,
        Ignore = 11,
        Used = 12,
        CommandA = 13,
        CommandB = 14,
    }

    // The modifier bits of a GUI event.
    [Flags]
    public enum EventModifiers
    {
        None = 0,
        Shift = 0x01,
        Control = 0x02,
        Alt = 0x04,
        Command = 0x08,
        Extra1 = 0x10,
        Extra2 = 0x20,
        FunctionKey = 0x40,
    }

    // One input event of the immediate-mode GUI over the native event record it owns. Every field
    // is read and written through the record; what is here is derived from those fields.
    public sealed partial class Event
    {
        [NonSerialized] internal IntPtr nativePtr;

        internal static Event s_Current;
        static Event s_MasterEvent;
        static Dictionary<string, int> s_KeyNameTable;

        public Event()
        {
            Init();
        }

        public Event(Event other)
        {
            if (other == null)
                throw new ArgumentException("Event to copy from is null.");
            InitCopy(other);
        }

        internal Event(IntPtr record)
        {
            InitPtr(record);
        }

        // The record is freed on the main thread, where the GUI state may be reading it.
        ~Event()
        {
            OrbelEngineInternal.MainThreadReleaseQueue.Enqueue(Cleanup);
        }

        public Vector2 mousePosition
        {
            get { Vector2 value; Internal_GetMousePosition(out value); return value; }
            set { Internal_SetMousePosition(value); }
        }

        public Vector2 delta
        {
            get { Vector2 value; Internal_GetMouseDelta(out value); return value; }
            set { Internal_SetMouseDelta(value); }
        }

        void Internal_SetMousePosition(Vector2 value)
        {
            INTERNAL_CALL_Internal_SetMousePosition(this, ref value);
        }

        void Internal_SetMouseDelta(Vector2 value)
        {
            INTERNAL_CALL_Internal_SetMouseDelta(this, ref value);
        }

        // Events carry no ray on this platform.
        public Ray mouseRay
        {
            get { return new Ray(Vector3.up, Vector3.up); }
            set { }
        }

        bool GetModifier(EventModifiers bit)
        {
            return (modifiers & bit) != 0;
        }

        void SetModifier(EventModifiers bit, bool value)
        {
            if (value)
                modifiers = modifiers | bit;
            else
                modifiers = modifiers & ~bit;
        }

        public bool shift { get { return GetModifier(EventModifiers.Shift); } set { SetModifier(EventModifiers.Shift, value); } }
        public bool control { get { return GetModifier(EventModifiers.Control); } set { SetModifier(EventModifiers.Control, value); } }
        public bool alt { get { return GetModifier(EventModifiers.Alt); } set { SetModifier(EventModifiers.Alt, value); } }
        public bool command { get { return GetModifier(EventModifiers.Command); } set { SetModifier(EventModifiers.Command, value); } }
        public bool extra1 { get { return GetModifier(EventModifiers.Extra1); } set { SetModifier(EventModifiers.Extra1, value); } }
        public bool extra2 { get { return GetModifier(EventModifiers.Extra2); } set { SetModifier(EventModifiers.Extra2, value); } }
        public bool functionKey { get { return GetModifier(EventModifiers.FunctionKey); } }

        public bool isKey
        {
            get { return unchecked((uint)(type - EventType.KeyDown)) < 2u; }
        }

        public bool isMouse
        {
            get { EventType kind = type; return kind >= EventType.MouseDown && kind <= EventType.MouseDrag; }
        }

        // The event the GUI code is processing; null makes the master event current again.
        public static Event current
        {
            get { return s_Current; }
            set
            {
                s_Current = value ?? s_MasterEvent;
                Internal_SetNativeEvent(s_Current.nativePtr);
            }
        }

        // Called by the engine, by name, before it hands the GUI its events.
        static void Internal_MakeMasterEventCurrent()
        {
            if (s_MasterEvent == null)
                s_MasterEvent = new Event();
            s_Current = s_MasterEvent;
            Internal_SetNativeEvent(s_MasterEvent.nativePtr);
        }

        // The special key names, in the rows KeyboardEvent applies.
        static readonly string[] s_KeyNames = {
            "[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]",
            "[.]", "[/]", "[-]", "[+]", "[=]", "[equals]", "[enter]",
            "up", "down", "left", "right", "insert", "home", "end",
            "page down", "page up", "pgup", "pgdown", "backspace", "delete", "tab",
            "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "f13", "f14", "f15",
            "escape", "return", "space",
        };

        // A key-down event from a description: modifier prefixes ("&" alt, "^" control, "%" command,
        // "#" shift) followed by a key name, a single character or a key-code name.
        public static Event KeyboardEvent(string key)
        {
            Event e = new Event();
            e.type = EventType.KeyDown;
            if (key == null || key == string.Empty)
                return e;
            int index = 0;
            for (; index < key.Length; ++index)
            {
                EventModifiers bit;
                switch (key[index])
                {
                    case '&': bit = EventModifiers.Alt; break;
                    case '^': bit = EventModifiers.Control; break;
                    case '%': bit = EventModifiers.Command; break;
                    case '#': bit = EventModifiers.Shift; break;
                    default: bit = EventModifiers.None; break;
                }
                if (bit == EventModifiers.None)
                    break;
                e.modifiers = e.modifiers | bit;
            }
            string name = key.Substring(index).ToLower(CultureInfo.CurrentCulture);
            if (s_KeyNameTable == null)
            {
                s_KeyNameTable = new Dictionary<string, int>(49);
                for (int row = 0; row < s_KeyNames.Length; ++row)
                    s_KeyNameTable.Add(s_KeyNames[row], row);
            }
            int found;
            if (s_KeyNameTable.TryGetValue(name, out found) && found < 49)
            {
                ApplyKeyRow(e, found);
                return e;
            }
            if (name.Length == 1)
            {
                e.character = name[0];
                e.keyCode = (KeyCode)e.character;
                if (e.modifiers != 0)
                    e.character = '\0';
                return e;
            }
            try
            {
                e.keyCode = (KeyCode)Enum.Parse(typeof(KeyCode), name, true);
            }
            catch (ArgumentException)
            {
                Debug.LogError("Unable to find key name that matches '" + name + "'");
            }
            return e;
        }

        static void ApplyKeyRow(Event e, int row)
        {
            const EventModifiers functionKey = EventModifiers.FunctionKey;
            if (row <= 9)
            {
                e.character = (char)('0' + row);
                e.keyCode = KeyCode.Keypad0 + row;
                return;
            }
            switch (row)
            {
                case 10: e.character = '.'; e.keyCode = KeyCode.KeypadPeriod; return;
                case 11: e.character = '/'; e.keyCode = KeyCode.KeypadDivide; return;
                case 12: e.character = '-'; e.keyCode = KeyCode.KeypadMinus; return;
                case 13: e.character = '+'; e.keyCode = KeyCode.KeypadPlus; return;
                case 14:
                case 15: e.character = '='; e.keyCode = KeyCode.KeypadEquals; return;
                case 16: e.character = '\n'; e.keyCode = KeyCode.KeypadEnter; return;
                case 30: e.keyCode = KeyCode.Tab; return;
                case 46: e.keyCode = KeyCode.Escape; return;
                case 47:
                    e.character = '\n';
                    e.keyCode = KeyCode.Return;
                    e.modifiers = e.modifiers & ~functionKey;
                    return;
                case 48:
                    e.keyCode = KeyCode.Space;
                    e.character = ' ';
                    e.modifiers = e.modifiers & ~functionKey;
                    return;
            }
            KeyCode code;
            switch (row)
            {
                case 17: code = KeyCode.UpArrow; break;
                case 18: code = KeyCode.DownArrow; break;
                case 19: code = KeyCode.LeftArrow; break;
                case 20: code = KeyCode.RightArrow; break;
                case 21: code = KeyCode.Insert; break;
                case 22: code = KeyCode.Home; break;
                case 23: code = KeyCode.End; break;
                case 24:
                case 27: code = KeyCode.PageDown; break;
                case 25:
                case 26: code = KeyCode.PageUp; break;
                case 28: code = KeyCode.Backspace; break;
                case 29: code = KeyCode.Delete; break;
                default: code = KeyCode.F1 + (row - 31); break;
            }
            e.keyCode = code;
            e.modifiers = e.modifiers | functionKey;
        }

        // Key events are equal by key code and modifiers, mouse events by position; the kinds
        // compared are the filtered ones, so with the GUI off no two events are equal.
        public override bool Equals(object obj)
        {
            if (obj == null)
                return false;
            if (ReferenceEquals(this, obj))
                return true;
            if (obj.GetType() != GetType())
                return false;
            Event other = (Event)obj;
            if (type != other.type || modifiers != other.modifiers)
                return false;
            if (isKey)
                return keyCode == other.keyCode && modifiers == other.modifiers;
            if (isMouse)
                return mousePosition == other.mousePosition;
            return false;
        }

        public override int GetHashCode()
        {
            int hash = 1;
            if (isKey)
                hash = (ushort)keyCode;
            if (isMouse)
                hash = mousePosition.GetHashCode();
            return hash * 37 | (int)modifiers;
        }

        public override string ToString()
        {
            EventType kind = type;
            if (isKey)
            {
                if (character == '\0')
                    return StringFormatHelper.Format("Event:{0}   Character:\\0   Modifiers:{1}   KeyCode:{2}", kind,
                                                     modifiers, keyCode);
                return StringFormatHelper.Format(string.Concat("Event:", kind, "   Character:", ((int)character).ToString(CultureInfo.InvariantCulture),
                                                               "   Modifiers:", modifiers, "   KeyCode:", keyCode));
            }
            if (isMouse)
                return StringFormatHelper.Format("Event: {0}   Position: {1} Modifiers: {2}", kind, mousePosition, modifiers);
            if (kind == EventType.CommandA || kind == EventType.CommandB)
                return StringFormatHelper.Format("Event: {0}  \"{1}\"", kind, commandName);
            return kind.ToString();
        }
    }
}
