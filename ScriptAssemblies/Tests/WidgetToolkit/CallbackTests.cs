using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    public class CallbackReceiverBase : MonoBehaviour
    {
        public static readonly List<string> calls = new List<string>();
        void HandledByTheBase() { calls.Add(name + " base"); }
    }

    // Receivers of stored callbacks: a private handler on the base class, handlers with arguments
    // and results, one that removes itself from the list it runs in and one that throws.
    public class CallbackReceiver : CallbackReceiverBase
    {
        public List<UIEventCallback> list;
        public string label = "label";
        public int count = 2;

        public void Plain() { calls.Add(name + " plain"); }
        public void Two(string text, int number) { calls.Add(name + " two " + text + " " + number); }
        public int WithResult() { return 1; }
        public void Throws() { throw new System.InvalidOperationException("thrown on purpose"); }
        public void RemoveSelf()
        {
            calls.Add(name + " removes itself");
            UIEventCallback.Remove(list, new UIEventCallback(this, "RemoveSelf"));
        }
    }

    [TestFixture]
    public class CallbackTests : ToolkitScene
    {
        CallbackReceiver m_Receiver;

        [SetUp]
        public void MakeReceiver()
        {
            CallbackReceiverBase.calls.Clear();
            m_Receiver = Make("R").AddComponent<CallbackReceiver>();
        }

        [Test]
        public void StoredCallbacksFindPrivateBaseClassMethodsAndReportWhatTheyCannotCall()
        {
            var baseHandler = new UIEventCallback(m_Receiver, "HandledByTheBase");
            Assert.IsTrue(baseHandler.Execute());
            CollectionAssert.AreEqual(new[] { "R base" }, CallbackReceiverBase.calls);

            // Each row: method name, errors logged, Execute's result.
            var cases = new[]
            {
                new { method = "NoSuchMethod", errors = 1, result = false },
                new { method = "WithResult", errors = 1, result = false },
                new { method = "Throws", errors = 1, result = true },
            };
            foreach (var c in cases)
            {
                var callback = new UIEventCallback(m_Receiver, c.method);
                bool result = true;
                var logged = Log(() => result = callback.Execute());
                Assert.AreEqual(c.errors, logged.errors.Length, c.method);
                Assert.AreEqual(c.result, result, c.method);
                var again = Log(() => callback.Execute());
                Assert.AreEqual(c.method == "Throws" ? 1 : 0, again.errors.Length, c.method + ": resolved once");
            }
        }

        [Test]
        public void ArgumentSourcesAreKeptWhenTheyFitAndReadFromTheirMembers()
        {
            var callback = new UIEventCallback(m_Receiver, "Two");
            callback.arguments = new[] { new UIEventCallback.CallbackParameter(m_Receiver, "label"),
                                         new UIEventCallback.CallbackParameter(m_Receiver, "count") };
            UIEventCallback.CallbackParameter first = callback.arguments[0];
            Assert.AreSame(first, callback.GetArguments()[0], "two sources for two parameters stay");
            Assert.AreEqual(typeof(string), first.declaredType);
            Assert.AreEqual(typeof(int), callback.GetArguments()[1].declaredType);
            Assert.IsTrue(callback.Execute());
            CollectionAssert.AreEqual(new[] { "R two label 2" }, CallbackReceiverBase.calls);

            var oneSource = new UIEventCallback(m_Receiver, "Two");
            oneSource.arguments = new[] { first };
            Assert.AreEqual(2, oneSource.GetArguments().Length);
            Assert.AreNotSame(first, oneSource.GetArguments()[0], "a source list of another length is replaced");
            Assert.IsNull(oneSource.GetArguments()[0].source);

            Assert.AreSame(m_Receiver, new UIEventCallback.CallbackParameter(m_Receiver, "missing").GetValue(),
                           "a member that does not exist yields the source itself");
            var misfit = new UIEventCallback(m_Receiver, "Two");
            misfit.arguments = new[] { new UIEventCallback.CallbackParameter(m_Receiver, "count"),
                                       new UIEventCallback.CallbackParameter(m_Receiver, "label") };
            Assert.AreEqual(1, Log(() => Assert.IsTrue(misfit.Execute())).errors.Length, "arguments that do not fit are caught");
        }

        [Test]
        public void ListsRunOneShotsOnceAndSurviveReceiversEditingThem()
        {
            var list = new List<UIEventCallback>();
            m_Receiver.list = list;
            UIEventCallback.Add(list, new UIEventCallback(m_Receiver, "RemoveSelf"));
            UIEventCallback.Add(list, m_Receiver.Plain, true);
            UIEventCallback.Add(list, new UIEventCallback(m_Receiver, "HandledByTheBase"));
            UIEventCallback.RunAll(list);
            CollectionAssert.AreEqual(new[] { "R removes itself", "R plain", "R base" }, CallbackReceiverBase.calls,
                                      "the entry after the one that removed itself still runs");
            Assert.AreEqual(1, list.Count, "the self-removing and the one-shot entries are gone");
            CallbackReceiverBase.calls.Clear();
            UIEventCallback.RunAll(list);
            CollectionAssert.AreEqual(new[] { "R base" }, CallbackReceiverBase.calls);
        }

        [Test]
        public void AddingFindsEqualEntries()
        {
            var list = new List<UIEventCallback>();
            UIEventCallback first = UIEventCallback.Add(list, m_Receiver.Plain);
            Assert.AreSame(first, UIEventCallback.Add(list, m_Receiver.Plain, true), "the same function is found");
            Assert.IsFalse(first.removeAfterRun);
            Assert.AreEqual(1, list.Count);

            var withArguments = new UIEventCallback(m_Receiver, "Two");
            withArguments.arguments = new[] { new UIEventCallback.CallbackParameter(m_Receiver, "label") };
            var otherArguments = new UIEventCallback(m_Receiver, "Two");
            Assert.IsTrue(withArguments.Equals(otherArguments), "arguments are not compared");
            UIEventCallback.Add(list, withArguments);
            UIEventCallback.Add(list, otherArguments);
            Assert.AreEqual(2, list.Count);
            Assert.AreSame(withArguments.arguments[0], list[1].arguments[0], "the copy shares the argument sources");
            Assert.AreNotSame(withArguments, list[1]);

            Assert.IsTrue(UIEventCallback.Remove(list, m_Receiver.Plain));
            Assert.IsFalse(UIEventCallback.Remove(list, m_Receiver.Plain));
            Assert.AreEqual(1, Log(() => Assert.IsNull(UIEventCallback.Add(null, m_Receiver.Plain))).warnings.Length);
        }

        [Test]
        public void AFunctionOfNoComponentRunsAsItIs()
        {
            int runs = 0;
            var callback = new UIEventCallback(() => ++runs);
            Assert.IsTrue(callback.IsEnabled());
            Assert.IsTrue(callback.IsValid());
            Assert.IsNull(callback.receiver);
            Assert.IsTrue(callback.Execute());
            Assert.AreEqual(1, runs);

            var bound = new UIEventCallback(m_Receiver.Plain);
            Assert.AreSame(m_Receiver, bound.receiver, "a component's function is stored as receiver and name");
            Assert.AreEqual("Plain", bound.receiverMethod);
            Assert.AreEqual("CallbackReceiver/Plain", bound.ToString());
            m_Receiver.enabled = false;
            Assert.IsFalse(bound.IsEnabled());
            OrbelEngine.Object.DestroyImmediate(m_Receiver);
            Assert.IsFalse(bound.IsValid(), "a destroyed receiver counts as missing");
        }
    }
}
