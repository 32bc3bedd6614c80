#pragma once

// Resolves the curve targets of legacy clips. Every distinct target named by any curve of a set
// of clips (transform path, class, attribute, script) gets a dense index in a CurveTargetTable,
// so the states that animate one value share one output; the binder turns each index into a
// place in memory or a setter of a hierarchy, and SetBoundFloatValue writes sampled values.

#include "ObjectModel/ScriptFieldTargets.h"

#include "Foundation/Utilities/dynamic_array.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class GameObject;
class Object;
class Transform;
class TypeTree;

struct CurveTargetKey
{
    const char* path = "";      // relative to the animated root; "" is the root itself
    int32_t classID = -1;
    const char* attribute = "";
    const Object* script = nullptr; // class 114 only: which script's behaviour
    uint32_t hash = 0;          // 0 and 1 mark empty and deleted buckets

    // hash = h(path) ^ 4 ^ h(attribute), h the PJW hash over signed bytes; below 2 it becomes 2.
    void ComputeHash();
};

// A dense hash map of curve targets in the calling thread's temporary memory, living for one
// rebuild of its owner's bindings. Keys are not copied: their strings must outlive the table.
class CurveTargetTable
{
public:
    CurveTargetTable();
    ~CurveTargetTable();
    CurveTargetTable(const CurveTargetTable&) = delete;
    CurveTargetTable& operator=(const CurveTargetTable&) = delete;

    // Empties the table and makes room for 1024 keys.
    void Init();
    // The key's index: the stored one, or the next index in first-insertion order.
    int Insert(const CurveTargetKey& key);
    // The key's index, or -1.
    int Find(const CurveTargetKey& key) const;
    int GetKeyCount() const;

private:
    friend class LegacyCurveBinder;
    friend void RemoveUnboundTargets(CurveTargetTable&, dynamic_array<struct BoundCurveTarget>&);
    struct Map;
    Map* m_Map;
};

// What a bound target is (low 4 bits of the kind word).
enum CurveTargetKind
{
    kUnboundCurve = 0,
    kBindTransformPosition = 1,
    kBindTransformRotation = 2,
    kBindTransformScale = 3,
    kBindFloat = 5,
    kBindFloatToBool = 6,
    kBindBlendShape = 7,          // bits 4-31: the shape index
    kBindGameObjectActive = 8,
    kBindMaterialReference = 9,
    kBindSpriteReference = 10,
    kBindMaterialFloat = 11,      // bits 4-27: property ID
    kBindMaterialColorOrVector = 12, // and bits 28-31: the component
    kBindMaterialScaleOffset = 13,   // components: scale x, scale y, offset x, offset y
    kBindCustom = 14,             // bits 4-31: the custom binding type of the registry
};

struct BoundCurveTarget
{
    int32_t targetInstanceID = 0;
    void* targetAddress = nullptr; // the value, or for the material kinds the material index
    uint32_t kindWord = 0;
    uint32_t stateMask = 0;        // the owner's; binding leaves it alone
    Object* targetObject = nullptr;

    int GetKind() const { return int(kindWord & 0xF); }
};


class LegacyCurveBinder
{
public:
    LegacyCurveBinder();
    ~LegacyCurveBinder();
    LegacyCurveBinder(const LegacyCurveBinder&) = delete;
    LegacyCurveBinder& operator=(const LegacyCurveBinder&) = delete;

    // Binds every key of the table below the root: bound is resized to the key count (state
    // masks kept), topmost receives the driven transforms with no driven ancestor in pre-order,
    // channels the animated transform parts (1 position, 2 rotation, 8 scale).
    void BindAll(CurveTargetTable& table, Transform& root, dynamic_array<BoundCurveTarget>& bound,
                 dynamic_array<Transform*>& topmost, int& channels);
    // One key against the root's hierarchy; false (target cleared) when it does not bind.
    bool BindCurve(const CurveTargetKey& key, BoundCurveTarget& target, Transform& root);
    // Whether the last BindAll over the transform's hierarchy drives the transform.
    bool IsAnimatedTransform(const Transform* transform) const;

private:
    bool BindTarget(int classID, Object& object, const char* attribute, void*& address, uint32_t& kindWord);
    const TypeTree* CachedTypeTree(Object& object);

    std::map<int, TypeTree*> m_TypeTrees;
    dynamic_array<const Transform*> m_AnimatedTransforms; // sorted
};

// The process-wide binder, made and destroyed by the runtime's initialise and cleanup hooks.
LegacyCurveBinder& GetLegacyCurveBinder();
void CreateLegacyCurveBinder();
void DestroyLegacyCurveBinder();

// Drops the unbound records; bound keys get their new indices, unbound ones leave the table.
void RemoveUnboundTargets(CurveTargetTable& table, dynamic_array<BoundCurveTarget>& bound);
// A material curve's attribute text: "[index]." (optional; the index saturates instead of overflowing),
// the property name, then ".x", ".r", ".scale.x" and the like for one component: the material
// index, the property name, the kind (11 float, 12 colour or vector component, 13 scale-and-offset
// component) and the component. False when the attribute names no component the binder knows.
bool ParseMaterialCurveAttribute(const char* attribute, int& materialIndex, std::string& property, int& kind, int& component);
// Writes one sampled float into a target of kind 5 to 13; false when nothing was written.
bool SetBoundFloatValue(const BoundCurveTarget& target, float value);
// Lets a component re-apply a field written behind its back (kinds 5 and 6).
void AwakeAfterDirectWrite(const BoundCurveTarget& target);
