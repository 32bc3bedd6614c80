#pragma once
// Native answers for the C# networking tests: remote-call argument blocks, the engine's layouts of
// the shared value types, a view's state packed once, and this device's local address.
#include "Mono/ScriptingTypes.h"
#include "Networking/NetworkView.h"

#include <string>

// The argument bits of a call as hexadecimal byte pairs; "" when packing refused the call.
std::string NetworkTest_PackRPCArguments(NetworkView* view, const std::string& name, ScriptingArrayPtr args);
// 0: size of the message information, 1: offset of its sender, 2: offset of its view ID, 3: size
// of a view ID, 4: offset of the view ID's number.
int NetworkTest_NativeLayout(int which);
// Packs the view's observed state once in plain mode; whether packing reported a change.
bool NetworkTest_PackViewState(NetworkView* view);
std::string NetworkTest_LocalIP();
// Runs an arriving call's arguments (hexadecimal byte pairs) on the view's scripts, sent by
// player 1; whether a script ran it.
bool NetworkTest_InvokeArriving(NetworkView* view, const std::string& name, const std::string& hex);
