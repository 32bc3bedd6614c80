using System;
using OrbelEngine;

namespace MonoTests
{
    // A small script class read into and written from native records.
    public class PairObject
    {
        public int first;
        public int second;
    }

    public static class CountsUpdatesProbe
    {
        public static int Count() { return CountsUpdates.count; }
    }

    // Script-side checks of the binding frame's conversions. Each answers a line of results that
    // the native test compares; an exception is written as "<type>:<message>".
    public static class FrameChecks
    {
        static string Try(Func<object> call)
        {
            try
            {
                object result = call();
                return result == null ? "null" : result.ToString();
            }
            catch (Exception e)
            {
                return e.GetType().Name + ":" + e.Message;
            }
        }

        static string Join(params string[] parts) { return string.Join(" | ", parts); }

        // An asset made by the engine, its wrapper handed in; other is a wrapper of another class.
        public static string ObjectArguments(TextAsset asset, OrbelEngine.Object other)
        {
            int id = asset.GetInstanceID();
            return Join(
                Try(() => FrameNatives.AssetID(asset) == id),
                Try(() => FrameNatives.AssetID(null)),
                Try(() => FrameNatives.AnyAssetID(other)),
                Try(() => FrameNatives.AnyAssetID(asset) == id),
                Try(() => FrameNatives.RequiredAssetID(null)),
                Try(() => object.ReferenceEquals(FrameNatives.Same(asset), asset)),
                Try(() => FrameNatives.Same(null)),
                Try(() => FrameNatives.PPtrID(asset) == id),
                Try(() => FrameNatives.PPtrID(null)));
        }

        // The same calls after the engine destroyed the probe (one of MakeProbe's).
        public static string DestroyedWrapper(TextAsset asset)
        {
            AssetProbe probe = (AssetProbe)asset;
            return Join(
                Try(() => FrameNatives.AssetID(asset)),
                Try(() => FrameNatives.RequiredAssetID(asset)),
                Try(() => FrameNatives.PPtrID(asset) == asset.GetInstanceID()),
                Try(() => asset.text),
                Try(() => probe.length));
        }

        // A probe of the script's own making: created, bound, read, then a null probe.
        public static string CreatedWrapper()
        {
            AssetProbe probe = new AssetProbe();
            string unbound = Try(() => probe.length);
            FrameNatives.Create(probe);
            int id = probe.GetInstanceID();
            AssetProbe none = null;
            return Join(unbound, Try(() => id < 0), Try(() => probe.text), Try(() => probe.length),
                        Try(() => object.ReferenceEquals(FrameNatives.Same(probe), probe)),
                        Try(() => none.length));
        }

        public static OrbelEngine.Object MakeProbe()
        {
            AssetProbe probe = new AssetProbe();
            FrameNatives.Create(probe);
            return probe;
        }

        public static string NativeData(int value)
        {
            RecordWrapper record = new RecordWrapper();
            string unset = Try(() => FrameNatives.RecordValue(record));
            record.m_Ptr = FrameNatives.NewRecord(value);
            string set = Try(() => FrameNatives.RecordValue(record));
            FrameNatives.FreeRecord(record.m_Ptr);
            return Join(Try(() => FrameNatives.RecordValue(null)), unset, set);
        }

        static string Items<T>(T[] items)
        {
            if (items == null)
                return "null";
            string[] texts = new string[items.Length];
            for (int i = 0; i < items.Length; ++i)
                texts[i] = items[i] == null ? "null" : items[i].ToString();
            return items.GetType().GetElementType().Name + "[" + string.Join(",", texts) + "]";
        }

        public static string Arrays()
        {
            return Join(
                Try(() => FrameNatives.Sum(new int[] { 1, 2, 3, 40 })),
                Try(() => FrameNatives.Sum(new int[0])),
                Try(() => FrameNatives.Sum(null)),
                Try(() => FrameNatives.SumOrZero(null)),
                Try(() => Items(FrameNatives.Doubled(new float[] { 0.5f, -2f, 3f }))),
                Try(() => Items(FrameNatives.Doubled(new float[0]))),
                Try(() => Items(FrameNatives.Tagged(new string[] { "a", null, "\u00e9t\u00e9" }))),
                Try(() => FrameNatives.Tagged(new string[] { new string('\u00fc', 300) + "z" })[0] ==
                          "<" + new string('\u00fc', 300) + "z>"),
                Try(() => FrameNatives.Tagged(null)));
        }

        public static string PairArrays()
        {
            PairObject[] pairs = new PairObject[6];
            for (int i = 0; i < pairs.Length; ++i)
                pairs[i] = new PairObject { first = i + 1, second = 2 * i };
            string whole = Try(() => FrameNatives.ReadPairs(pairs));
            pairs[3] = null;
            string withNull = Try(() => FrameNatives.ReadPairs(pairs));
            PairObject[] made = FrameNatives.MakePairs(3);
            string madeText = made.GetType().GetElementType().Name + ":";
            foreach (PairObject p in made)
                madeText += " " + p.first + "/" + p.second;
            return Join(whole, withNull, Try(() => FrameNatives.ReadPairs(null)), madeText,
                        Try(() => FrameNatives.MakePairs(0).Length));
        }

        // The 8-bit colour of a float colour, as "r,g,b,a".
        public static string Color32Of(float r, float g, float b, float a)
        {
            Color color = new Color(r, g, b, a);
            Color32 c;
            FrameNatives.ToColor32(ref color, out c);
            return c.r + "," + c.g + "," + c.b + "," + c.a;
        }

        public static string StructProperty()
        {
            FrameNatives.tint = new Color(0.25f, 0.5f, 0.75f, 1f);
            return FrameNatives.tint.ToString();
        }

        // The live dynamic-array blocks before and after a call that copies an array and then
        // raises for its null second argument.
        public static string CountersAcrossARaise()
        {
            int[] values = new int[100];
            long before = FrameNatives.LiveArrayBlocks();
            long holding = FrameNatives.LiveArrayBlocksWith(values);
            string raised = Try(() => FrameNatives.SumThenRequire(values, null));
            long after = FrameNatives.LiveArrayBlocks();
            return Join((holding - before).ToString(), raised, (after - before).ToString());
        }

        public static bool IsEnabled(Behaviour behaviour) { return behaviour.enabled; }
        public static string TryIsEnabled(Behaviour behaviour) { return Try(() => behaviour.enabled); }
        public static void SetEnabled(Behaviour behaviour, bool enabled) { behaviour.enabled = enabled; }
        public static string EnabledOfNull()
        {
            Behaviour none = null;
            return Join(Try(() => none.enabled), Try(() => { none.enabled = true; return "set"; }));
        }

        public static string TextAssetToString(TextAsset asset) { return asset.ToString(); }
    }
}
