#pragma once
// The fields of a script instance in the four transfers: selected and compiled once per script
// class into flat command lists, then run against the instance. The fields follow the behaviour's
// own fields in the stream, base classes first, in declaration order, without names.
#include "Mono/ScriptingTypes.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class ReferenceRemapTransfer;
class TypeTreeBuilder;
struct ScriptCache;

// Each transfers the instance's serialized fields through the visitor. The script cache may be
// null: the class is then compiled for this one transfer.
void TransferScriptInstance(BinaryReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                            ScriptCache* cache);
void TransferScriptInstance(BinaryWriteTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                            ScriptCache* cache);
void TransferScriptInstance(ReferenceRemapTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                            ScriptCache* cache);
void TransferScriptInstance(TypeTreeBuilder& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                            ScriptCache* cache);

// Releases a script cache's compiled command lists (the cache's serialization slot).
void ReleaseSerializationCommandCache(void* commandCache);
