#include "Mono/CommonScriptingClasses.h"

#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingLog.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>

namespace
{
enum LookupKind
{
    kEngine,        // namespace OrbelEngine of "OrbelEngine.dll"
    kEngineMethod,  // a method of such a class
    kCore,          // a class of the core library
    kCoreMethod,    // a method of such a class
    kEngineByName,  // through the engine-class lookup
    kAnyAssembly,   // any loaded assembly, no message
    kRuntimeEnum,   // the runtime's System.Enum
    kSingleArray,   // float[] made by the runtime
    kEmpty,         // never filled
};

struct EntrySpec
{
    LookupKind kind;
    bool optional;
    const char* nameSpace;
    const char* className;
    const char* methodName;
};

const EntrySpec kEntries[kCommonScriptingEntryCount] = {
    {kEngine, false, "OrbelEngine", "MonoBehaviour", ""}, // 0
    {kEngine, false, "OrbelEngine", "Component", ""}, // 1
    {kEngine, false, "OrbelEngine", "ScriptableObject", ""}, // 2
    {kEngine, false, "OrbelEngine", "Vector2", ""}, // 3
    {kEngine, false, "OrbelEngine", "Vector3", ""}, // 4
    {kEngine, false, "OrbelEngine", "Vector4", ""}, // 5
    {kEngine, false, "OrbelEngine", "Rect", ""}, // 6
    {kEngine, false, "OrbelEngine", "RectOffset", ""}, // 7
    {kEngine, false, "OrbelEngine", "Quaternion", ""}, // 8
    {kEngine, false, "OrbelEngine", "Matrix4x4", ""}, // 9
    {kEngine, false, "OrbelEngine", "Bounds", ""}, // 10
    {kEngine, false, "OrbelEngine", "Resolution", ""}, // 11
    {kEngine, false, "OrbelEngine", "Particle", ""}, // 12
    {kEngine, false, "OrbelEngine", "Color", ""}, // 13
    {kEngine, false, "OrbelEngine", "Color32", ""}, // 14
    {kEngine, true, "OrbelEngine", "RaycastHit", ""}, // 15
    {kEngine, true, "OrbelEngine", "RaycastHit2D", ""}, // 16
    {kEngine, true, "OrbelEngine", "AnimationState", ""}, // 17
    {kEngine, true, "OrbelEngine", "Collider", ""}, // 18
    {kEngine, false, "OrbelEngine", "Camera", ""}, // 19
    {kEngine, false, "OrbelEngine", "RenderTexture", ""}, // 20
    {kEngine, false, "OrbelEngine", "LayerMask", ""}, // 21
    {kEngine, false, "OrbelEngine", "SerializeField", ""}, // 22
    {kRuntimeEnum, false, "System", "Enum", ""}, // 23
    {kCore, false, "System.Collections", "IEnumerator", ""}, // 24
    {kCore, false, "System", "Object", ""}, // 25
    {kCore, false, "System", "IntPtr", ""}, // 26
    {kCore, false, "System", "UInt16", ""}, // 27
    {kCore, false, "System", "UInt32", ""}, // 28
    {kCore, false, "System", "Int16", ""}, // 29
    {kCore, false, "System", "MulticastDelegate", ""}, // 30
    {kCore, false, "System", "Byte", ""}, // 31
    {kCore, false, "System", "Int32", ""}, // 32
    {kCore, false, "System", "String", ""}, // 33
    {kCore, false, "System", "Single", ""}, // 34
    {kCore, false, "System", "Double", ""}, // 35
    {kEngine, false, "OrbelEngine", "WaitForSeconds", ""}, // 36
    {kEngine, false, "OrbelEngine", "WaitForFixedUpdate", ""}, // 37
    {kEngine, false, "OrbelEngine", "WaitForEndOfFrame", ""}, // 38
    {kEngine, false, "OrbelEngine", "CharacterInfo", ""}, // 39
    {kEngineMethod, false, "OrbelEngine", "Font", "InvokeFontTextureRebuildCallback_Internal"}, // 40
    {kEngine, false, "OrbelEngine", "AssetBundleCreateRequest", ""}, // 41
    {kEngine, true, "OrbelEngine", "WWW", ""}, // 42
    {kEngine, true, "OrbelEngine", "Mesh", ""}, // 43
    {kEngine, false, "OrbelEngine", "Coroutine", ""}, // 44
    {kEngine, true, "OrbelEngine", "Collision", ""}, // 45
    {kEngine, true, "OrbelEngine", "ContactPoint", ""}, // 46
    {kEngine, true, "OrbelEngine", "ControllerColliderHit", ""}, // 47
    {kEngine, true, "OrbelEngine", "Collision2D", ""}, // 48
    {kEngine, true, "OrbelEngine", "ContactPoint2D", ""}, // 49
    {kEngine, false, "OrbelEngine", "Event", ""}, // 50
    {kEngine, false, "OrbelEngine", "Object", ""}, // 51
    {kEngineByName, false, "OrbelEngine", "HideInInspector", ""}, // 52
    {kEngineByName, false, "OrbelEngine", "SerializePrivateVariables", ""}, // 53
    {kEngine, false, "OrbelEngine", "ISerializationCallbackReceiver", ""}, // 54
    {kEngineMethod, false, "OrbelEngine", "ISerializationCallbackReceiver", "OnBeforeSerialize"}, // 55
    {kEngineMethod, false, "OrbelEngine", "ISerializationCallbackReceiver", "OnAfterDeserialize"}, // 56
    {kEngine, true, "OrbelEngine", "RPC", ""}, // 57
    {kEngine, true, "OrbelEngine", "HostData", ""}, // 58
    {kEngine, true, "OrbelEngine", "BitStream", ""}, // 59
    {kEngine, true, "OrbelEngine", "NetworkPlayer", ""}, // 60
    {kEngine, true, "OrbelEngine", "NetworkViewID", ""}, // 61
    {kEngine, true, "OrbelEngine", "NetworkMessageInfo", ""}, // 62
    {kEngine, false, "OrbelEngine", "GUIStyle", ""}, // 63
    {kEngine, false, "OrbelEngine", "TextGenerator", ""}, // 64
    {kEngine, false, "OrbelEngine", "AnimationCurve", ""}, // 65
    {kEngine, false, "OrbelEngine", "Keyframe", ""}, // 66
    {kEngine, false, "OrbelEngine", "BoneWeight", ""}, // 67
    {kEngineMethod, false, "OrbelEngine", "SetupCoroutine", "InvokeMember"}, // 68
    {kEngineMethod, false, "OrbelEngine", "SetupCoroutine", "InvokeStatic"}, // 69
    {kEngineMethod, false, "OrbelEngine", "AttributeHelperEngine", "CheckIsEditorScript"}, // 70
    {kEngineMethod, false, "OrbelEngine", "StackTraceUtility", "ExtractStackTrace"}, // 71
    {kEngineMethod, false, "OrbelEngine", "StackTraceUtility", "ExtractStringFromExceptionInternal"}, // 72
    {kEngineMethod, false, "OrbelEngine", "StackTraceUtility", "PostprocessStacktrace"}, // 73
    {kCoreMethod, false, "System.Collections", "IEnumerator", "MoveNext"}, // 74
    {kEngineMethod, false, "OrbelEngine", "Application", "CallLogCallback"}, // 75
    {kCoreMethod, false, "System.Collections", "IEnumerator", "get_Current"}, // 76
    {kCoreMethod, false, "System", "IDisposable", "Dispose"}, // 77
    {kEngineMethod, false, "OrbelEngine", "AttributeHelperEngine", "GetRequiredComponents"}, // 78
    {kEngineMethod, false, "OrbelEngine", "AttributeHelperEngine", "GetParentTypeDisallowingMultipleInclusion"}, // 79
    {kEngineMethod, false, "OrbelEngine", "GUIUtility", "BeginGUI"}, // 80
    {kEngineMethod, false, "OrbelEngine", "GUIUtility", "EndGUI"}, // 81
    {kEngineMethod, false, "OrbelEngine", "GUI", "CallWindowDelegate"}, // 82
    {kEngine, true, "OrbelEngine", "Terrain", ""}, // 83
    {kEngine, true, "OrbelEngine", "DetailPrototype", ""}, // 84
    {kEngine, true, "OrbelEngine", "TreePrototype", ""}, // 85
    {kEngine, true, "OrbelEngine", "TreeInstance", ""}, // 86
    {kEngine, true, "OrbelEngine", "SplatPrototype", ""}, // 87
    {kEngine, false, "OrbelEngine", "AnimationEvent", ""}, // 88
    {kEngine, false, "OrbelEngine", "AssetBundleRequest", ""}, // 89
    {kEngine, false, "OrbelEngine", "ResourceRequest", ""}, // 90
    {kEngine, false, "OrbelEngine", "AsyncOperation", ""}, // 91
    {kEngine, false, "OrbelEngine", "CacheIndex", ""}, // 92
    {kEngine, true, "OrbelEngine", "CachedFile", ""}, // 93
    {kEngine, false, "OrbelEngine", "Event", ""}, // 94
    {kEngine, true, "OrbelEngine", "ImageEffectOpaque", ""}, // 95
    {kEngine, true, "OrbelEngine", "ImageEffectTransformsToLDR", ""}, // 96
    {kEngineMethod, false, "OrbelEngine", "Event", "Internal_MakeMasterEventCurrent"}, // 97
    {kEngineMethod, false, "OrbelEngine", "SendMouseEvents", "DoSendMouseEvents"}, // 98
    {kEngineMethod, false, "OrbelEngine", "StackTraceUtility", "SetProjectFolder"}, // 99
    {kEmpty, false, "", "", ""}, // 100
    {kEmpty, false, "", "", ""}, // 101
    {kEngine, false, "OrbelEngine", "Gradient", ""}, // 102
    {kEngine, false, "OrbelEngine", "GradientColorKey", ""}, // 103
    {kEngine, false, "OrbelEngine", "GradientAlphaKey", ""}, // 104
    {kEngine, true, "OrbelEngine", "ProceduralPropertyDescription", ""}, // 105
    {kEngine, false, "OrbelEngine", "AnimatorStateInfo", ""}, // 106
    {kEngine, false, "OrbelEngine", "AnimatorTransitionInfo", ""}, // 107
    {kEngine, false, "OrbelEngine", "AnimationInfo", ""}, // 108
    {kSingleArray, false, "System", "Single", ""}, // 109
    {kEngine, false, "OrbelEngine", "SkeletonBone", ""}, // 110
    {kEngine, false, "OrbelEngine", "HumanBone", ""}, // 111
    {kEngine, false, "OrbelEngine", "UIVertex", ""}, // 112
    {kEngine, false, "OrbelEngine", "UICharInfo", ""}, // 113
    {kEngine, false, "OrbelEngine", "UILineInfo", ""}, // 114
    {kAnyAssembly, true, "OrbelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", ""}, // 115
    {kAnyAssembly, true, "OrbelEngine.SocialPlatforms.GameCenter", "GcScoreData", ""}, // 116
    {kAnyAssembly, true, "OrbelEngine.SocialPlatforms.GameCenter", "GcAchievementData", ""}, // 117
    {kAnyAssembly, true, "OrbelEngine.SocialPlatforms.GameCenter", "GcAchievementDescriptionData", ""}, // 118
    {kAnyAssembly, true, "OrbelEngine.SocialPlatforms.GameCenter", "GcUserProfileData", ""}, // 119
    {kEngine, true, "OrbelEngine", "WebCamDevice", ""}, // 120
    {kEngine, false, "OrbelEngine", "Display", ""}, // 121
    {kEngineMethod, false, "OrbelEngine", "Display", "RecreateDisplayList"}, // 122
    {kEngineMethod, false, "OrbelEngine", "Display", "FireDisplaysUpdated"}, // 123
    {kEngine, true, "OrbelEngine", "ADBannerView", ""}, // 124
    {kEngine, true, "OrbelEngine", "ADInterstitialAd", ""}, // 125
    {kEngineMethod, true, "OrbelEngine", "ADBannerView", "FireBannerWasClicked"}, // 126
    {kEngineMethod, true, "OrbelEngine", "ADBannerView", "FireBannerWasLoaded"}, // 127
    {kEngineMethod, true, "OrbelEngine", "ADInterstitialAd", "FireInterstitialWasLoaded"}, // 128
};

const char kEngineAssembly[] = "OrbelEngine.dll";
const char kCoreAssembly[] = "mscorlib.dll";
}

ScriptingClassPtr FindScriptingClassOrLog(ScriptingHost& host, const char* assembly, const char* nameSpace,
                                          const char* className)
{
    ScriptingClassPtr klass = host.types.GetType(assembly, nameSpace, className);
    if (klass == nullptr)
        ScriptingLog(std::string("Unable to find type [") + assembly + "]" + nameSpace + "." + className);
    return klass;
}

ScriptingMethodPtr FindScriptingMethodOrLog(ScriptingHost& host, const char* assembly, const char* nameSpace,
                                            const char* className, const char* methodName)
{
    ScriptingClassPtr klass = host.types.GetType(assembly, nameSpace, className);
    ScriptingMethodPtr method = klass ? host.methods.GetMethod(klass, methodName) : nullptr;
    if (method == nullptr)
        ScriptingLog(std::string("Unable to find method ") + methodName + " in [" + assembly + "]" + nameSpace + "." +
                     className);
    return method;
}

void InitCommonScriptingClasses(CommonScriptingClasses& common, ScriptingHost& host)
{
    common.Clear();
    for (int i = 0; i < kCommonScriptingEntryCount; ++i)
    {
        const EntrySpec& spec = kEntries[i];
        const bool core = spec.kind == kCore || spec.kind == kCoreMethod;
        const char* assembly = core ? kCoreAssembly : kEngineAssembly;
        void* value = nullptr;
        switch (spec.kind)
        {
        case kEngine:
        case kCore:
            value = spec.optional ? host.types.GetType(assembly, spec.nameSpace, spec.className)
                                  : FindScriptingClassOrLog(host, assembly, spec.nameSpace, spec.className);
            break;
        case kEngineMethod:
        case kCoreMethod:
            if (spec.optional)
                value = host.methods.GetMethodByClassName(assembly, spec.nameSpace, spec.className, spec.methodName);
            else
                value = FindScriptingMethodOrLog(host, assembly, spec.nameSpace, spec.className, spec.methodName);
            break;
        case kEngineByName:
            value = host.assemblies.FindEngineClass(spec.className, false);
            break;
        case kAnyAssembly:
            value = host.assemblies.FindClassInLoadedAssemblies(spec.nameSpace, spec.className);
            break;
        case kRuntimeEnum:
            value = mono_get_enum_class();
            break;
        case kSingleArray:
            value = common.entries[kCommonSingle] ? mono_array_class_get(common.Class(kCommonSingle), 1) : nullptr;
            break;
        case kEmpty:
            break;
        }
        common.entries[i] = value;
    }
}
