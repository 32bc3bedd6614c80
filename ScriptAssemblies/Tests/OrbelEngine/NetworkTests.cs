using System;
using System.Collections.Generic;
using System.Linq;
using System.Runtime.InteropServices;
using NUnit.Framework;
using Object = OrbelEngine.Object;

namespace OrbelEngine.Tests
{
    public class NetworkTests : MadeObjectsFixture
    {
        // Records every remote call it runs, in order.
        class Cheers : MonoBehaviour
        {
            public static readonly List<string> Ran = new List<string>();
            public bool throwOnCheer;

            [RPC]
            void Cheer(int n, NetworkMessageInfo info)
            {
                if (throwOnCheer)
                    throw new InvalidOperationException("first script fails");
                Ran.Add(name + ":" + GetType().Name + ":" + n + " from " + info.sender + " on " +
                        (info.networkView != null ? info.networkView.viewID.ToString() : "none"));
            }

            public static string Said;

            [RPC]
            void Say(string text)
            {
                Ran.Add("Say " + text.Length);
                Said = text;
            }

            [RPC]
            void Flags(bool[] flags) { Ran.Add("Flags " + flags.Length); }

            [RPC]
            void Numbers(int[] numbers) { Ran.Add("Numbers " + string.Join(",", Array.ConvertAll(numbers, x => x.ToString()))); }

            [RPC]
            void Names(string[] names) {}

            [RPC]
            void Aim(NetworkViewID target, int n) {}

            void Plain(int n) {}
        }

        class SecondCheers : Cheers
        {
        }

        // Keeps the stream it was handed.
        class KeptStream : MonoBehaviour
        {
            public BitStream kept;
            public bool wasWriting;
            public int calls;

            void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info)
            {
                kept = stream;
                wasWriting = stream.isWriting;
                int value = 5;
                stream.Serialize(ref value);
                ++calls;
            }
        }

        [SetUp]
        public void ClearCalls()
        {
            Cheers.Ran.Clear();
        }

        [TearDown]
        public void StopNetwork()
        {
            Network.Disconnect(0);
        }

        NetworkView MakeView(string name)
        {
            GameObject gameObject = Make(name, Vector3.zero);
            return gameObject.AddComponent<NetworkView>();
        }

        // A server on a free port of this machine, for the tests that need a connection.
        static void StartServer()
        {
            Assert.AreEqual(NetworkConnectionError.NoError, Network.InitializeServer(4, 0, false));
            Assert.IsTrue(Network.isServer);
        }

        [Test]
        public void TheSharedValueTypesHaveTheEngineLayouts()
        {
            Assert.AreEqual(NativeNetwork.NativeLayout(0), Marshal.SizeOf(typeof(NetworkMessageInfo)));
            Assert.AreEqual(NativeNetwork.NativeLayout(1), Marshal.OffsetOf(typeof(NetworkMessageInfo), "m_Sender").ToInt32());
            Assert.AreEqual(NativeNetwork.NativeLayout(2), Marshal.OffsetOf(typeof(NetworkMessageInfo), "m_ViewID").ToInt32());
            // The double aligns to 8: the sender follows it at 8, the view ID at 12, 24 bytes in all.
            Assert.AreEqual(8, NativeNetwork.NativeLayout(1));
            Assert.AreEqual(24, NativeNetwork.NativeLayout(0));
            Assert.AreEqual(NativeNetwork.NativeLayout(3), Marshal.SizeOf(typeof(NetworkViewID)));
            Assert.AreEqual(NativeNetwork.NativeLayout(4), Marshal.OffsetOf(typeof(NetworkViewID), "b").ToInt32());
            Assert.AreEqual(4, Marshal.SizeOf(typeof(NetworkPlayer)));
        }

        // A scene view ID as a level's view carries it, set field by field.
        static NetworkViewID SceneViewID(int levelPrefix, int id)
        {
            object boxed = new NetworkViewID();
            var fields = System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance;
            typeof(NetworkViewID).GetField("a", fields).SetValue(boxed, levelPrefix);
            typeof(NetworkViewID).GetField("b", fields).SetValue(boxed, id);
            typeof(NetworkViewID).GetField("c", fields).SetValue(boxed, 1);
            return (NetworkViewID)boxed;
        }

        [Test]
        public void ArgumentsArePackedByTheDeclarationOrRefused()
        {
            NetworkView view = MakeView("Caller");
            view.gameObject.AddComponent<Cheers>();
            var cases = new[]
            {
                new { name = "Cheer", args = new object[] { 3 }, hex = "00 00 00 03" },
                new { name = "Cheer", args = new object[] { 3, 4 }, hex = "" },
                new { name = "Cheer", args = new object[] { 3.0f }, hex = "" },
                new { name = "Cheer", args = new object[] { null }, hex = "" },
                new { name = "Cheer", args = new object[0], hex = "" },
                new { name = "Flags", args = new object[] { new bool[] { true, false, true } }, hex = "00 00 00 03 01 00 01" },
                new { name = "Numbers", args = new object[] { new int[] { 1, 258 } }, hex = "00 00 00 02 01 00 00 00 02 01 00 00" },
                new { name = "Names", args = new object[] { new string[] { "a" } }, hex = "" },
                new { name = "Plain", args = new object[] { 1 }, hex = "" },
                new { name = "Missing", args = new object[0], hex = "" },
                // The widest scene form: a flag of 1, then 0 0, 15 bits of level prefix, 14 of ID;
                // an ID past it has no form and the call is refused.
                new { name = "Aim", args = new object[] { SceneViewID(0, 16383), 5 }, hex = "80 00 3F FF 00 00 00 05" },
                new { name = "Aim", args = new object[] { SceneViewID(0, 16384), 5 }, hex = "" },
                new { name = "Aim", args = new object[] { SceneViewID(32768, 1), 5 }, hex = "" },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.hex, NativeNetwork.PackRPCArguments(view, c.name, c.args), c.name + " with " + c.args.Length);

            // A long string is cut to its first 4095 bytes: a 16-bit count, then the bytes.
            string packed = NativeNetwork.PackRPCArguments(view, "Say", new object[] { new string('x', 5000) });
            Assert.IsTrue(packed.StartsWith("0F FF 78"), packed.Substring(0, 8));
            Assert.AreEqual((2 + 4095) * 3 - 1, packed.Length);
        }

        [Test]
        public void ACallToAllRunsHereOnceOnTheFirstScriptThatTakesIt()
        {
            StartServer();
            NetworkView view = MakeView("Rider");
            view.viewID = Network.AllocateViewID();
            Cheers first = view.gameObject.AddComponent<Cheers>();
            view.gameObject.AddComponent<SecondCheers>();

            view.RPC("Cheer", RPCMode.All, 7);
            Assert.AreEqual(new[] { "Rider:Cheers:7 from 0 on " + view.viewID }, Cheers.Ran.ToArray());

            // A failing first script hands the call to the next one.
            Cheers.Ran.Clear();
            first.throwOnCheer = true;
            view.RPC("Cheer", RPCMode.All, 8);
            Assert.AreEqual(new[] { "Rider:SecondCheers:8 from 0 on " + view.viewID }, Cheers.Ran.ToArray());

            Cheers.Ran.Clear();
            view.RPC("Say", RPCMode.All, new string('y', 5000));
            view.RPC("Flags", RPCMode.AllBuffered, new bool[] { true, true, false });
            view.RPC("Numbers", RPCMode.All, new int[] { -1, 2 });
            Assert.AreEqual(new[] { "Say 4095", "Flags 3", "Numbers -1,2" }, Cheers.Ran.ToArray());

            // A long text arrives cut to its whole characters within 4095 bytes; NULs arrive.
            var texts = new[] {
                new { sent = new string('\u00e9', 3000), arrives = new string('\u00e9', 2047) },
                new { sent = string.Concat(Enumerable.Repeat("\ud83d\ude00", 2000)),
                      arrives = string.Concat(Enumerable.Repeat("\ud83d\ude00", 1023)) },
                new { sent = "a\0b", arrives = "a\0b" },
                // A surrogate without its other half is sent as U+FFFD.
                new { sent = "a\ud800b\udc00", arrives = "a\ufffdb\ufffd" },
                new { sent = "\u00e9\0" + new string('x', 300) + "\0", arrives = "\u00e9\0" + new string('x', 300) + "\0" },
            };
            foreach (var t in texts)
            {
                Cheers.Said = null;
                view.RPC("Say", RPCMode.All, t.sent);
                Assert.AreEqual(t.arrives, Cheers.Said, "a text of " + t.sent.Length);
            }
        }

        [Test]
        public void AnArrivingArrayCountIsBoundByTheBitsLeft()
        {
            NetworkView view = MakeView("Receiver");
            view.gameObject.AddComponent<Cheers>();
            var cases = new[]
            {
                new { hex = "00 00 00 02 01 00 00 00 02 00 00 00", ran = true },
                new { hex = "00 0F 42 40", ran = false },
                new { hex = "7F FF FF FF 01 02", ran = false },
                new { hex = "FF FF FF FF", ran = false },
                new { hex = "00 00 00 02 01 00 00 00", ran = false },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.ran, NativeNetwork.InvokeArriving(view, "Numbers", c.hex), c.hex);
            Assert.AreEqual(new[] { "Numbers 1,2" }, Cheers.Ran.ToArray());
        }

        [Test]
        public void AStreamKeptPastItsSerializationRaisesCheckPtr()
        {
            NetworkView view = MakeView("Ghost");
            KeptStream script = view.gameObject.AddComponent<KeptStream>();
            view.observed = script;
            Assert.AreSame(script, view.observed);
            Assert.IsTrue(NativeNetwork.PackViewState(view));
            Assert.AreEqual(1, script.calls);
            Assert.IsTrue(script.wasWriting);
            int value = 0;
            var kept = Assert.Throws<NullReferenceException>(() => script.kept.Serialize(ref value));
            Assert.AreEqual("CHECK_PTR", kept.Message);
            Assert.Throws<NullReferenceException>(() => { bool reading = script.kept.isReading; });
        }

        [Test]
        public void FindSkipsDisabledViewsAndTheViewGettersFindTheView()
        {
            StartServer();
            NetworkView view = MakeView("Rider");
            NetworkViewID id = Network.AllocateViewID();
            view.viewID = id;
            Assert.IsTrue(id.isMine);
            Assert.AreEqual(Network.player, id.owner);
            Assert.AreSame(view, NetworkView.Find(id));
            Assert.AreSame(view, view.gameObject.networkView);
            Assert.AreSame(view, view.transform.networkView);
            view.enabled = false;
            Assert.IsNull(NetworkView.Find(id));
            view.enabled = true;
            Assert.AreSame(view, NetworkView.Find(id));
            Assert.IsNull(NetworkView.Find(NetworkViewID.unassigned));
        }

        [Test]
        public void TheOwnPlayersAddressIsTheLocalOne()
        {
            StartServer();
            Assert.AreEqual(0, Network.player.GetHashCode());
            Assert.AreEqual(NativeNetwork.LocalIP(), Network.player.ipAddress);
            Assert.AreEqual(0, Network.connections.Length);
        }

        [Test]
        public void NullOrDestroyedViewsRaiseAndGroupsFrom32AreRefused()
        {
            NetworkView view = MakeView("Rider");
            view.group = 31;
            view.group = 32;
            Assert.AreEqual(31, view.group);
            view.group = -1;
            Assert.AreEqual(31, view.group);

            NetworkView none = null;
            Assert.Throws<NullReferenceException>(() => none.RPC("Cheer", RPCMode.All, 1));
            Object.DestroyImmediate(view);
            Assert.Throws<NullReferenceException>(() => view.RPC("Cheer", RPCMode.All, 1));
            Assert.Throws<NullReferenceException>(() => Network.Instantiate(null, Vector3.zero, Quaternion.identity, 0));
        }
    }
}
