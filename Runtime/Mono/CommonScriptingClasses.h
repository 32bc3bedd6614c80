#pragma once
#include <string>
#include <vector>

#include "Mono/ScriptingTypes.h"

// Indexes of the managed classes and methods that native code uses by name (the entries not
// named here are reached by number).
enum CommonScriptingEntry
{
    kCommonMonoBehaviour = 0,
    kCommonComponent = 1,
    kCommonScriptableObject = 2,
    kCommonVector2 = 3,
    kCommonVector3 = 4,
    kCommonVector4 = 5,
    kCommonRect = 6,
    kCommonRectOffset = 7,
    kCommonQuaternion = 8,
    kCommonMatrix4x4 = 9,
    kCommonBounds = 10,
    kCommonResolution = 11,
    kCommonColor = 13,
    kCommonColor32 = 14,
    kCommonRaycastHit = 15,
    kCommonRaycastHit2D = 16,
    kCommonAnimationState = 17,
    kCommonCollider = 18,
    kCommonRenderTexture = 20,
    kCommonLayerMask = 21,
    kCommonSerializeField = 22,
    kCommonEnum = 23,
    kCommonIEnumerator = 24,
    kCommonSystemObject = 25,
    kCommonIntPtr = 26,
    kCommonMulticastDelegate = 30,
    kCommonByte = 31,
    kCommonInt32 = 32,
    kCommonString = 33,
    kCommonSingle = 34,
    kCommonWaitForSeconds = 36,
    kCommonWaitForFixedUpdate = 37,
    kCommonWaitForEndOfFrame = 38,
    kCommonCharacterInfo = 39,
    kCommonFontInvokeTextureRebuildCallback = 40,
    kCommonWWW = 42,
    kCommonCoroutine = 44,
    kCommonCollision = 45,
    kCommonContactPoint = 46,
    kCommonControllerColliderHit = 47,
    kCommonCollision2D = 48,
    kCommonContactPoint2D = 49,
    kCommonEngineObject = 51,
    kCommonSerializePrivateVariables = 53,
    kCommonISerializationCallbackReceiver = 54,
    kCommonOnBeforeSerialize = 55,
    kCommonOnAfterDeserialize = 56,
    kCommonRPC = 57,
    kCommonBitStream = 59,
    kCommonNetworkMessageInfo = 62,
    kCommonGUIStyle = 63,
    kCommonAnimationCurve = 65,
    kCommonSetupCoroutineInvokeMember = 68,
    kCommonSetupCoroutineInvokeStatic = 69,
    kCommonExtractStackTrace = 71,
    kCommonExtractStringFromExceptionInternal = 72,
    kCommonPostprocessStacktrace = 73,
    kCommonIEnumeratorMoveNext = 74,
    kCommonApplicationCallLogCallback = 75,
    kCommonIEnumeratorGetCurrent = 76,
    kCommonGetRequiredComponents = 78,
    kCommonGetParentTypeDisallowingMultipleInclusion = 79,
    kCommonBeginGUI = 80,
    kCommonEndGUI = 81,
    kCommonCallWindowDelegate = 82,
    kCommonAsyncOperation = 91,
    kCommonImageEffectOpaque = 95,
    kCommonImageEffectTransformsToLDR = 96,
    kCommonMakeMasterEventCurrent = 97,
    kCommonDoSendMouseEvents = 98,
    kCommonSetProjectFolder = 99,
    kCommonGradient = 102,
    kCommonGradientColorKey = 103,
    kCommonGradientAlphaKey = 104,
    kCommonSingleArray = 109,
    kCommonGameCenterPlatform = 115,
    kCommonGcScoreData = 116,
    kCommonGcAchievementData = 117,
    kCommonGcAchievementDescriptionData = 118,
    kCommonGcUserProfileData = 119,
    kCommonDisplayRecreateDisplayList = 122,
    kCommonScriptingEntryCount = 129,
};

// The fixed record of managed classes and methods; every entry null until filled.
struct CommonScriptingClasses
{
    void* entries[kCommonScriptingEntryCount] = {};

    ScriptingClassPtr Class(CommonScriptingEntry index) const { return static_cast<ScriptingClassPtr>(entries[index]); }
    ScriptingMethodPtr Method(CommonScriptingEntry index) const { return static_cast<ScriptingMethodPtr>(entries[index]); }
    void Clear()
    {
        for (void*& entry : entries)
            entry = nullptr;
    }
};

struct ScriptingHost;
// Fills every entry from the loaded assemblies. Each entry names the engine area whose script
// API holds its class; a missing entry is logged only when that area has built the class and
// the entry is not optional.
void InitCommonScriptingClasses(CommonScriptingClasses& common, ScriptingHost& host);
// The entries marked built that did not resolve ("index area: Namespace.Class[::Method]").
std::vector<std::string> FindUnresolvedBuiltCommonEntries(const CommonScriptingClasses& common);
ScriptingClassPtr FindScriptingClassOrLog(ScriptingHost& host, const char* assembly, const char* nameSpace,
                                          const char* className);
ScriptingMethodPtr FindScriptingMethodOrLog(ScriptingHost& host, const char* assembly, const char* nameSpace,
                                            const char* className, const char* methodName);
