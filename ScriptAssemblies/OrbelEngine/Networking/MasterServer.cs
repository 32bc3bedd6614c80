namespace OrbelEngine
{
    // What the connection test found; Undetermined while a test runs.
    public enum ConnectionTesterStatus
    {
        Error = -2,
        Undetermined = -1,
        PublicIPIsConnectable = 2,
        PublicIPPortBlocked = 3,
        PublicIPNoServerStarted = 4,
        LimitedNATPunchthroughPortRestricted = 5,
        LimitedNATPunchthroughSymmetric = 6,
        NATpunchthroughFullCone = 7,
        NATpunchthroughAddressRestrictedCone = 8
    }

    // The events a master server's answers raise (OnMasterServerEvent).
    public enum MasterServerEvent
    {
        RegistrationFailedGameType = 0,
        RegistrationFailedGameName = 1,
        RegistrationFailedNoServer = 2,
        RegistrationSucceeded = 3,
        HostListReceived = 4
    }

    // Registers this game with a master server and lists the hosts registered under a game type.
    public sealed partial class MasterServer
    {
        public static void RegisterHost(string gameTypeName, string gameName)
        {
            RegisterHost(gameTypeName, gameName, "");
        }

        // The hosts of the last list received (an empty array before any).
        public static HostData[] PollHostList()
        {
            int count = Internal_GetHostCount();
            HostData[] hosts = new HostData[count];
            for (int i = 0; i < count; ++i)
            {
                HostData host = new HostData();
                host.gameType = Internal_GetHostText(i, 0);
                host.gameName = Internal_GetHostText(i, 1);
                host.comment = Internal_GetHostText(i, 2);
                host.guid = Internal_GetHostText(i, 3);
                host.useNat = Internal_GetHostNumber(i, 0) != 0;
                host.connectedPlayers = Internal_GetHostNumber(i, 1);
                host.playerLimit = Internal_GetHostNumber(i, 2);
                host.port = Internal_GetHostNumber(i, 3);
                host.passwordProtected = Internal_GetHostNumber(i, 4) != 0;
                host.ip = Internal_GetHostIPs(i);
                hosts[i] = host;
            }
            return hosts;
        }
    }

    public sealed partial class Network
    {
        public static ConnectionTesterStatus TestConnection() { return Internal_TestConnection(false, false); }
        public static ConnectionTesterStatus TestConnection(bool forceTest) { return Internal_TestConnection(false, forceTest); }
        public static ConnectionTesterStatus TestConnectionNAT() { return Internal_TestConnection(true, false); }
        public static ConnectionTesterStatus TestConnectionNAT(bool forceTest) { return Internal_TestConnection(true, forceTest); }
    }
}
