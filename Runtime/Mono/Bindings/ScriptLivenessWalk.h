#pragma once
// The script heap's part of the unused-asset collection: the engine assembly's walker
// (OrbelEngineInternal.LivenessWalk) runs from the statics and from each script behaviour, and
// reports what it reached here; wrappers mark their engine objects live. Installed into the
// collector when the bindings are linked.
#include <cstdint>

#include "Mono/ScriptingTypes.h"

class AssetCollectionMarker;

// Entries [0, count) of one batch; bit i of flagged marks an object of a registered class.
void ScriptLivenessWalk_ReportBatch(ScriptingArrayPtr entries, unsigned long long flagged, int count);

// What an object of a registered class keeps alive: its native record names the engine objects
// to mark (the GUI's styles fill this in); while none is set such objects mark only themselves
// when they are engine objects.
typedef void (*FlaggedObjectMarker)(ScriptingObjectPtr object, AssetCollectionMarker& marker);
void SetLivenessFlaggedObjectMarker(FlaggedObjectMarker marker);

// The native side of GUIStyle.RegisterObjectForAssetGarbageCollection: from now on every walk
// reports the objects of the given object's class flagged, whatever its class derives from.
void RegisterObjectClassForAssetCollection(ScriptingObjectPtr object);
