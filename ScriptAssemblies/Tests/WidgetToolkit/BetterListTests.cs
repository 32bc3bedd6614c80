using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace WidgetToolkit.Tests
{
    // The toolkit list: capacity growth, out-of-range inserts and removals, the storage kept by a
    // clear and handed out by ToArray, the stable exchange sort and an enumerator that reads the
    // list afresh at every step.
    [TestFixture]
    public class BetterListTests
    {
        static BetterList<int> Of(params int[] values)
        {
            var list = new BetterList<int>();
            foreach (int v in values)
                list.Add(v);
            return list;
        }

        static int[] Used(BetterList<int> list)
        {
            var used = new int[list.count];
            Array.Copy(list.items, used, list.count);
            return used;
        }

        [Test]
        public void StorageGrowsFrom32ByDoublingAndFromATrimmedListBackTo32()
        {
            var list = new BetterList<int>();
            Assert.IsNull(list.items);
            list.Add(1);
            Assert.AreEqual(32, list.items.Length, "the first add");
            for (int i = 1; i < 33; ++i)
                list.Add(i);
            Assert.AreEqual(64, list.items.Length, "33 items");
            var five = Of(1, 2, 3, 4, 5);
            five.ToArray();
            Assert.AreEqual(5, five.items.Length);
            five.Add(6);
            Assert.AreEqual(32, five.items.Length, "not 10: at least 32");
            Assert.AreEqual(new[] { 1, 2, 3, 4, 5, 6 }, Used(five));
        }

        [Test]
        public void InsertsOutsideTheListAppendAndRemovalsOutsideItChangeNothing()
        {
            var cases = new[]
            {
                new { index = 3, expected = new[] { 1, 2, 3, 9 } },
                new { index = -1, expected = new[] { 1, 2, 3, 9 } },
                new { index = 100, expected = new[] { 1, 2, 3, 9 } },
                new { index = 0, expected = new[] { 9, 1, 2, 3 } },
                new { index = 2, expected = new[] { 1, 2, 9, 3 } },
            };
            foreach (var c in cases)
            {
                var list = Of(1, 2, 3);
                list.Insert(c.index, 9);
                Assert.AreEqual(c.expected, Used(list), "insert at " + c.index);
            }
            var kept = Of(1, 2, 3);
            kept.RemoveAt(3);
            kept.RemoveAt(-1);
            Assert.IsFalse(kept.Remove(7));
            Assert.AreEqual(new[] { 1, 2, 3 }, Used(kept));
            kept.RemoveAt(0);
            Assert.AreEqual(new[] { 2, 3 }, Used(kept));
            Assert.AreEqual(0, kept.items[2], "the vacated slot holds the default value");
            Assert.IsTrue(kept.Remove(3));
            Assert.AreEqual(2, kept.Pop());
            Assert.AreEqual(0, kept.Pop(), "empty: the default value");
            Assert.AreEqual(0, kept.count);
        }

        [Test]
        public void ClearKeepsTheStorageAndToArrayHandsItOut()
        {
            var list = Of(4, 5, 6);
            list.Clear();
            Assert.AreEqual(0, list.count);
            Assert.AreEqual(4, list.GetAt(0), "the old item stays in its slot");
            Assert.AreEqual(4, list[0]);
            Assert.Throws<IndexOutOfRangeException>(() => list.GetAt(32), "only the storage bounds apply");

            var three = Of(1, 2, 3);
            int[] array = three.ToArray();
            Assert.AreEqual(3, array.Length);
            Assert.AreSame(array, three.items, "its own storage, not a copy");
            three.SetAt(0, 7);
            Assert.AreEqual(7, array[0]);
            var empty = new BetterList<int>();
            empty.Add(1);
            empty.Clear();
            Assert.IsNull(empty.ToArray());
            Assert.IsNull(empty.items, "an empty list gives its storage up");
            empty.ReleaseStorage();
            Assert.AreEqual(-1, empty.IndexOf(1));
            Assert.IsFalse(empty.Contains(1));
        }

        class Tagged
        {
            public int key;
            public string name;
        }

        [Test]
        public void TheSortIsStableAndMakesNoComparisonForFewerThanTwoItems()
        {
            var list = new BetterList<Tagged>();
            Tagged a = new Tagged { key = 2, name = "2a" }, one = new Tagged { key = 1, name = "1" }, b = new Tagged { key = 2, name = "2b" };
            list.Add(a);
            list.Add(one);
            list.Add(b);
            int calls = 0;
            list.Sort((l, r) => { ++calls; return l.key - r.key; });
            Assert.AreEqual(new[] { "1", "2a", "2b" }, new[] { list[0].name, list[1].name, list[2].name });
            var single = new BetterList<Tagged>();
            single.Add(a);
            calls = 0;
            single.Sort((l, r) => { ++calls; return 0; });
            new BetterList<Tagged>().Sort((l, r) => { ++calls; return 0; });
            Assert.AreEqual(0, calls, "zero or one item: no comparison");
        }

        [Test]
        public void NullItemsEqualOnlyNull()
        {
            var list = new BetterList<string>();
            list.Add("a");
            list.Add(null);
            list.Add("b");
            Assert.AreEqual(1, list.IndexOf(null), "a null slot is not asked for its equality");
            Assert.IsTrue(list.Contains("b"));
            Assert.IsTrue(list.Remove(null));
            Assert.AreEqual(new[] { "a", "b" }, new[] { list[0], list[1] });
            Assert.IsFalse(list.Contains(null));
        }

        [Test]
        public void ValueItemsCompareExactlyWithNaNEqualToNaN()
        {
            var list = new BetterList<Vector3>();
            list.Add(new Vector3(1, 2, 3));
            list.Add(new Vector3(float.NaN, 0, 0));
            Assert.AreEqual(-1, list.IndexOf(new Vector3(1, 2, 3.00001f)), "not the approximate == of vectors");
            Assert.AreEqual(1, list.IndexOf(new Vector3(float.NaN, 0, 0)));
        }

        [Test]
        public void TheEnumeratorSeesItemsAddedDuringTheWalkAndEndsWhenDisposed()
        {
            var list = Of(1, 2);
            var seen = new List<int>();
            foreach (int v in list)
            {
                seen.Add(v);
                if (v == 1)
                    list.Add(3);
            }
            Assert.AreEqual(new[] { 1, 2, 3 }, seen.ToArray());

            IEnumerator<int> walk = list.Enumerate();
            Assert.IsTrue(walk.MoveNext());
            Assert.AreEqual(1, walk.Current);
            Assert.Throws<NotSupportedException>(() => walk.Reset());
            walk.Dispose();
            Assert.IsFalse(walk.MoveNext(), "disposed");
            IEnumerator<int> none = new BetterList<int>().Enumerate();
            Assert.IsFalse(none.MoveNext());
            list.Clear();
            Assert.IsFalse(list.Enumerate().MoveNext(), "after a clear");
        }
    }
}
