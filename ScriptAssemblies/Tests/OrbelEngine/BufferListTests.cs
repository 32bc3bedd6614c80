using System;
using System.Collections.Generic;
using NUnit.Framework;

namespace OrbelEngine.Tests
{
    // The text generator's result lists: doubling growth, the count against the storage, the
    // read-only list interface; over int and the three generator records.
    [TestFixture]
    public class BufferListTests
    {
        static BufferList<int> Holding(params int[] values)
        {
            var list = new BufferList<int>(values.Length);
            list.Resize(values.Length);
            Array.Copy(values, list.Storage, values.Length);
            return list;
        }

        [TestCase(10, 35, 40)]
        [TestCase(10, 10, 10)]
        [TestCase(10, 11, 20)]
        [TestCase(4, 5, 8)]
        [TestCase(0, 5, 8)] // an empty list starts doubling at 1: 1, 2, 4, 8
        [TestCase(0, 1, 1)]
        [TestCase(0, 0, 1)]
        public void ReserveDoublesUntilTheSizeFits(int capacity, int asked, int expected)
        {
            var list = new BufferList<int>(capacity);
            list.Reserve(asked);
            Assert.AreEqual(expected, list.Capacity);
            Assert.AreEqual(0, list.Count);
        }

        [Test]
        public void ResizeDiscardingGivesZeroedElementsAndShrinkingKeepsTheStorage()
        {
            var list = new BufferList<int>(4);
            list.Storage[0] = 9;
            list.ResizeDiscarding(5);
            Assert.AreEqual(8, list.Capacity);
            Assert.AreEqual(5, list.Count);
            CollectionAssert.AreEqual(new[] { 0, 0, 0, 0, 0 }, new List<int>(list));

            list = Holding(1, 2, 3, 4, 5);
            list.Resize(2, true);
            Assert.AreEqual(2, list.Count);
            Assert.AreEqual(new[] { 1, 2, 3, 4, 5 }, list.Storage);
            Assert.Throws<IndexOutOfRangeException>(() => { int x = list[2]; });
            // Searched past the count, found only below it.
            Assert.AreEqual(-1, list.IndexOf(4));
            Assert.IsFalse(list.Contains(4));
            Assert.AreEqual(1, list.IndexOf(2));
        }

        [Test]
        public void IndicesOutsideTheCountNameTheIndex()
        {
            var list = new BufferList<int>(8);
            list.Resize(3);
            var get = Assert.Throws<IndexOutOfRangeException>(() => { int x = list[3]; });
            StringAssert.Contains("3", get.Message);
            var set = Assert.Throws<IndexOutOfRangeException>(() => list[-1] = 1);
            StringAssert.Contains("-1", set.Message);
            list[2] = 7;
            Assert.AreEqual(7, list.Storage[2]);
        }

        [Test]
        public void TheMutatingListMembersAreRefusedAndChangeNothing()
        {
            IList<int> list = Holding(1, 2, 3);
            Assert.IsTrue(list.IsReadOnly);
            var refusals = new Action[] {
                () => list.Add(4), () => list.Insert(0, 4), () => list.Remove(1), () => list.RemoveAt(0), () => list.Clear()
            };
            foreach (Action refused in refusals)
                Assert.Throws<NotSupportedException>(() => refused());
            CollectionAssert.AreEqual(new[] { 1, 2, 3 }, new List<int>(list));
        }

        [Test]
        public void CopyToWritesFromTheIndexOnward()
        {
            var list = Holding(1, 2, 3, 4, 5);
            var destination = new[] { -1, -2, 0, 0, 0, 0 };
            list.CopyTo(destination, 2);
            Assert.AreEqual(new[] { -1, -2, 3, 4, 5, 0 }, destination);
            Assert.Throws<IndexOutOfRangeException>(() => list.CopyTo(new int[4], 0));
        }

        [Test]
        public void EnumeratingStopsAtACountThatShrinks()
        {
            var list = Holding(1, 2, 3, 4, 5);
            var seen = new List<int>();
            foreach (int value in list)
            {
                seen.Add(value);
                if (value == 2)
                    list.Resize(3);
            }
            CollectionAssert.AreEqual(new[] { 1, 2, 3 }, seen);
        }

        [Test]
        public void SetCapacityCutsTheCountAndTrimAndCopyFromKeepTheElements()
        {
            var list = Holding(1, 2, 3, 4, 5);
            list.SetCapacity(3);
            Assert.AreEqual(3, list.Count);
            Assert.AreEqual(new[] { 1, 2, 3 }, list.Storage);
            // Discarding keeps the count but not the elements.
            list.SetCapacityDiscarding(6);
            Assert.AreEqual(3, list.Count);
            Assert.AreEqual(new int[6], list.Storage);

            list.CopyFrom(new[] { 7, 8, 9 });
            Assert.AreEqual(3, list.Count);
            Assert.AreEqual(6, list.Capacity);
            list.TrimExcess();
            Assert.AreEqual(new[] { 7, 8, 9 }, list.Storage);
        }

        [Test]
        public void TheGeneratorRecordsBehaveAlike()
        {
            var vertices = new BufferList<UIVertex>(0);
            vertices.Resize(3);
            vertices.Storage[1].position = new Vector3(1, 2, 3);
            Assert.AreEqual(4, vertices.Capacity);
            Assert.AreEqual(new Vector3(1, 2, 3), vertices[1].position);
            Assert.AreEqual(1, vertices.IndexOf(vertices.Storage[1]));

            var characters = new BufferList<UICharInfo>(2);
            characters.Resize(5);
            Assert.AreEqual(8, characters.Capacity);
            Assert.Throws<IndexOutOfRangeException>(() => { var c = characters[5]; });

            var lines = new BufferList<UILineInfo>(1);
            lines.CopyFrom(new[] { new UILineInfo(), new UILineInfo() });
            Assert.AreEqual(2, lines.Count);
            Assert.Throws<NotSupportedException>(() => ((IList<UILineInfo>)lines).Clear());
            Assert.AreEqual(2, lines.Count);

            var names = new BufferList<string>(1);
            names.Resize(2);
            names[1] = "b";
            Assert.AreEqual(1, names.IndexOf("b"));
            Assert.AreEqual(-1, names.IndexOf("c"));
        }
    }

    // Wrappers of native records, the field annotations, and the web-security helpers.
    [TestFixture]
    public class NativeHandleAndWebSecurityTests
    {
        sealed class Handle : NativeHandleReference
        {
            public Handle(long address) { m_Ptr = new IntPtr(address); }
        }

        [Test]
        public void WrappersCompareByTheirHandle()
        {
            var a = new Handle(0x1234);
            var b = new Handle(0x1234);
            Assert.IsTrue(a == b);
            Assert.IsTrue(a.Equals(b));
            Assert.AreEqual(a.GetHashCode(), b.GetHashCode());
            Assert.AreEqual(0x1234, a.GetHashCode());
            Assert.IsFalse(a == new Handle(0x1235));
            Assert.IsTrue(a != new Handle(0x1235));
            Assert.IsFalse(a.Equals("not a wrapper"));
            Assert.IsTrue(a);
        }

        [Test]
        public void AWrapperWithoutItsRecordEqualsNull()
        {
            var gone = new Handle(0);
            Assert.IsTrue(gone == null);
            Assert.IsTrue(null == gone);
            Assert.IsFalse(gone);
            Assert.IsFalse(object.ReferenceEquals(gone, null));
            Assert.IsTrue(gone == new Handle(0));
            Assert.IsTrue(gone.Equals(null));
            Assert.IsFalse(new Handle(5) == null);
            NativeHandleReference none = null;
            Assert.IsTrue(none == null);
            Assert.IsFalse(none);
        }

        [TestCase(null, "")]
        [TestCase(new byte[] { }, "")]
        [TestCase(new byte[] { 1, 2, 3, 4, 5, 6, 7 }, "")]
        [TestCase(new byte[] { 0x00, 0x0f, 0x10, 0xab, 0xff, 1, 2, 3 }, "000f10abff010203")]
        [TestCase(new byte[] { 0xde, 0xad, 0xbe, 0xef, 0, 0, 0, 1, 0x99 }, "deadbeef00000001")]
        public void TokensShowTheirFirstEightBytes(byte[] token, string expected)
        {
            Assert.AreEqual(expected, WebSecurityUtilities.TokenToHex(token));
        }

        [Test]
        public void SupportTypesComeOnlyFromEngineAssemblies()
        {
            Assert.AreEqual(typeof(GameObject), WebSecurityUtilities.GetSupportType("OrbelEngine.GameObject", "OrbelEngine"));
            Assert.IsNull(WebSecurityUtilities.GetSupportType("No.Such.Type", "OrbelEngine"));
            // A script's or a file's assembly name is never loaded.
            Assert.IsNull(WebSecurityUtilities.GetSupportType("System.IO.File", "mscorlib"));
            Assert.IsNull(WebSecurityUtilities.GetSupportType("Tests", "OrbelEngine.Tests"));
            // The player has no support type: the lookup is refused as a security matter.
            var refused = Assert.Throws<System.Security.SecurityException>(() => WebSecurityUtilities.GetSupportMethod("Verify"));
            Assert.IsNotNull(refused.Message);
        }

        [Test]
        public void AnnotationsKeepTheirConstructorValues()
        {
            Assert.AreEqual(3, new LineCountAnnotationAttribute().lines);
            Assert.AreEqual(7, new LineCountAnnotationAttribute(7).lines);
            var lines = new LineRangeAnnotationAttribute();
            Assert.AreEqual(new[] { 3, 3 }, new[] { lines.minLines, lines.maxLines });
            lines = new LineRangeAnnotationAttribute(2, 9);
            Assert.AreEqual(new[] { 2, 9 }, new[] { lines.minLines, lines.maxLines });
            var range = new RangeAnnotationAttribute(-1.5f, 4f);
            Assert.AreEqual(new[] { -1.5f, 4f }, new[] { range.min, range.max });
            var dual = new DualTextAnnotationAttribute("a", "b") { order = 4 };
            Assert.AreEqual("a b 4", dual.first + " " + dual.second + " " + dual.order);
            Assert.AreEqual(0, new TextAnnotationAttribute("t").order);
            Assert.AreEqual("n", new NoteAnnotationAttribute("n").note);
            Assert.AreEqual(8f, new SpacingAnnotationAttribute(8f).height);
        }
    }
}
