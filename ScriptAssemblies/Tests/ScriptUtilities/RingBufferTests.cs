using System;
using System.Collections.Generic;
using NUnit.Framework;

namespace ScriptUtilities.Tests
{
    [TestFixture]
    public class RingBufferTests
    {
        static int[] Items(RingBuffer<int> buffer)
        {
            var items = new List<int>();
            foreach (int item in buffer)
                items.Add(item);
            return items.ToArray();
        }

        [Test]
        public void KeepsItsOrderThroughAddsInsertsAndRemovals()
        {
            var buffer = new RingBuffer<int>(4);
            var steps = new List<KeyValuePair<string, Action>>
            {
                new KeyValuePair<string, Action>("3 4 5 6", () => { for (int i = 1; i <= 6; ++i) buffer.Add(i); }),
                new KeyValuePair<string, Action>("3 9 4 5", () => buffer.Insert(1, 9)),
                new KeyValuePair<string, Action>("9 4 5", () => buffer.RemoveAt(0)),
                new KeyValuePair<string, Action>("9 7 4 5", () => buffer.Insert(1, 7)),
                new KeyValuePair<string, Action>("7 4 5 8", () => buffer.Insert(4, 8)),
                new KeyValuePair<string, Action>("7 4 8", () => Assert.IsTrue(buffer.Remove(5))),
                new KeyValuePair<string, Action>("7 4 8 2", () => buffer.Insert(3, 2)),
                new KeyValuePair<string, Action>("7 8 2", () => buffer.RemoveAt(1)),
                new KeyValuePair<string, Action>("", () => buffer.Clear()),
                new KeyValuePair<string, Action>("1", () => buffer.Add(1)),
            };
            foreach (KeyValuePair<string, Action> step in steps)
            {
                step.Value();
                string expected = step.Key;
                Assert.AreEqual(expected, string.Join(" ", Array.ConvertAll(Items(buffer), i => i.ToString())), "after the step giving " + expected);
                Assert.AreEqual(expected.Length == 0 ? 0 : expected.Split(' ').Length, buffer.Count);
            }
            buffer.Add(2);
            buffer.Add(3);
            Assert.AreEqual(2, buffer.IndexOf(3));
            Assert.AreEqual(-1, buffer.IndexOf(7));
            Assert.IsFalse(buffer.Remove(7));
            Assert.IsTrue(buffer.Contains(1));
            var copy = new int[5];
            buffer.CopyTo(copy, 1);
            CollectionAssert.AreEqual(new[] { 0, 1, 2, 3, 0 }, copy);
            Assert.AreEqual(3, buffer[2]);
        }

        [Test]
        public void AnEmptyItemMatchesAnEmptySlot()
        {
            var buffer = new RingBuffer<string>(3);
            buffer.Add("a");
            buffer.Add(null);
            Assert.AreEqual(1, buffer.IndexOf(null));
            Assert.AreEqual(0, buffer.IndexOf("a"));
        }

        [Test]
        public void MisuseFailsWithTheRangeFailures()
        {
            Assert.Throws<ArgumentOutOfRangeException>(() => new RingBuffer<int>(0));
            var buffer = new RingBuffer<int>(2);
            buffer.Add(1);
            int ignored;
            Assert.Throws<ArgumentOutOfRangeException>(() => ignored = buffer[-1]);
            Assert.Throws<ArgumentOutOfRangeException>(() => ignored = buffer[1]);
            Assert.Throws<ArgumentOutOfRangeException>(() => buffer.Insert(2, 5));
            Assert.Throws<ArgumentOutOfRangeException>(() => buffer.Insert(-1, 5));
            Assert.Throws<ArgumentOutOfRangeException>(() => buffer.RemoveAt(1));
            CollectionAssert.AreEqual(new[] { 1 }, Items(buffer), "failed calls change nothing");
            Assert.Throws<InvalidOperationException>(() => { foreach (int item in buffer) buffer.Add(item); });
        }
    }
}
