using System;
using System.Runtime.InteropServices;

namespace OrbelEngine
{
    // Marks a script method that other peers may call through a network view.
    [AttributeUsage(AttributeTargets.Method, AllowMultiple = true)]
    public sealed class RPC : Attribute
    {
    }

    // Who receives a remote call; the buffered modes also reach players who join later.
    public enum RPCMode
    {
        Server = 0,
        Others = 1,
        OthersBuffered = 5,
        All = 2,
        AllBuffered = 6
    }

    public enum NetworkStateSynchronization
    {
        Off = 0,
        ReliableDeltaCompressed = 1,
        Unreliable = 2
    }

    public enum NetworkPeerType
    {
        Disconnected = 0,
        Server = 1,
        Client = 2
    }

    public enum NetworkLogLevel
    {
        Off = 0,
        Informational = 1,
        Full = 3
    }

    // The results of starting a server or a connection, and the reasons a connection failed.
    public enum NetworkConnectionError
    {
        InternalDirectConnectFailed = -5,
        EmptyConnectTarget = -4,
        IncorrectParameters = -3,
        CreateSocketOrThreadFailure = -2,
        AlreadyConnectedToAnotherServer = -1,
        NoError = 0,
        ConnectionFailed = 15,
        AlreadyConnectedToServer = 16,
        TooManyConnectedPlayers = 18,
        RSAPublicKeyMismatch = 21,
        ConnectionBanned = 22,
        InvalidPassword = 23,
        NATTargetNotConnected = 69,
        NATTargetConnectionLost = 71,
        NATPunchthroughFailed = 73
    }

    public enum NetworkDisconnection
    {
        LostConnection = 20,
        Disconnected = 19
    }

    // A player of the networked game by number: the server is 0, clients count from 1.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct NetworkPlayer
    {
        internal int index;

        public static bool operator ==(NetworkPlayer lhs, NetworkPlayer rhs) { return lhs.index == rhs.index; }
        public static bool operator !=(NetworkPlayer lhs, NetworkPlayer rhs) { return lhs.index != rhs.index; }
        public override int GetHashCode() { return index.GetHashCode(); }
        public override bool Equals(object other)
        {
            if (!(other is NetworkPlayer))
                return false;
            return ((NetworkPlayer)other).index == index;
        }
        public override string ToString() { return index.ToString(); }

        // This peer's own number answers with its local address, port and GUID.
        bool IsOwn { get { return index == Internal_GetPlayerIndex(); } }
        public string ipAddress { get { return IsOwn ? Internal_GetLocalIP() : Internal_GetIPAddress(index); } }
        public int port { get { return IsOwn ? Internal_GetLocalPort() : Internal_GetPort(index); } }
        public string guid { get { return IsOwn ? Internal_GetLocalGUID() : Internal_GetGUID(index); } }
        public string externalIP { get { return Internal_GetExternalIP(); } }
        public int externalPort { get { return Internal_GetExternalPort(); } }
    }

    // The name of a network view on every peer.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct NetworkViewID
    {
        int a;
        int b;
        int c;

        public bool isMine { get { return INTERNAL_CALL_Internal_IsMine(ref this); } }
        public NetworkPlayer owner
        {
            get
            {
                NetworkPlayer player;
                INTERNAL_CALL_Internal_GetOwner(ref this, out player.index);
                return player;
            }
        }

        public static bool operator ==(NetworkViewID lhs, NetworkViewID rhs) { return INTERNAL_CALL_Internal_Compare(ref lhs, ref rhs); }
        public static bool operator !=(NetworkViewID lhs, NetworkViewID rhs) { return !INTERNAL_CALL_Internal_Compare(ref lhs, ref rhs); }
        public override int GetHashCode() { return a ^ b ^ c; }
        public override bool Equals(object other)
        {
            if (!(other is NetworkViewID))
                return false;
            NetworkViewID rhs = (NetworkViewID)other;
            return INTERNAL_CALL_Internal_Compare(ref this, ref rhs);
        }
        public override string ToString() { return INTERNAL_CALL_Internal_GetString(ref this); }
    }

    // What the receiver of a remote call or a state knows about it.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct NetworkMessageInfo
    {
        double m_TimeStamp;
        NetworkPlayer m_Sender;
        NetworkViewID m_ViewID;

        public double timestamp { get { return m_TimeStamp; } }
        public NetworkPlayer sender { get { return m_Sender; } }
        public NetworkView networkView
        {
            get
            {
                if (m_ViewID == NetworkViewID.unassigned)
                    return NullNetworkView();
                return NetworkView.Find(m_ViewID);
            }
        }
    }

    // A host as the master server lists it.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class HostData
    {
        int m_Nat;
        string m_GameType;
        string m_GameName;
        int m_ConnectedPlayers;
        int m_PlayerLimit;
        string[] m_IP;
        int m_Port;
        int m_PasswordProtected;
        string m_Comment;
        string m_GUID;

        public bool useNat { get { return m_Nat != 0; } set { m_Nat = value ? 1 : 0; } }
        public string gameType { get { return m_GameType; } set { m_GameType = value; } }
        public string gameName { get { return m_GameName; } set { m_GameName = value; } }
        public int connectedPlayers { get { return m_ConnectedPlayers; } set { m_ConnectedPlayers = value; } }
        public int playerLimit { get { return m_PlayerLimit; } set { m_PlayerLimit = value; } }
        public string[] ip { get { return m_IP; } set { m_IP = value; } }
        public int port { get { return m_Port; } set { m_Port = value; } }
        public bool passwordProtected { get { return m_PasswordProtected != 0; } set { m_PasswordProtected = value ? 1 : 0; } }
        public string comment { get { return m_Comment; } set { m_Comment = value; } }
        public string guid { get { return m_GUID; } set { m_GUID = value; } }
    }

    // The stream a script's OnSerializeNetworkView packs its state into or reads it from; usable
    // only during that call.
    public sealed partial class BitStream
    {
        internal IntPtr m_Ptr;

        const float kDefaultMaxDelta = 0.00001F;

        public void Serialize(ref bool value)
        {
            int flag = value ? 1 : 0;
            Serializeb(ref flag);
            value = flag != 0;
        }
        public void Serialize(ref char value) { Serializec(ref value); }
        public void Serialize(ref short value) { Serializes(ref value); }
        public void Serialize(ref int value) { Serializei(ref value); }
        public void Serialize(ref float value) { Serialize(ref value, kDefaultMaxDelta); }
        public void Serialize(ref float value, float maxDelta) { Serializef(ref value, maxDelta); }
        public void Serialize(ref Quaternion value) { Serialize(ref value, kDefaultMaxDelta); }
        public void Serialize(ref Quaternion value, float maxDelta) { INTERNAL_CALL_Serializeq(this, ref value, maxDelta); }
        public void Serialize(ref Vector3 value) { Serialize(ref value, kDefaultMaxDelta); }
        public void Serialize(ref Vector3 value, float maxDelta) { INTERNAL_CALL_Serializev(this, ref value, maxDelta); }
        public void Serialize(ref NetworkPlayer value)
        {
            int index = value.index;
            Serializei(ref index);
            value.index = index;
        }
        public void Serialize(ref NetworkViewID viewID) { INTERNAL_CALL_Serializen(this, ref viewID); }
        public void Serialize(ref string value) { value = Internal_SerializeString(value); }
    }

    // An ICMP ping of an address, run on the network manager's worker thread.
    public sealed partial class Ping
    {
        internal IntPtr pingWrapper;

        ~Ping() { DestroyPing(); }
    }

    // A network view as scripts see it.
    public sealed partial class NetworkView : Behaviour
    {
        public void RPC(string name, RPCMode mode, params object[] args) { Internal_RPC(this, name, mode, args); }
        public void RPC(string name, NetworkPlayer target, params object[] args) { Internal_RPC_Target(this, name, target.index, args); }

        public bool SetScope(NetworkPlayer player, bool relevancy) { return Internal_SetScope(player.index, relevancy); }

        public NetworkViewID viewID
        {
            get { NetworkViewID id; Internal_GetViewID(out id); return id; }
            set { INTERNAL_CALL_Internal_SetViewID(this, ref value); }
        }

        public static NetworkView Find(NetworkViewID viewID) { return INTERNAL_CALL_Find(ref viewID); }
    }

    // The engine's multiplayer layer: servers, clients, remote calls and networked objects.
    public sealed partial class Network
    {
        public static NetworkConnectionError InitializeServer(int connections, int listenPort)
        {
            return Internal_InitializeServerDeprecated(connections, listenPort);
        }

        public static NetworkConnectionError Connect(string IP, int remotePort) { return Connect(IP, remotePort, ""); }
        public static NetworkConnectionError Connect(string IP, int remotePort, string password)
        {
            return Internal_ConnectToSingleIP(IP, remotePort, 0, password);
        }
        public static NetworkConnectionError Connect(string[] IPs, int remotePort) { return Connect(IPs, remotePort, ""); }
        public static NetworkConnectionError Connect(string[] IPs, int remotePort, string password)
        {
            return Internal_ConnectToIPs(IPs, remotePort, 0, password);
        }
        public static NetworkConnectionError Connect(HostData hostData) { return Connect(hostData, ""); }
        public static NetworkConnectionError Connect(HostData hostData, string password)
        {
            if (hostData == null)
                throw new NullReferenceException();
            if (!string.IsNullOrEmpty(hostData.guid) && hostData.useNat)
                return Internal_ConnectToGuid(hostData.guid, password);
            return Connect(hostData.ip, hostData.port, password);
        }

        public static void Disconnect() { Disconnect(200); }

        public static void CloseConnection(NetworkPlayer target, bool sendDisconnectionNotification)
        {
            Internal_CloseConnection(target.index, sendDisconnectionNotification);
        }

        public static void DestroyPlayerObjects(NetworkPlayer playerID) { Internal_DestroyPlayerObjects(playerID.index); }

        public static int GetLastPing(NetworkPlayer player) { return Internal_GetLastPing(player.index); }
        public static int GetAveragePing(NetworkPlayer player) { return Internal_GetAveragePing(player.index); }

        public static void SetReceivingEnabled(NetworkPlayer player, int group, bool enabled)
        {
            Internal_SetReceivingEnabled(player.index, group, enabled);
        }

        public static NetworkPlayer player { get { NetworkPlayer own; own.index = Internal_GetPlayer(); return own; } }

        public static NetworkViewID AllocateViewID() { NetworkViewID id; Internal_AllocateViewID(out id); return id; }

        public static Object Instantiate(Object prefab, Vector3 position, Quaternion rotation, int group)
        {
            return INTERNAL_CALL_Instantiate(prefab, ref position, ref rotation, group);
        }

        public static void Destroy(NetworkViewID viewID) { INTERNAL_CALL_Destroy(ref viewID); }
        public static void Destroy(GameObject gameObject)
        {
            if (gameObject == null)
                throw new NullReferenceException();
            NetworkView view = gameObject.networkView;
            if (view != null)
                Destroy(view.viewID);
            else
                Debug.LogError("Couldn't destroy game object because no network view is attached to it.", gameObject);
        }

        public static void RemoveRPCs(NetworkPlayer playerID) { RemoveRPCs(playerID, NetworkViewID.unassigned, -1); }
        public static void RemoveRPCs(NetworkPlayer playerID, int group) { RemoveRPCs(playerID, NetworkViewID.unassigned, 1 << group); }
        public static void RemoveRPCs(NetworkViewID viewID)
        {
            NetworkPlayer any;
            any.index = -1;
            RemoveRPCs(any, viewID, -1);
        }
        public static void RemoveRPCsInGroup(int group)
        {
            NetworkPlayer any;
            any.index = -1;
            RemoveRPCs(any, NetworkViewID.unassigned, 1 << group);
        }
        static void RemoveRPCs(NetworkPlayer playerID, NetworkViewID viewID, int channelMask)
        {
            INTERNAL_CALL_Internal_RemoveRPCs(playerID.index, ref viewID, (uint)channelMask);
        }

        public static double time { get { return Internal_GetTime(); } }

        public static void SetSendingEnabled(int group, bool enabled) { Internal_SetSendingGlobal(group & 0xFF, enabled); }
        public static void SetSendingEnabled(NetworkPlayer player, int group, bool enabled)
        {
            Internal_SetSendingSpecific(player.index, group & 0xFF, enabled);
        }
    }
}
