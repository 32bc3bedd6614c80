using System;
using System.Collections;
using Boo.Lang.Runtime;
using NUnit.Framework;
using OrbelScript.Lang;

namespace OrbelScript.Lang.Tests
{
    // A value the runtime turns into a collection only by asking it.
    class CoercesToCollection : ICoercible
    {
        readonly object[] m_Items;
        public CoercesToCollection(params object[] items) { m_Items = items; }
        public object Coerce(Type to) { return to.IsAssignableFrom(typeof(object[])) ? m_Items : (object)this; }
    }

    [TestFixture]
    public class LangArrayTests
    {
        // The elements as one text, nulls as "_", to compare whole arrays at once.
        static string Elements(IEnumerable array)
        {
            ArrayList texts = new ArrayList();
            foreach (object element in array)
                texts.Add(element == null ? "_" : element.ToString());
            return string.Join(" ", (string[])texts.ToArray(typeof(string)));
        }

        static LangArray Of(params object[] items)
        {
            LangArray array = new LangArray();
            foreach (object item in items)
                array.push(item);
            return array;
        }

        [Test]
        public void LengthCutsAndGrowsWithNulls()
        {
            LangArray array = new LangArray(3);
            Assert.AreEqual("_ _ _", Elements(array));
            array[0] = "a";
            array.length = 1;
            Assert.AreEqual("a", Elements(array));
            array.Length = 5;
            Assert.AreEqual("a _ _ _ _", Elements(array));
            Assert.AreEqual(0, new LangArray().length);

            Assert.Throws<ArgumentException>(() => new LangArray(-1));
            Assert.Throws<ArgumentOutOfRangeException>(() => array.length = -1);
            Assert.AreEqual(5, array.length, "a refused length changes nothing");
        }

        [Test]
        public void AssigningPastTheEndGrowsTheArray()
        {
            LangArray array = new LangArray();
            array[10] = "x";
            Assert.AreEqual(11, array.length);
            Assert.AreEqual("_ _ _ _ _ _ _ _ _ _ x", Elements(array));

            object ignored;
            Assert.Throws<ArgumentOutOfRangeException>(() => ignored = array[11]);
            Assert.Throws<ArgumentOutOfRangeException>(() => ignored = array[-1]);
            Assert.Throws<ArgumentOutOfRangeException>(() => array[-1] = "y");
            Assert.Throws<OverflowException>(() => array[int.MaxValue] = "y");
            Assert.AreEqual(11, array.length);
            // The collection base's own list accepts nulls too.
            ((IList)array).Add(null);
            Assert.AreEqual(12, array.length);
        }

        [Test]
        public void ConstructorsTakeCollectionsAndItems()
        {
            Assert.AreEqual("abc", Elements(new LangArray((IEnumerable)"abc")), "a string collection is one element");
            Assert.AreEqual("a b c", Elements(new LangArray(new object[] { "abc" })), "one string item gives its characters");
            Assert.AreEqual("1 2", Elements(new LangArray(new ArrayList { 1, 2 })));
            Assert.AreEqual("7", Elements(new LangArray((object)7)));
            Assert.AreEqual("1 _ 3", Elements(new LangArray(1, null, 3)));
            Assert.AreEqual("4 5", Elements(new LangArray(new CoercesToCollection(4, 5))), "one item coerced to an enumerable");
            Assert.Throws<ArgumentNullException>(() => new LangArray((IEnumerable)null));

            Assert.IsNull(LangArray.op_Implicit((IEnumerable)null));
            Assert.IsNull(LangArray.op_Implicit((object)null));
            Assert.AreEqual("1 2", Elements(LangArray.op_Implicit((object)new int[] { 1, 2 })));
            Assert.Throws<ArgumentNullException>(() => LangArray.op_Implicit((object)3));
        }

        [Test]
        public void StackAndQueueOperations()
        {
            LangArray array = Of(4);
            Assert.AreEqual(4, array.unshift(1, 2, 3), "unshift answers the new count");
            Assert.AreEqual("1 2 3 4", Elements(array));
            Assert.AreEqual(5, array.push(5));
            Assert.AreEqual(8, array.Push(6, 7, null));
            Assert.AreEqual(9, array.Add(8));
            Assert.Throws<ArgumentNullException>(() => array.push(9, null));
            Assert.Throws<ArgumentNullException>(() => array.unshift(0, null));
            Assert.AreEqual(9, array.length, "null item lists are refused before any change");

            Assert.AreEqual(8, array.pop());
            Assert.IsNull(array.Pop());
            Assert.AreEqual(1, array.shift());
            Assert.AreEqual(2, array.Shift());
            Assert.AreEqual("3 4 5 6 7", Elements(array));

            LangArray empty = new LangArray();
            Assert.Throws<ArgumentOutOfRangeException>(() => empty.pop());
            Assert.Throws<ArgumentOutOfRangeException>(() => empty.shift());
        }

        // On [1, 2, 3]; a null expectation is the inner list's argument error.
        [TestCase(-2, 3, "2 3")]
        [TestCase(1, -1, "2")]
        [TestCase(0, 3, "1 2 3")]
        [TestCase(3, 3, "")]
        [TestCase(-3, -2, "1")]
        [TestCase(2, 1, null)]
        [TestCase(4, 4, null)]
        [TestCase(-4, 3, null)]
        [TestCase(0, 4, null)]
        public void SliceCountsNegativeIndexesFromTheEnd(int start, int end, string expected)
        {
            LangArray array = Of(1, 2, 3);
            if (expected == null)
            {
                Assert.Catch<ArgumentException>(() => array.slice(start, end));
                return;
            }
            Assert.AreEqual(expected, Elements(array.slice(start, end)));
            Assert.AreEqual("1 2 3", Elements(array), "the source is unchanged");
        }

        [Test]
        public void SliceFromAStartRunsToTheEnd()
        {
            Assert.AreEqual("2 3", Elements(Of(1, 2, 3).slice(-2)));
            Assert.AreEqual("3", Elements(Of(1, 2, 3).Slice(2)));
        }

        // On [1, 2, 3, 4]; a null expectation is the inner list's argument error.
        [TestCase(1, 0, new object[] { "x" }, "1 x 2 3 4")]
        [TestCase(1, 2, new object[0], "1 4")]
        [TestCase(1, 1, new object[] { "a", "b" }, "1 a b 3 4")]
        [TestCase(4, 0, new object[] { "z" }, "1 2 3 4 z")]
        [TestCase(3, 2, new object[0], null)]
        [TestCase(-1, 1, new object[0], null)]
        [TestCase(5, 0, new object[] { "z" }, null)]
        public void SpliceRemovesThenInserts(int index, int deleteCount, object[] items, string expected)
        {
            LangArray array = Of(1, 2, 3, 4);
            if (expected == null)
            {
                Assert.Catch<ArgumentException>(() => array.splice(index, deleteCount, items));
                Assert.AreEqual("1 2 3 4", Elements(array));
                return;
            }
            array.splice(index, deleteCount, items);
            Assert.AreEqual(expected, Elements(array));
        }

        [Test]
        public void ConcatMakesANewArrayAndLeavesItsSource()
        {
            LangArray array = Of(1, 2);
            LangArray joined = array.concat(new object[] { 3 }, Of(4, 5), new CoercesToCollection(6));
            Assert.AreEqual("1 2 3 4 5 6", Elements(joined));
            Assert.AreEqual("1 2", Elements(array));
            Assert.AreNotSame(array, array.Concat(new object[0]));

            Assert.Throws<InvalidCastException>(() => array.concat(new object[0], 7));
            Assert.Throws<ArgumentNullException>(() => array.concat(null));
            Assert.Throws<ArgumentNullException>(() => array.concat(new object[0], null));
        }

        [Test]
        public void SortsByDefaultOrderOrByAScriptComparison()
        {
            LangArray array = Of(3, 1, 2);
            Assert.AreSame(array, array.sort());
            Assert.AreEqual("1 2 3", Elements(array));
            array.sort(delegate(object a, object b) { return (int)b - (int)a; });
            Assert.AreEqual("3 2 1", Elements(array));
            Assert.AreSame(array, array.reverse());
            Assert.AreEqual("1 2 3", Elements(array));

            CompareCallableCall call = new CompareCallableCall(delegate(object a, object b) { return (int)a - (int)b; });
            Assert.AreEqual(1, call.Call(new object[] { 3, 2 }));
            Assert.Throws<IndexOutOfRangeException>(() => call.Call(new object[] { 3 }));
        }

        [Test]
        public void JoinsRemovesAndCopiesToTypedArrays()
        {
            LangArray array = Of(1, null, 2, 1);
            Assert.AreEqual("1--2-1", array.join("-"));
            Assert.AreEqual("1,,2,1", array.ToString());
            Assert.AreEqual("1,,2,1", array.toString());
            array.remove(1);
            Assert.AreEqual("_ 2 1", Elements(array));
            array.Remove(null);
            Assert.AreEqual("2 1", Elements(array));

            int[] typed = (int[])array.ToTypedArray(typeof(int));
            CollectionAssert.AreEqual(new int[] { 2, 1 }, typed);
            CollectionAssert.AreEqual(new int[] { 2, 1 }, (int[])RuntimeServices.Coerce(array, typeof(int[])));
            Assert.AreSame(array, array.Coerce(typeof(IList)));
            array.push("three");
            Assert.Throws<InvalidCastException>(() => array.ToTypedArray(typeof(int)));

            array.Clear();
            Assert.AreEqual(0, array.length);
        }
    }
}
