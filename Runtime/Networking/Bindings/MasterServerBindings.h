#pragma once

#include <string>
#include <vector>

// The natives of the master-server and connection-test script calls. Without the manager they
// answer neutral values (empty texts, 0, the undetermined status) and do nothing.

std::string ScriptMasterServer_GetAddress();
void ScriptMasterServer_SetAddress(const std::string& address);
int ScriptMasterServer_GetPort();
void ScriptMasterServer_SetPort(int port);
int ScriptMasterServer_GetUpdateRate();
void ScriptMasterServer_SetUpdateRate(int seconds);
bool ScriptMasterServer_GetDedicatedServer();
void ScriptMasterServer_SetDedicatedServer(bool dedicated);
void ScriptMasterServer_RequestHostList(const std::string& gameType);
void ScriptMasterServer_RegisterHost(const std::string& gameType, const std::string& gameName,
                                     const std::string& comment);
void ScriptMasterServer_UnregisterHost();
void ScriptMasterServer_ClearHostList();
// The host list, one entry at a time: texts 0 game type, 1 game name, 2 comment, 3 GUID; numbers
// 0 use NAT, 1 connected players, 2 player limit, 3 port, 4 password protected (0 or 1). An index
// or field outside the list gives "" or 0.
int ScriptMasterServer_GetHostCount();
std::string ScriptMasterServer_GetHostText(int index, int field);
int ScriptMasterServer_GetHostNumber(int index, int field);
std::vector<std::string> ScriptMasterServer_GetHostIPs(int index);

// The GUID text is a connection identity's decimal number; anything else is refused (-3).
int ScriptNetwork_ConnectToGuid(const std::string& guid, const std::string& password);
int ScriptNetwork_TestConnection(bool natTest, bool force);
bool ScriptNetwork_HavePublicAddress();
bool ScriptNetwork_GetUseNat();
void ScriptNetwork_SetUseNat(bool useNat);
bool ScriptNetwork_GetUseProxy();
void ScriptNetwork_SetUseProxy(bool useProxy);
std::string ScriptNetwork_GetProxyPassword();
void ScriptNetwork_SetProxyPassword(const std::string& password);
// Services: 0 the NAT facilitator, 1 the connection tester, 2 the relay proxy.
std::string ScriptNetwork_GetServiceAddress(int service);
void ScriptNetwork_SetServiceAddress(int service, const std::string& address);
int ScriptNetwork_GetServicePort(int service);
void ScriptNetwork_SetServicePort(int service, int port);
