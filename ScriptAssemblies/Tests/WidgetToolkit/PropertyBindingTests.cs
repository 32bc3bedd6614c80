using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    public class BoundValues : MonoBehaviour
    {
        public float number;
        public int whole = 7;
        public string text;
        public float readOnly { get { return 5.0f; } }
    }

    [TestFixture]
    public class PropertyBindingTests : ToolkitScene
    {
        BoundValues m_From, m_To;

        [SetUp]
        public void MakeComponents()
        {
            m_From = Make("From").AddComponent<BoundValues>();
            m_To = Make("To").AddComponent<BoundValues>();
        }

        [Test]
        public void FloatsRoundHalvesToEvenAndTextParses()
        {
            // Each row: the source member and value, the int the target receives.
            var cases = new[]
            {
                new { value = (object)2.5f, expected = 2 }, new { value = (object)3.5f, expected = 4 },
                new { value = (object)3.7f, expected = 4 }, new { value = (object)-2.5f, expected = -2 },
                new { value = (object)"12", expected = 12 },
            };
            var target = new UIPropertyRef(m_To, "whole");
            foreach (var c in cases)
            {
                Assert.IsTrue(target.Set(c.value), c.value.ToString());
                Assert.AreEqual(c.expected, m_To.whole, c.value.ToString());
            }
            var text = new UIPropertyRef(m_To, "text");
            Assert.IsTrue(text.Set(12));
            Assert.AreEqual("12", m_To.text);
            Assert.IsTrue(text.Set(null));
            Assert.IsNull(m_To.text, "null goes into a class-type member as it is");
            Assert.IsTrue(UIPropertyRef.CanConvert(typeof(int), typeof(string)));
            Assert.IsFalse(UIPropertyRef.CanConvert(typeof(string), typeof(int)), "no value to parse");
            Assert.IsTrue(UIPropertyRef.CanConvertValue("3", typeof(float)));
        }

        [Test]
        public void FailedConversionsAndReadOnlyTargetsKeepTheValue()
        {
            var whole = new UIPropertyRef(m_To, "whole");
            foreach (object bad in new object[] { "abc", null, new Vector3(1, 2, 3) })
            {
                bool result = true;
                var logged = Log(() => result = whole.Set(bad));
                Assert.IsFalse(result, "" + bad);
                Assert.AreEqual(1, logged.errors.Length, "" + bad);
                Assert.AreEqual(7, m_To.whole, "" + bad);
            }
            var readOnly = new UIPropertyRef(m_To, "readOnly");
            Assert.AreEqual(5.0f, readOnly.Get());
            Assert.IsFalse(readOnly.Set(6.0f));
            var missing = new UIPropertyRef(m_To, "nothing");
            Assert.IsNull(missing.Get());
            Assert.AreEqual(0, Log(() => Assert.IsFalse(missing.Set(1))).errors.Length, "a missing member is silent");
        }

        [Test]
        public void BindingsCopyByDirectionAndAtStartOnce()
        {
            var binding = Make("Binding").AddComponent<UIPropertyBinding>();
            binding.source = new UIPropertyRef(m_From, "number");
            binding.target = new UIPropertyRef(m_To, "whole");
            binding.updateWhen = UIBindingUpdate.AtStart;
            m_From.number = 9.4f;
            Frame();
            Assert.AreEqual(9, m_To.whole);
            Assert.IsFalse(binding.enabled, "a start-only binding switches itself off");

            binding.direction = UIBindingDirection.BothWays;
            m_To.whole = 1;
            binding.SyncValues();
            Assert.AreEqual(1, m_To.whole, "both ways between different types does nothing");
            Assert.AreEqual(9.4f, m_From.number);

            binding.target = new UIPropertyRef(m_To, "number");
            binding.SyncValues();
            Assert.AreEqual(9.4f, m_To.number, "the source is copied first");
            m_To.number = 3.0f;
            binding.SyncValues();
            Assert.AreEqual(3.0f, m_From.number, "then a changed target flows back");
        }
    }
}
