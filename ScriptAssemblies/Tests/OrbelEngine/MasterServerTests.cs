using System.Collections.Generic;
using System.Net;
using System.Net.Sockets;
using NUnit.Framework;

namespace OrbelEngine.Tests
{
    public class MasterServerTests : MadeObjectsFixture
    {
        // Records the master-server events it hears.
        class EventRecord : MonoBehaviour
        {
            public readonly List<MasterServerEvent> heard = new List<MasterServerEvent>();
            void OnMasterServerEvent(MasterServerEvent e) { heard.Add(e); }
        }

        [TearDown]
        public void StopNetworking()
        {
            Network.Disconnect(0);
            Network.useNat = false;
            MasterServer.ClearHostList();
        }

        [Test]
        public void TheMasterServerSettingsStartAtTheirDefaultsAndKeepWhatIsSet()
        {
            Assert.AreEqual(23466, MasterServer.port);
            Assert.AreEqual(10, MasterServer.updateRate);
            Assert.IsFalse(MasterServer.dedicatedServer);
            MasterServer.ipAddress = "127.0.0.1";
            MasterServer.port = 23467;
            MasterServer.updateRate = 0;
            MasterServer.dedicatedServer = true;
            Assert.AreEqual("127.0.0.1", MasterServer.ipAddress);
            Assert.AreEqual(23467, MasterServer.port);
            Assert.AreEqual(0, MasterServer.updateRate);
            Assert.IsTrue(MasterServer.dedicatedServer);
            MasterServer.port = 23466;
            MasterServer.updateRate = 10;
            MasterServer.dedicatedServer = false;

            HostData[] hosts = MasterServer.PollHostList();
            Assert.IsNotNull(hosts);
            Assert.AreEqual(0, hosts.Length);
        }

        [Test]
        public void ARegistrationRefusedTellsTheScriptsWhy()
        {
            EventRecord record = Make("Listener", Vector3.zero).AddComponent<EventRecord>();
            MasterServer.RegisterHost("race", "Ride");
            Assert.AreEqual(new[] { MasterServerEvent.RegistrationFailedNoServer }, record.heard.ToArray());
            Assert.AreEqual(NetworkConnectionError.NoError, Network.InitializeServer(4, 0, false));
            record.heard.Clear();
            MasterServer.RegisterHost("", "Ride");
            MasterServer.RegisterHost("race", "");
            Assert.AreEqual(new[] { MasterServerEvent.RegistrationFailedGameType, MasterServerEvent.RegistrationFailedGameName },
                            record.heard.ToArray());
        }

        [Test]
        public void TheServicesDefaultToThisMachine()
        {
            Assert.AreEqual("127.0.0.1", Network.natFacilitatorIP);
            Assert.AreEqual(50005, Network.natFacilitatorPort);
            Assert.AreEqual("127.0.0.1", Network.connectionTesterIP);
            Assert.AreEqual(10737, Network.connectionTesterPort);
            Assert.AreEqual("127.0.0.1", Network.proxyIP);
            Assert.AreEqual(10746, Network.proxyPort);
            Assert.IsFalse(Network.useProxy);
            Assert.AreEqual("", Network.proxyPassword);
            Assert.IsFalse(Network.useNat);
        }

        [Test]
        public void TestConnectionIsUndeterminedWhileItRunsAndAnAddressChangeStartsOver()
        {
            // The tester is a port the test holds and never answers on (a fixed one might be another
            // program's): the test keeps running.
            using (UdpClient silent = new UdpClient(new IPEndPoint(IPAddress.Loopback, 0)))
            {
                Network.connectionTesterPort = ((IPEndPoint)silent.Client.LocalEndPoint).Port;
                ConnectionTesterStatus first = Network.HavePublicAddress() ? Network.TestConnectionNAT() : Network.TestConnection();
                Assert.AreEqual(ConnectionTesterStatus.Undetermined, first);
                Assert.AreEqual(ConnectionTesterStatus.Undetermined, Network.TestConnectionNAT());
                Assert.AreEqual(ConnectionTesterStatus.Undetermined, Network.TestConnectionNAT(true));
                Network.connectionTesterPort = 10737;
                Assert.AreEqual(10737, Network.connectionTesterPort);
                Assert.AreEqual(ConnectionTesterStatus.Undetermined, Network.TestConnectionNAT());
            }
        }

        [Test]
        public void AHostBehindNatIsJoinedByItsIdentityWhichMustBeANumber()
        {
            HostData host = new HostData();
            host.useNat = true;
            host.ip = new[] { "127.0.0.1" };
            host.port = 25000;
            host.guid = "not a number";
            Assert.AreEqual(NetworkConnectionError.IncorrectParameters, Network.Connect(host));
            host.guid = "18446744073709551616";
            Assert.AreEqual(NetworkConnectionError.IncorrectParameters, Network.Connect(host), "past 64 bits");
            // A sound identity goes to the facilitator (nobody answers it here; the start succeeds).
            host.guid = "12345";
            Assert.AreEqual(NetworkConnectionError.NoError, Network.Connect(host));
            Assert.IsTrue(Network.useNat);
        }

        [Test]
        public void SecurityIsTakenBeforeTheServerStartsAndRefusedWhileItRuns()
        {
            Assert.AreEqual(NetworkConnectionError.NoError, Network.InitializeSecurity());
            Assert.AreEqual(NetworkConnectionError.NoError, Network.InitializeServer(4, 0, false));
            Assert.AreNotEqual(NetworkConnectionError.NoError, Network.InitializeSecurity());
        }
    }
}
