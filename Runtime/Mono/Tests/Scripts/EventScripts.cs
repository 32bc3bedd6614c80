using System;
using System.Globalization;
using System.Text;
using OrbelEngine;
using OrbelEngine.Events;

namespace MonoTests
{
    [Serializable]
    public class CountEvent : OrbelEvent<int>
    {
    }

    public class EventHolderBase : MonoBehaviour
    {
        protected static readonly StringBuilder s_Journal = new StringBuilder();

        protected void Note(string what)
        {
            s_Journal.Append(gameObject.name).Append(':').Append(what).Append('|');
        }

        // A non-public listener of the base class.
        void Ping()
        {
            Note("ping");
        }
    }

    // A behaviour whose event field wires stored listeners of every argument mode to itself.
    public class EventHolder : EventHolderBase
    {
        public CountEvent changed = new CountEvent();

        // Stored listeners in modes 0 to 5, and three that build nothing: one off, one of mode 7
        // and one without target.
        public void Wire(GameObject thing)
        {
            PersistentCallList calls = changed.persistentCalls;
            for (int i = 0; i < 9; i++)
                calls.AppendNew();
            calls.SetEventCall(0, this, "Count");
            calls.SetNoArgumentCall(1, this, "Ping");
            calls.SetObjectCall(2, this, thing.transform, "Take");
            calls.SetIntCall(3, this, 3, "Number");
            calls.SetFloatCall(4, this, 0.5f, "Fraction");
            calls.SetStringCall(5, this, "hi", "Words");
            calls.SetNoArgumentCall(6, this, "Ping");
            calls.GetCall(6).enabled = false;
            calls.SetIntCall(7, this, 1, "Number");
            calls.GetCall(7).mode = (PersistentCallMode)7;
            calls.SetNoArgumentCall(8, null, "Ping");
        }

        // Invokes the event and returns what its listeners noted.
        public string Fire()
        {
            s_Journal.Length = 0;
            changed.Invoke(5);
            return s_Journal.ToString();
        }

        void Count(int value) { Note("count " + value); }
        void Take(Transform where) { Note("take " + (where != null ? where.name : "none")); }
        void Number(int value) { Note("number " + value); }
        void Fraction(float value) { Note("fraction " + value.ToString(CultureInfo.InvariantCulture)); }
        void Words(string value) { Note("words " + value); }
    }
}
