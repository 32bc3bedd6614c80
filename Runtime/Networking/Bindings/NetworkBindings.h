/*
 * Declares a flat layer of free functions between script calls and the networking classes. It
 * declares no state of its own: a function works on what it is handed, such as a view, a view ID
 * or a script object, or takes no subject at all, as most of the Network group does. Players are
 * passed as plain int values, and view IDs mostly go in by pointer. The BitStream and Ping groups
 * take the script object itself as `self`. The engine types are only forward-declared, so
 * including this header does not pull in their definitions.
 */
#pragma once
// The glue of the networking script API: the network manager's operations for scripts, remote
// calls packed from and unpacked into script methods, a script's OnSerializeNetworkView stream,
// OnNetworkInstantiate, and pings.

#include "Mono/ScriptingTypes.h"

#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector3.h"

#include <string>
#include <vector>

class NetworkView;
class Component;
class Object;
// An incomplete type is enough to declare functions that return it by value, as some below do. A
// file that defines or calls one of those needs the full definition first.
struct NetworkViewID;

class BitStream;
// Writes the arguments of a call to `name` for the scripts of the view's game object, checked
// against the first script's declaration (the arguments only, no header); false with an error.
bool PackScriptRPCArguments(NetworkView& view, const char* name, BitStream& block, ScriptingArrayPtr args);

// NetworkPlayer.
std::string ScriptNetworkPlayer_GetIPAddress(int index);
int ScriptNetworkPlayer_GetPort(int index);
std::string ScriptNetworkPlayer_GetExternalIP();
int ScriptNetworkPlayer_GetExternalPort();
std::string ScriptNetworkPlayer_GetLocalIP();
int ScriptNetworkPlayer_GetLocalPort();
int ScriptNetworkPlayer_GetPlayerIndex();
std::string ScriptNetworkPlayer_GetGUID(int index);
std::string ScriptNetworkPlayer_GetLocalGUID();

// NetworkViewID.
bool ScriptNetworkViewID_IsMine(NetworkViewID* value);
// The owner comes back through `player`, not as a return value, so the caller must supply storage
// for one int.
void ScriptNetworkViewID_GetOwner(NetworkViewID* value, int* player);
std::string ScriptNetworkViewID_GetString(NetworkViewID* value);
bool ScriptNetworkViewID_Compare(NetworkViewID* lhs, NetworkViewID* rhs);
NetworkView* ScriptNetworkMessageInfo_NullNetworkView();

// NetworkView.
void ScriptNetworkView_RPC(NetworkView* view, const std::string& name, int mode, ScriptingArrayPtr args);
void ScriptNetworkView_RPCTarget(NetworkView* view, const std::string& name, int target, ScriptingArrayPtr args);
NetworkViewID ScriptNetworkView_GetViewID(NetworkView* view);
void ScriptNetworkView_SetViewID(NetworkView* view, NetworkViewID* id);
void ScriptNetworkView_SetGroup(NetworkView* view, int group);
bool ScriptNetworkView_SetScope(NetworkView* view, int player, bool relevant);
NetworkView* ScriptNetworkView_Find(NetworkViewID* id);

// Network.
int ScriptNetwork_InitializeServer(int connections, int listenPort, bool useNat);
// Takes no NAT choice, unlike the function above, so a caller that cares about NAT has to use the
// three-argument form.
int ScriptNetwork_InitializeServerDeprecated(int connections, int listenPort);
int ScriptNetwork_InitializeSecurity();
int ScriptNetwork_ConnectToSingleIP(const std::string& address, int remotePort, int localPort,
                                    const std::string& password);
// Differs from the single-address form just in taking a list. The two have separate names, so a
// binding can refer to either without choosing between overloads.
int ScriptNetwork_ConnectToIPs(const std::vector<std::string>& addresses, int remotePort, int localPort,
                               const std::string& password);
void ScriptNetwork_Disconnect(int timeout);
void ScriptNetwork_CloseConnection(int target, bool sendNotification);
std::vector<int> ScriptNetwork_GetConnections();
int ScriptNetwork_GetPlayer();
NetworkViewID ScriptNetwork_AllocateViewID();
Object* ScriptNetwork_Instantiate(Object* prefab, Vector3f* position, Quaternionf* rotation, int group);
void ScriptNetwork_Destroy(NetworkViewID* id);
void ScriptNetwork_DestroyPlayerObjects(int playerID);
void ScriptNetwork_RemoveRPCs(int playerID, NetworkViewID* id, unsigned int mask);
int ScriptNetwork_GetPeerType();
void ScriptNetwork_SetLevelPrefix(int prefix);
int ScriptNetwork_GetLastPing(int player);
int ScriptNetwork_GetAveragePing(int player);
// A double keeps fine steps as the value grows: near 100000 a float can only move in steps of
// 1/128.
double ScriptNetwork_GetTime();
void ScriptNetwork_SetReceivingEnabled(int player, int group, bool enabled);
void ScriptNetwork_SetSendingGlobal(int group, bool enabled);
void ScriptNetwork_SetSendingSpecific(int player, int group, bool enabled);
std::string ScriptNetwork_GetIncomingPassword();
void ScriptNetwork_SetIncomingPassword(const std::string& password);
int ScriptNetwork_GetLogLevel();
void ScriptNetwork_SetLogLevel(int level);
float ScriptNetwork_GetSendRate();
void ScriptNetwork_SetSendRate(float rate);
bool ScriptNetwork_GetMessageQueueRunning();
void ScriptNetwork_SetMessageQueueRunning(bool running);
int ScriptNetwork_GetMinimumAllocatableViewIDs();
void ScriptNetwork_SetMinimumAllocatableViewIDs(int count);
int ScriptNetwork_GetMaxConnections();
void ScriptNetwork_SetMaxConnections(int count);

// BitStream: every call raises NullReferenceException "CHECK_PTR" outside its serialization.
void ScriptBitStream_Serializeb(ScriptingObjectPtr self, int* value);
// One UTF-16 code unit per call, so a character outside the basic plane takes two calls.
void ScriptBitStream_Serializec(ScriptingObjectPtr self, char16_t* value);
void ScriptBitStream_Serializes(ScriptingObjectPtr self, short* value);
void ScriptBitStream_Serializei(ScriptingObjectPtr self, int* value);
// A `maxDelta` appears on the float, quaternion and vector forms alone; the integer, character,
// view ID and string forms have no such parameter.
void ScriptBitStream_Serializef(ScriptingObjectPtr self, float* value, float maxDelta);
void ScriptBitStream_Serializeq(ScriptingObjectPtr self, Quaternionf* value, float maxDelta);
void ScriptBitStream_Serializev(ScriptingObjectPtr self, Vector3f* value, float maxDelta);
void ScriptBitStream_Serializen(ScriptingObjectPtr self, NetworkViewID* value);
// The string comes in as a const reference and cannot be changed in place as the pointer forms
// allow. The caller has to take the returned string as the result.
std::string ScriptBitStream_SerializeString(ScriptingObjectPtr self, const std::string& value);
bool ScriptBitStream_IsReading(ScriptingObjectPtr self);
bool ScriptBitStream_IsWriting(ScriptingObjectPtr self);

// Ping.
void ScriptPing_Construct(ScriptingObjectPtr self, const std::string& address);
void ScriptPing_Destroy(ScriptingObjectPtr self);
bool ScriptPing_IsDone(ScriptingObjectPtr self);
int ScriptPing_GetTime(ScriptingObjectPtr self);
std::string ScriptPing_GetIP(ScriptingObjectPtr self);
