using System;
using System.Globalization;
using System.Reflection;
using OrbelEngine;

namespace MonoTests
{
    // Reads the input API in its Update, as a game's controls do: every probe of the plan gives
    // one answer line (an exception answers with its type and message).
    public class InputReader : MonoBehaviour
    {
        static string[] s_Plan = new string[0];
        static System.Collections.Generic.List<string> s_Answers = new System.Collections.Generic.List<string>();
        public static void Plan(string probes) { s_Plan = probes.Length == 0 ? new string[0] : probes.Split('|'); }
        public static string TakeAnswers()
        {
            string all = string.Join("\n", s_Answers.ToArray());
            s_Answers.Clear();
            return all;
        }

        void Update()
        {
            foreach (string probe in s_Plan)
                s_Answers.Add(Answer(probe));
        }

        // A negative zero (a compensated zero) prints as 0.
        static string Text(float v) { return (v + 0f).ToString("R", CultureInfo.InvariantCulture); }
        static string Text(double v) { return v.ToString("R", CultureInfo.InvariantCulture); }
        static string Text(Vector2 v) { return Text(v.x) + "," + Text(v.y); }
        static string Text(Vector3 v) { return Text(v.x) + "," + Text(v.y) + "," + Text(v.z); }

        static string Answer(string probe)
        {
            int space = probe.IndexOf(' ');
            string call = space < 0 ? probe : probe.Substring(0, space);
            string arg = space < 0 ? "" : probe.Substring(space + 1);
            string name = arg == "null" ? null : arg;
            int number = 0;
            int.TryParse(arg, out number);
            try
            {
                return Ask(call, name, number, arg);
            }
            catch (Exception e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
        }

        static string Ask(string call, string name, int number, string arg)
        {
            switch (call)
            {
            case "GetKeyInt": return Input.GetKey((KeyCode)number).ToString();
            case "GetKeyDownInt": return Input.GetKeyDown((KeyCode)number).ToString();
            case "GetKeyUpInt": return Input.GetKeyUp((KeyCode)number).ToString();
            case "GetKeyString": return Input.GetKey(name).ToString();
            case "GetKeyDownString": return Input.GetKeyDown(name).ToString();
            case "GetKeyUpString": return Input.GetKeyUp(name).ToString();
            case "GetAxis": return Text(Input.GetAxis(name));
            case "GetAxisRaw": return Text(Input.GetAxisRaw(name));
            case "GetButton": return Input.GetButton(name).ToString();
            case "GetButtonDown": return Input.GetButtonDown(name).ToString();
            case "GetButtonUp": return Input.GetButtonUp(name).ToString();
            case "GetMouseButton": return Input.GetMouseButton(number).ToString();
            case "GetMouseButtonDown": return Input.GetMouseButtonDown(number).ToString();
            case "GetMouseButtonUp": return Input.GetMouseButtonUp(number).ToString();
            case "anyKey": return Input.anyKey.ToString();
            case "anyKeyDown": return Input.anyKeyDown.ToString();
            case "mousePresent": return Input.mousePresent.ToString();
            case "mousePosition": return Text(Input.mousePosition);
            case "touchCount": return Input.touchCount.ToString();
            case "GetTouch":
            {
                Touch t = Input.GetTouch(number);
                return t.fingerId + " " + (int)t.phase + " " + Text(t.position) + " " + t.tapCount;
            }
            case "acceleration": return Text(Input.acceleration);
            case "accelerationEventCount": return Input.accelerationEventCount.ToString();
            case "GetAccelerationEvent":
            {
                AccelerationEvent e = Input.GetAccelerationEvent(number);
                return Text(e.acceleration) + " " + Text(e.deltaTime);
            }
            case "compensateSensors": return Input.compensateSensors.ToString();
            case "deviceOrientation": return ((int)Input.deviceOrientation).ToString();
            case "GetJoystickNames": return "<" + string.Join(";", Input.GetJoystickNames()) + ">";
            case "ResetInputAxes": Input.ResetInputAxes(); return "done";
            case "gyroInterval":
                Input.gyro.updateInterval = float.Parse(arg, CultureInfo.InvariantCulture);
                return Text(Input.gyro.updateInterval);
            case "gyro":
                return Input.isGyroAvailable + " " + Input.gyro.enabled + " " + Text(Input.gyro.attitude.w);
            case "locationStart": Input.location.Start(); return "done";
            case "locationStop": Input.location.Stop(); return "done";
            case "location":
            {
                LocationInfo info = Input.location.lastData;
                return (int)Input.location.status + " " + Text(info.latitude) + " " + Text(info.timestamp);
            }
            case "compassOn": Input.compass.enabled = true; return "done";
            case "compass":
            {
                Compass compass = Input.compass;
                return compass.enabled + " " + Text(compass.magneticHeading) + " " + Text(compass.trueHeading) + " " +
                       Text(compass.headingAccuracy) + " " + Text(compass.rawVector) + " " + Text(compass.timestamp);
            }
            }
            return "unknown probe";
        }
    }

    // Pops the frame's GUI events in its Update, each logged as "type button x,y clicks".
    public class GUIEventReader : MonoBehaviour
    {
        void Update()
        {
            Event e = new Event();
            while (Event.PopEvent(e))
                CallLog.Add((int)e.rawType + " " + e.button + " " + e.mousePosition.x.ToString("R", CultureInfo.InvariantCulture) + "," +
                            e.mousePosition.y.ToString("R", CultureInfo.InvariantCulture) + " " + e.clickCount);
        }
    }
}

namespace MonoTests
{
    // Checks of the Event handle that need no frame; each answers a text the test compares.
    public static class EventChecks
    {
        static string Try(Func<object> call)
        {
            try
            {
                return Convert.ToString(call(), CultureInfo.InvariantCulture);
            }
            catch (Exception e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
        }

        public static string Fresh()
        {
            Event e = new Event();
            return (int)e.rawType + " " + (int)e.type + " " + e.button + " " + e.clickCount + " " + e.pressure + " [" + e.commandName + "]";
        }

        public static string Copies()
        {
            Event a = new Event();
            a.commandName = "Copy";
            a.button = 1;
            Event b = new Event(a);
            b.commandName = "Paste";
            string text = a.commandName + " " + b.commandName + " " + b.button;
            a.Cleanup();
            text += " " + b.commandName;
            b.commandName = null;
            text += " [" + b.commandName + "] " + Try(() => new Event((Event)null));
            b.Use();
            return text + " " + (int)b.rawType + " " + Try(() => new Event(a).button);
        }

        public static string WithoutRecord()
        {
            Event e = new Event();
            e.Cleanup();
            e.Cleanup();
            return string.Join("|", new string[] {
                Try(() => e.rawType), Try(() => e.type), Try(() => e.button), Try(() => e.commandName),
                Try(() => e.mousePosition), Try(() => { e.keyCode = (KeyCode)3; return 0; }), Try(() => { e.Use(); return 0; }),
                Try(() => Event.PopEvent(e)), Try(() => Event.PopEvent(null)), Try(() => e.GetTypeForControl(7)) });
        }

        // The first 16-bit value that does not come back unchanged, or -1.
        public static int CharactersRoundTrip()
        {
            Event e = new Event();
            for (int c = 0; c <= 0xFFFF; ++c)
            {
                e.character = (char)c;
                if (e.character != c)
                    return c;
            }
            e.keyCode = (KeyCode)0xFFFF;
            return (int)e.keyCode == 0xFFFF ? -1 : -2;
        }

        public static bool PopIntoFresh()
        {
            return Event.PopEvent(new Event());
        }

        public static void MakeCurrent(long record)
        {
            Event.Internal_SetNativeEvent(new IntPtr(record));
        }

        // Straight to the internal call, which the engine assembly keeps to itself: any object,
        // not only a 2D texture, can be handed over.
        public static string SetCursor(OrbelEngine.Object texture, float x, float y)
        {
            MethodInfo call = typeof(Cursor).GetMethod("INTERNAL_CALL_SetCursor", BindingFlags.Static | BindingFlags.NonPublic);
            return Try(() => { call.Invoke(null, new object[] { texture, new Vector2(x, y), 0 }); return "set"; });
        }
    }
}
