#pragma once
// Frees every loaded object that nothing live refers to: a mark-and-sweep over the instance-ID
// map. Scene components, managers, objects that are never saved and asset bundles are the roots;
// references are followed through the objects' own references and, once the script host
// installs its walk, through the script heap. The unmarked objects go in one batch and the
// serialized files no loaded object needs are closed. Main thread only.

class Object;

// What the script walk reports into.
class AssetCollectionMarker
{
public:
    // The object of the ID is live; 0 and IDs that are no candidates are ignored.
    virtual void MarkInstanceIDLive(int instanceID) = 0;

protected:
    ~AssetCollectionMarker() = default;
};

// The script host's walk of live managed objects. Each entry may be null.
struct ScriptLivenessWalk
{
    void (*begin)(AssetCollectionMarker& marker, int sizeHint);
    // Every static field of the script images.
    void (*walkFromStatics)();
    // A script behaviour's managed object and its running coroutines.
    void (*walkFromBehaviour)(Object& behaviour);
    void (*end)();
    // Runs the disable callbacks of a script behaviour about to be unloaded.
    void (*notifyBeforeUnload)(Object& behaviour);
};
// Null: only native references keep objects alive.
void SetScriptLivenessWalk(const ScriptLivenessWalk* walk);

// Objects of these exact classes are kept when marked, but their references are not followed.
bool IsAssetCollectionLeafClass(int classID);

// One collection; the number of objects unloaded.
int CollectUnusedAssets();
// Makes CollectUnusedAssets the collection that level loads and the unload operation run.
void InstallUnusedAssetCollector();
