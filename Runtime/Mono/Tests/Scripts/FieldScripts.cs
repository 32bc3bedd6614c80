using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Text;
using OrbelEngine;

namespace MonoTests
{
    // Text of every instance field of an object (nested values and elements included), through
    // reflection: the tests compare an instance with the one read back.
    public static class FieldDump
    {
        public static string Of(object value)
        {
            StringBuilder text = new StringBuilder();
            Append(text, value, 0);
            return text.ToString();
        }

        static void Append(StringBuilder text, object value, int depth)
        {
            if (depth > 16)
            {
                text.Append("...");
                return;
            }
            if (value == null)
            {
                text.Append("null");
                return;
            }
            OrbelEngine.Object engineObject = value as OrbelEngine.Object;
            if (engineObject != null && depth > 0)
            {
                text.Append(engineObject ? "<" + engineObject.name + ":" + value.GetType().Name + ">" : "<destroyed>");
                return;
            }
            Gradient gradient = value as Gradient;
            if (gradient != null)
            {
                text.Append("gradient(");
                foreach (float t in new float[] { 0f, 0.25f, 0.5f, 0.75f, 1f })
                    text.Append(gradient.Evaluate(t).r.ToString("R", CultureInfo.InvariantCulture)).Append(',')
                        .Append(gradient.Evaluate(t).a.ToString("R", CultureInfo.InvariantCulture)).Append(';');
                text.Append(')');
                return;
            }
            Type type = value.GetType();
            if (value is string)
            {
                text.Append('"').Append((string)value).Append('"');
                return;
            }
            if (value is float)
            {
                text.Append(((float)value).ToString("R", CultureInfo.InvariantCulture));
                return;
            }
            if (value is double)
            {
                text.Append(((double)value).ToString("R", CultureInfo.InvariantCulture));
                return;
            }
            if (type.IsPrimitive || type.IsEnum)
            {
                text.Append(Convert.ToString(value, CultureInfo.InvariantCulture));
                return;
            }
            IList list = value as IList;
            if (list != null)
            {
                text.Append(type.IsArray ? "[" : "list[");
                foreach (object element in list)
                {
                    Append(text, element, depth + 1);
                    text.Append(',');
                }
                text.Append(']');
                return;
            }
            text.Append('{');
            List<Type> chain = new List<Type>();
            for (Type t = type; t != null && t != typeof(object) && t != typeof(MonoBehaviour) && t != typeof(ValueType); t = t.BaseType)
                chain.Insert(0, t);
            foreach (Type t in chain)
                foreach (FieldInfo field in t.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly))
                {
                    text.Append(field.Name).Append('=');
                    Append(text, field.GetValue(value), depth + 1);
                    text.Append(' ');
                }
            text.Append('}');
        }
    }

    // The four fields of the stored-form example: 4 bytes, 1 and 3 padding, 4 + 2 and 2 padding, 12.
    public class FourFields : MonoBehaviour
    {
        public int count = 7;
        public bool on = true;
        public string label = "hi";
        public Vector3 where = new Vector3(1f, 2f, 3f);

        // Boolean.Equals compares the stored byte with 1.
        public string State() { return count + " " + (on.Equals(true) ? "on" : on.Equals(false) ? "off" : "neither") + " " + label; }
    }

    // Stored forms the tests spell out byte by byte.
    public class StoredForms : MonoBehaviour
    {
        public Matrix4x4 matrix;
        public Color32 color = new Color32(10, 20, 30, 40);
        public byte[] five = new byte[] { 1, 2, 3, 4, 5 };
        public bool[] none = new bool[0];
        public string[] words = new string[] { "ab", "" };
        public List<int> list = new List<int>(8);

        public StoredForms()
        {
            for (int i = 0; i < 16; ++i)
                matrix[i] = i + 1; // by columns: (1, 2, 3, 4), (5, 6, 7, 8), ...
            list.Add(7);
            list.Add(8);
        }

        public string ListState() { return list.Count + "/" + list.Capacity; }
    }

    public class NoFields : MonoBehaviour
    {
        public void Update() { }
    }

    // Fields that are never stored: their types, modifiers or attributes keep them out.
    public class Unstored : MonoBehaviour
    {
        public long wide = 1;
        public uint unsigned = 2;
        public short shortNumber = 3;
        public char letter = 'x';
        public sbyte tiny = 4;
        public object anything;
        public IComparable comparable;
        public Action callback;
        public ShortEnum shortEnum;
        public static int shared = 5;
        public readonly int fixedValue = 6;
        [NonSerialized] public int skipped = 7;
        int notMarked = 8;
        public Dictionary<int, int> map;
        public int[,] grid;
        public NotSerializable plain;
        public int NotMarked { get { return notMarked; } }
    }

    public enum ByteEnum : byte { A, B, C }
    public enum IntEnum { X = 1, Y = 2, Z = 300 }
    public enum ShortEnum : short { P, Q }

    public class NotSerializable
    {
        public int value = 1;
    }

    [Serializable]
    public class Inner
    {
        public int number = 1;
        public string label = "inner";
        public GameObject target;
    }

    [Serializable]
    public struct FloatIntPair
    {
        public float a;
        public int b;
    }

    [Serializable]
    public class InnerBase
    {
        public int baseValue = 10;
    }

    [Serializable]
    public class InnerDerived : InnerBase
    {
        public int derivedValue = 20;
    }

    public class BaseBehaviour : MonoBehaviour
    {
        public int baseNumber;
    }

    // Every stored kind, in single fields, arrays and lists.
    public class AllKinds : BaseBehaviour
    {
        public bool flag;
        public int number;
        public float ratio;
        public double precise;
        public string text;
        public byte small;
        public Vector3 position;
        public Vector2 offset;
        public Quaternion turn;
        public Matrix4x4 matrix;
        public Bounds box;
        public Color tint;
        public Vector4 quad;
        public Rect area;
        public Color32 tint32;
        public LayerMask layers;
        public ByteEnum byteEnum;
        public IntEnum intEnum;
        public Gradient gradient;
        public GameObject target;
        public Transform targetTransform;
        public AllKinds other;
        public Inner inner;
        public FloatIntPair pair;
        public InnerDerived derived;
        [SerializeField] int hidden;
        public int Hidden { get { return hidden; } }
        public int[] numbers;
        public bool[] flags;
        public byte[] bytes;
        public float[] floats;
        public double[] doubles;
        public string[] words;
        public Vector3[] points;
        public Matrix4x4[] matrices;
        public Color[] colors;
        public Vector4[] quads;
        public Rect[] areas;
        public Color32[] tints32;
        public IntEnum[] intEnums;
        public GameObject[] targets;
        public Inner[] inners;
        public FloatIntPair[] pairs;
        public Gradient[] gradients;
        public List<int> numberList;
        public List<string> wordList;
        public List<Inner> innerList;
        public List<GameObject> targetList;
        public int notSetAfterwards = 99;

        public string Dump() { return FieldDump.Of(this); }

        // Values that differ from every default, references to the given game objects.
        public void Fill(GameObject first, GameObject second)
        {
            baseNumber = -3;
            flag = true;
            number = -123456;
            ratio = 0.1f;
            precise = Math.PI;
            text = "Zo\u00eb \u4e16";
            small = 250;
            position = new Vector3(1.5f, -2f, 3.25f);
            offset = new Vector2(-0.5f, 8f);
            turn = new Quaternion(0.1f, 0.2f, 0.3f, 0.9f);
            Matrix4x4 m = new Matrix4x4();
            m.m00 = 1; m.m10 = 2; m.m20 = 3; m.m30 = 4; m.m01 = 5; m.m11 = 6; m.m21 = 7; m.m31 = 8;
            m.m02 = 9; m.m12 = 10; m.m22 = 11; m.m32 = 12; m.m03 = 13; m.m13 = 14; m.m23 = 15; m.m33 = 16;
            matrix = m;
            box = new Bounds(new Vector3(1f, 2f, 3f), new Vector3(4f, 6f, 8f));
            tint = new Color(0.25f, 0.5f, 0.75f, 1f);
            quad = new Vector4(1f, -2f, 3f, -4f);
            area = new Rect(5f, 6f, 7f, 8f);
            tint32 = new Color32(10, 20, 30, 40);
            layers = 0x21;
            byteEnum = ByteEnum.C;
            intEnum = IntEnum.Z;
            gradient = new Gradient();
            gradient.SetKeys(new GradientColorKey[] { new GradientColorKey(new Color(1f, 0f, 0f, 1f), 0f), new GradientColorKey(new Color(0f, 0f, 1f, 1f), 1f) },
                             new GradientAlphaKey[] { new GradientAlphaKey(1f, 0f), new GradientAlphaKey(0.2f, 1f) });
            target = first;
            targetTransform = second.transform;
            other = this;
            inner = new Inner();
            inner.number = 42;
            inner.label = "nested";
            inner.target = second;
            pair.a = 2.5f;
            pair.b = -9;
            derived = new InnerDerived();
            derived.baseValue = 11;
            derived.derivedValue = 22;
            hidden = 77;
            numbers = new int[] { 1, -2, 3, int.MaxValue, int.MinValue };
            flags = new bool[] { true, false, true };
            bytes = new byte[] { 1, 2, 3, 4, 5 };
            floats = new float[] { 0.5f, -1e30f };
            doubles = new double[] { 1e300, -0.25 };
            words = new string[] { "ab", "", "c" };
            points = new Vector3[] { new Vector3(1f, 2f, 3f), new Vector3(-4f, -5f, -6f) };
            matrices = new Matrix4x4[] { m, new Matrix4x4() };
            colors = new Color[] { new Color(1f, 0f, 0f, 0.5f) };
            quads = new Vector4[] { new Vector4(0.5f, 1.5f, 2.5f, 3.5f), new Vector4(-1f, 0f, 1f, 2f) };
            areas = new Rect[] { new Rect(-1f, -2f, 3f, 4f) };
            tints32 = new Color32[] { new Color32(1, 2, 3, 4), new Color32(250, 251, 252, 253) };
            intEnums = new IntEnum[] { IntEnum.Y, IntEnum.X };
            targets = new GameObject[] { second, null, first };
            inners = new Inner[] { new Inner(), new Inner() };
            inners[0].number = 5;
            pairs = new FloatIntPair[2];
            pairs[1].b = 4;
            gradients = new Gradient[] { new Gradient(), gradient };
            numberList = new List<int>(16);
            numberList.Add(8);
            numberList.Add(9);
            wordList = new List<string>();
            wordList.Add("listed");
            innerList = new List<Inner>();
            innerList.Add(new Inner());
            targetList = new List<GameObject>();
            targetList.Add(first);
        }
    }

    // Style and offset fields: their native records are what is stored, read back and cloned.
    public class StyledFields : MonoBehaviour
    {
        public GUIStyle style = new GUIStyle();
        public RectOffset offsets = new RectOffset();
        public GUIStyle[] styles;

        public void Fill()
        {
            style.name = "panel";
            style.fontSize = 13;
            style.wordWrap = true;
            style.fixedHeight = 24.5f;
            style.hover.textColor = new Color(1f, 0.5f, 0.25f, 1f);
            style.margin = new RectOffset(1, 2, 3, 4);
            style.contentOffset = new Vector2(-2f, 7f);
            offsets.left = 7;
            offsets.bottom = -9;
            GUIStyle extra = new GUIStyle();
            extra.name = "extra";
            extra.padding.top = 5;
            styles = new GUIStyle[] { extra, new GUIStyle() };
        }

        public void Rename()
        {
            style.name = "renamed";
            offsets.left = 0;
        }

        static string Of(GUIStyle s)
        {
            RectOffset m = s.margin;
            return s.name + " size " + s.fontSize + " wrap " + s.wordWrap + " fixed " + s.fixedHeight.ToString(CultureInfo.InvariantCulture) +
                   " hover " + s.hover.textColor + " margin " + m.left + "," + m.right + "," + m.top + "," + m.bottom + " padding top " +
                   s.padding.top + " offset " + s.contentOffset;
        }

        public string Dump()
        {
            string text = Of(style) + " | offsets " + offsets.left + "," + offsets.right + "," + offsets.top + "," + offsets.bottom;
            if (styles == null)
                return text + " | no styles";
            foreach (GUIStyle s in styles)
                text += " | " + (s == null ? "null" : Of(s));
            return text;
        }
    }

    // Null class, list, string, array and record fields: how each is written and read back.
    public class NullFields : MonoBehaviour
    {
        public Inner inner;
        public List<int> list;
        public string text;
        public int[] numbers;
        public Gradient gradient;
        public Inner[] inners;

        public void ClearAll()
        {
            inner = null;
            list = null;
            text = null;
            numbers = null;
            gradient = null;
            inners = new Inner[] { null };
        }

        public string Describe()
        {
            return (inner == null ? "inner:null" : "inner:" + inner.number + "/" + inner.label) + " " +
                   (list == null ? "list:null" : "list:" + list.Count) + " " +
                   (text == null ? "text:null" : "text:'" + text + "'") + " " +
                   (numbers == null ? "numbers:null" : "numbers:" + numbers.Length) + " " +
                   (gradient == null ? "gradient:null" : "gradient:" + gradient.Evaluate(0.5f).r) + " " +
                   (inners == null ? "inners:null" : "inners:" + inners.Length + (inners.Length > 0 && inners[0] != null ? "/" + inners[0].number : "/null"));
        }
    }

    // Nested classes nine levels deep: the ninth level is left out, and so are class-typed and
    // array fields of the eighth.
    [Serializable] public class Depth1 { public int value = 1; public Depth2 next; }
    [Serializable] public class Depth2 { public int value = 2; public Depth3 next; }
    [Serializable] public class Depth3 { public int value = 3; public Depth4 next; }
    [Serializable] public class Depth4 { public int value = 4; public Depth5 next; }
    [Serializable] public class Depth5 { public int value = 5; public Depth6 next; }
    [Serializable] public class Depth6 { public int value = 6; public Depth7 next; }
    [Serializable] public class Depth7 { public int value = 7; public Depth8 next; }
    [Serializable] public class Depth8 { public int value = 8; public FloatIntPair pair; public Depth9 next; public int[] numbers; }
    [Serializable] public class Depth9 { public int value = 9; }

    [Serializable]
    public class LinkedNode
    {
        public int value;
        public LinkedNode next;
    }

    public class DeepChain : MonoBehaviour
    {
        public Depth1 first;
        public LinkedNode node;
        public DeepChain self;
    }

    [Serializable]
    public class NestedReceiver : ISerializationCallbackReceiver
    {
        public int value;
        public void OnBeforeSerialize() { CallLog.Add("nested.before"); }
        public void OnAfterDeserialize() { CallLog.Add("nested.after"); }
    }

    public class CallbackReceiver : MonoBehaviour, ISerializationCallbackReceiver
    {
        public int value;
        public NestedReceiver nested = new NestedReceiver();
        public void OnBeforeSerialize() { CallLog.Add("before"); }
        public void OnAfterDeserialize() { CallLog.Add("after"); }
    }

    // Fields around arrays whose stored counts tests damage.
    public class CountedFields : MonoBehaviour
    {
        public int first = 1;
        public int[] numbers;
        public string text;
        public int last = 2;

        public string Describe()
        {
            return first + " " + (numbers == null ? "null" : numbers.Length.ToString()) + " " + (text == null ? "null" : text) + " " + last;
        }
    }

    public class GradientHolder : MonoBehaviour
    {
        public Gradient gradient;
        public string Keys()
        {
            return gradient == null ? "null" : gradient.colorKeys.Length + "/" + gradient.alphaKeys.Length;
        }
    }
}
