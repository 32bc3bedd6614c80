/*
 * Fills a fixed record of pointers to managed classes and methods, so that native code can reach
 * them by index instead of repeating name lookups. One constant table drives it: the row at
 * position i says how to find the value stored in entries[i]. InitCommonScriptingClasses clears
 * the record, walks the table in ascending order and picks a lookup by the row's kind; class and
 * method rows that must resolve go through the two logging finders.
 * FindUnresolvedBuiltCommonEntries later compares a filled record with the same table and names
 * the gaps. Row order matters within the fill too, because the array entry is derived from one
 * filled earlier.
 */
#include "Mono/CommonScriptingClasses.h"

#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingLog.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>

namespace
{
// Selects the branch of the switch in InitCommonScriptingClasses and, with it, the type of the
// stored pointer. The two method kinds store a method pointer and the other filled kinds a class
// pointer, both as void*, so an entry has to be read back through the matching accessor: entry 74
// with Method(), entry 24 with Class(). The accessors are plain static_casts, so a mix-up is not
// noticed at run time.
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

// Whether the module that builds an entry's class has built it. Entries of classes still to come
// are looked up without a message; the module building a class turns its entry to kBuilt, and a
// built entry that does not resolve is logged (and fails the test of the table).
enum EntryState
{
    // The lookup still takes place in this state, so a class that happens to exist is stored all
    // the same; just the reporting is off.
    kNotBuilt,
    kBuilt,
};

// One row of the table. The fields optional and state both silence the fill but are not
// interchangeable, because the later check for unresolved entries reads state alone. Row 16
// (RaycastHit2D) is optional and built: a null result is not logged during the fill, yet the check
// lists it. Row 12 (Particle) is required but not built: neither reports it.
struct EntrySpec
{
    LookupKind kind;
    bool optional;      // may be missing in any build: looked up without a message
    // Used for the text of FindUnresolvedBuiltCommonEntries; the lookups do not read it, so
    // changing it does not change which class is found.
    const char* module; // the engine area whose script API holds the class
    EntryState state;
    const char* nameSpace;
    const char* className;
    // An empty string in class rows, not null: the check for unresolved entries dereferences it to
    // tell a class row from a method row.
    const char* methodName;
};

// A row's position is its index in CommonScriptingEntry; the trailing numbers are comments that
// the compiler does not check. Inserting or removing a row in the middle shifts the later ones,
// and kCommonString (33) would then hand out another class without an error. A new row belongs at
// the end, with kCommonScriptingEntryCount raised to match: surplus rows do not compile, whereas
// absent ones are zero-initialised, which means kEngine with null names. A class may appear twice,
// as Event does at 50 and 94; both entries then go through the same lookup.
const EntrySpec kEntries[kCommonScriptingEntryCount] = {
    {kEngine, false, "ScriptHost", kBuilt, "OrbelEngine", "MonoBehaviour", ""}, // 0
    {kEngine, false, "ScriptAPI", kBuilt, "OrbelEngine", "Component", ""}, // 1
    {kEngine, false, "ScriptHost", kBuilt, "OrbelEngine", "ScriptableObject", ""}, // 2
    {kEngine, false, "Math", kBuilt, "OrbelEngine", "Vector2", ""}, // 3
    {kEngine, false, "Math", kBuilt, "OrbelEngine", "Vector3", ""}, // 4
    {kEngine, false, "Math", kBuilt, "OrbelEngine", "Vector4", ""}, // 5
    {kEngine, false, "Math", kBuilt, "OrbelEngine", "Rect", ""}, // 6
    {kEngine, false, "GUI", kBuilt, "OrbelEngine", "RectOffset", ""}, // 7
    {kEngine, false, "Math", kBuilt, "OrbelEngine", "Quaternion", ""}, // 8
    {kEngine, false, "Math", kBuilt, "OrbelEngine", "Matrix4x4", ""}, // 9
    {kEngine, false, "Math", kBuilt, "OrbelEngine", "Bounds", ""}, // 10
    {kEngine, false, "Rendering", kBuilt, "OrbelEngine", "Resolution", ""}, // 11
    {kEngine, false, "Particles", kNotBuilt, "OrbelEngine", "Particle", ""}, // 12
    {kEngine, false, "Math", kBuilt, "OrbelEngine", "Color", ""}, // 13
    {kEngine, false, "Math", kBuilt, "OrbelEngine", "Color32", ""}, // 14
    {kEngine, false, "Physics", kBuilt, "OrbelEngine", "RaycastHit", ""}, // 15
    {kEngine, true, "Physics2D", kBuilt, "OrbelEngine", "RaycastHit2D", ""}, // 16
    {kEngine, true, "Animation", kBuilt, "OrbelEngine", "AnimationState", ""}, // 17
    {kEngine, false, "Physics", kBuilt, "OrbelEngine", "Collider", ""}, // 18
    {kEngine, false, "Rendering", kBuilt, "OrbelEngine", "Camera", ""}, // 19
    {kEngine, false, "Rendering", kBuilt, "OrbelEngine", "RenderTexture", ""}, // 20
    {kEngine, false, "ScriptAPI", kBuilt, "OrbelEngine", "LayerMask", ""}, // 21
    {kEngine, false, "Serialization", kBuilt, "OrbelEngine", "SerializeField", ""}, // 22
    {kRuntimeEnum, false, "CoreLibrary", kBuilt, "System", "Enum", ""}, // 23
    {kCore, false, "CoreLibrary", kBuilt, "System.Collections", "IEnumerator", ""}, // 24
    {kCore, false, "CoreLibrary", kBuilt, "System", "Object", ""}, // 25
    {kCore, false, "CoreLibrary", kBuilt, "System", "IntPtr", ""}, // 26
    {kCore, false, "CoreLibrary", kBuilt, "System", "UInt16", ""}, // 27
    {kCore, false, "CoreLibrary", kBuilt, "System", "UInt32", ""}, // 28
    {kCore, false, "CoreLibrary", kBuilt, "System", "Int16", ""}, // 29
    {kCore, false, "CoreLibrary", kBuilt, "System", "MulticastDelegate", ""}, // 30
    {kCore, false, "CoreLibrary", kBuilt, "System", "Byte", ""}, // 31
    {kCore, false, "CoreLibrary", kBuilt, "System", "Int32", ""}, // 32
    {kCore, false, "CoreLibrary", kBuilt, "System", "String", ""}, // 33
    {kCore, false, "CoreLibrary", kBuilt, "System", "Single", ""}, // 34
    {kCore, false, "CoreLibrary", kBuilt, "System", "Double", ""}, // 35
    {kEngine, false, "ScriptHost", kBuilt, "OrbelEngine", "WaitForSeconds", ""}, // 36
    {kEngine, false, "ScriptHost", kBuilt, "OrbelEngine", "WaitForFixedUpdate", ""}, // 37
    {kEngine, false, "ScriptHost", kBuilt, "OrbelEngine", "WaitForEndOfFrame", ""}, // 38
    {kEngine, false, "Text", kBuilt, "OrbelEngine", "CharacterInfo", ""}, // 39
    {kEngineMethod, false, "Text", kBuilt, "OrbelEngine", "Font", "InvokeFontTextureRebuildCallback_Internal"}, // 40
    {kEngine, false, "Loading", kNotBuilt, "OrbelEngine", "AssetBundleCreateRequest", ""}, // 41
    {kEngine, false, "WebRequests", kBuilt, "OrbelEngine", "WWW", ""}, // 42
    {kEngine, true, "Rendering", kBuilt, "OrbelEngine", "Mesh", ""}, // 43
    {kEngine, false, "ScriptHost", kBuilt, "OrbelEngine", "Coroutine", ""}, // 44
    {kEngine, false, "Physics", kBuilt, "OrbelEngine", "Collision", ""}, // 45
    {kEngine, false, "Physics", kBuilt, "OrbelEngine", "ContactPoint", ""}, // 46
    {kEngine, false, "Physics", kBuilt, "OrbelEngine", "ControllerColliderHit", ""}, // 47
    {kEngine, true, "Physics2D", kBuilt, "OrbelEngine", "Collision2D", ""}, // 48
    {kEngine, true, "Physics2D", kBuilt, "OrbelEngine", "ContactPoint2D", ""}, // 49
    {kEngine, false, "GUI", kBuilt, "OrbelEngine", "Event", ""}, // 50
    {kEngine, false, "ScriptAPI", kBuilt, "OrbelEngine", "Object", ""}, // 51
    {kEngineByName, false, "Serialization", kBuilt, "OrbelEngine", "HideInInspector", ""}, // 52
    {kEngineByName, false, "Serialization", kBuilt, "OrbelEngine", "SerializePrivateVariables", ""}, // 53
    {kEngine, false, "Serialization", kBuilt, "OrbelEngine", "ISerializationCallbackReceiver", ""}, // 54
    {kEngineMethod, false, "Serialization", kBuilt, "OrbelEngine", "ISerializationCallbackReceiver", "OnBeforeSerialize"}, // 55
    {kEngineMethod, false, "Serialization", kBuilt, "OrbelEngine", "ISerializationCallbackReceiver", "OnAfterDeserialize"}, // 56
    {kEngine, true, "Networking", kBuilt, "OrbelEngine", "RPC", ""}, // 57
    {kEngine, true, "Networking", kBuilt, "OrbelEngine", "HostData", ""}, // 58
    {kEngine, true, "Networking", kBuilt, "OrbelEngine", "BitStream", ""}, // 59
    {kEngine, true, "Networking", kBuilt, "OrbelEngine", "NetworkPlayer", ""}, // 60
    {kEngine, true, "Networking", kBuilt, "OrbelEngine", "NetworkViewID", ""}, // 61
    {kEngine, true, "Networking", kBuilt, "OrbelEngine", "NetworkMessageInfo", ""}, // 62
    {kEngine, false, "GUI", kBuilt, "OrbelEngine", "GUIStyle", ""}, // 63
    {kEngine, false, "Text", kBuilt, "OrbelEngine", "TextGenerator", ""}, // 64
    {kEngine, false, "Animation", kBuilt, "OrbelEngine", "AnimationCurve", ""}, // 65
    {kEngine, false, "Animation", kBuilt, "OrbelEngine", "Keyframe", ""}, // 66
    {kEngine, false, "Rendering", kNotBuilt, "OrbelEngine", "BoneWeight", ""}, // 67
    {kEngineMethod, false, "ScriptHost", kBuilt, "OrbelEngine", "SetupCoroutine", "InvokeMember"}, // 68
    {kEngineMethod, false, "ScriptHost", kBuilt, "OrbelEngine", "SetupCoroutine", "InvokeStatic"}, // 69
    {kEngineMethod, false, "ScriptHost", kBuilt, "OrbelEngine", "AttributeHelperEngine", "CheckIsEditorScript"}, // 70
    {kEngineMethod, false, "ScriptHost", kBuilt, "OrbelEngine", "StackTraceUtility", "ExtractStackTrace"}, // 71
    {kEngineMethod, false, "ScriptHost", kBuilt, "OrbelEngine", "StackTraceUtility", "ExtractStringFromExceptionInternal"}, // 72
    {kEngineMethod, false, "ScriptHost", kBuilt, "OrbelEngine", "StackTraceUtility", "PostprocessStacktrace"}, // 73
    {kCoreMethod, false, "CoreLibrary", kBuilt, "System.Collections", "IEnumerator", "MoveNext"}, // 74
    {kEngineMethod, false, "ScriptAPI", kBuilt, "OrbelEngine", "Application", "CallLogCallback"}, // 75
    {kCoreMethod, false, "CoreLibrary", kBuilt, "System.Collections", "IEnumerator", "get_Current"}, // 76
    {kCoreMethod, false, "CoreLibrary", kBuilt, "System", "IDisposable", "Dispose"}, // 77
    {kEngineMethod, false, "ScriptHost", kBuilt, "OrbelEngine", "AttributeHelperEngine", "GetRequiredComponents"}, // 78
    {kEngineMethod, false, "ScriptHost", kBuilt, "OrbelEngine", "AttributeHelperEngine", "GetParentTypeDisallowingMultipleInclusion"}, // 79
    {kEngineMethod, false, "GUI", kBuilt, "OrbelEngine", "GUIUtility", "BeginGUI"}, // 80
    {kEngineMethod, false, "GUI", kBuilt, "OrbelEngine", "GUIUtility", "EndGUI"}, // 81
    {kEngineMethod, false, "GUI", kBuilt, "OrbelEngine", "GUI", "CallWindowDelegate"}, // 82
    {kEngine, true, "Terrain", kBuilt, "OrbelEngine", "Terrain", ""}, // 83
    {kEngine, true, "Terrain", kNotBuilt, "OrbelEngine", "DetailPrototype", ""}, // 84
    {kEngine, true, "Terrain", kNotBuilt, "OrbelEngine", "TreePrototype", ""}, // 85
    {kEngine, true, "Terrain", kBuilt, "OrbelEngine", "TreeInstance", ""}, // 86
    {kEngine, true, "Terrain", kNotBuilt, "OrbelEngine", "SplatPrototype", ""}, // 87
    {kEngine, false, "Animation", kBuilt, "OrbelEngine", "AnimationEvent", ""}, // 88
    {kEngine, false, "Loading", kNotBuilt, "OrbelEngine", "AssetBundleRequest", ""}, // 89
    {kEngine, false, "Loading", kNotBuilt, "OrbelEngine", "ResourceRequest", ""}, // 90
    {kEngine, false, "Loading", kBuilt, "OrbelEngine", "AsyncOperation", ""}, // 91
    {kEngine, false, "WebRequests", kNotBuilt, "OrbelEngine", "CacheIndex", ""}, // 92
    {kEngine, true, "WebRequests", kNotBuilt, "OrbelEngine", "CachedFile", ""}, // 93
    {kEngine, false, "GUI", kBuilt, "OrbelEngine", "Event", ""}, // 94
    {kEngine, true, "Rendering", kBuilt, "OrbelEngine", "ImageEffectOpaque", ""}, // 95
    {kEngine, true, "Rendering", kBuilt, "OrbelEngine", "ImageEffectTransformsToLDR", ""}, // 96
    {kEngineMethod, false, "GUI", kBuilt, "OrbelEngine", "Event", "Internal_MakeMasterEventCurrent"}, // 97
    {kEngineMethod, false, "ScriptAPI", kBuilt, "OrbelEngine", "SendMouseEvents", "DoSendMouseEvents"}, // 98
    {kEngineMethod, false, "ScriptHost", kBuilt, "OrbelEngine", "StackTraceUtility", "SetProjectFolder"}, // 99
    {kEmpty, false, "", kNotBuilt, "", "", ""}, // 100
    {kEmpty, false, "", kNotBuilt, "", "", ""}, // 101
    {kEngine, false, "ScriptAPI", kBuilt, "OrbelEngine", "Gradient", ""}, // 102
    {kEngine, false, "ScriptAPI", kBuilt, "OrbelEngine", "GradientColorKey", ""}, // 103
    {kEngine, false, "ScriptAPI", kBuilt, "OrbelEngine", "GradientAlphaKey", ""}, // 104
    {kEngine, true, "Textures", kNotBuilt, "OrbelEngine", "ProceduralPropertyDescription", ""}, // 105
    {kEngine, false, "Animator", kNotBuilt, "OrbelEngine", "AnimatorStateInfo", ""}, // 106
    {kEngine, false, "Animator", kNotBuilt, "OrbelEngine", "AnimatorTransitionInfo", ""}, // 107
    {kEngine, false, "Animator", kNotBuilt, "OrbelEngine", "AnimationInfo", ""}, // 108
    {kSingleArray, false, "CoreLibrary", kBuilt, "System", "Single", ""}, // 109
    {kEngine, false, "Animator", kNotBuilt, "OrbelEngine", "SkeletonBone", ""}, // 110
    {kEngine, false, "Animator", kNotBuilt, "OrbelEngine", "HumanBone", ""}, // 111
    {kEngine, false, "UI", kBuilt, "OrbelEngine", "UIVertex", ""}, // 112
    {kEngine, false, "UI", kBuilt, "OrbelEngine", "UICharInfo", ""}, // 113
    {kEngine, false, "UI", kBuilt, "OrbelEngine", "UILineInfo", ""}, // 114
    {kAnyAssembly, true, "GameCenter", kBuilt, "OrbelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", ""}, // 115
    {kAnyAssembly, true, "GameCenter", kBuilt, "OrbelEngine.SocialPlatforms.GameCenter", "GcScoreData", ""}, // 116
    {kAnyAssembly, true, "GameCenter", kBuilt, "OrbelEngine.SocialPlatforms.GameCenter", "GcAchievementData", ""}, // 117
    {kAnyAssembly, true, "GameCenter", kBuilt, "OrbelEngine.SocialPlatforms.GameCenter", "GcAchievementDescriptionData", ""}, // 118
    {kAnyAssembly, true, "GameCenter", kBuilt, "OrbelEngine.SocialPlatforms.GameCenter", "GcUserProfileData", ""}, // 119
    {kEngine, true, "Video", kNotBuilt, "OrbelEngine", "WebCamDevice", ""}, // 120
    {kEngine, false, "AppShell", kBuilt, "OrbelEngine", "Display", ""}, // 121
    {kEngineMethod, false, "AppShell", kBuilt, "OrbelEngine", "Display", "RecreateDisplayList"}, // 122
    {kEngineMethod, false, "AppShell", kBuilt, "OrbelEngine", "Display", "FireDisplaysUpdated"}, // 123
    {kEngine, false, "AppShell", kBuilt, "OrbelEngine", "ADBannerView", ""}, // 124
    {kEngine, false, "AppShell", kBuilt, "OrbelEngine", "ADInterstitialAd", ""}, // 125
    {kEngineMethod, false, "AppShell", kBuilt, "OrbelEngine", "ADBannerView", "FireBannerWasClicked"}, // 126
    {kEngineMethod, false, "AppShell", kBuilt, "OrbelEngine", "ADBannerView", "FireBannerWasLoaded"}, // 127
    {kEngineMethod, false, "AppShell", kBuilt, "OrbelEngine", "ADInterstitialAd", "FireInterstitialWasLoaded"}, // 128
};

const char kEngineAssembly[] = "OrbelEngine.dll";
const char kCoreAssembly[] = "mscorlib.dll";
}

// Null is still returned after the message, so callers have to cope with it. A failure reads, for
// example, "Unable to find type [mscorlib.dll]System.Int32".
ScriptingClassPtr FindScriptingClassOrLog(ScriptingHost& host, const char* assembly, const char* nameSpace,
                                          const char* className)
{
    ScriptingClassPtr klass = host.types.GetType(assembly, nameSpace, className);
    if (klass == nullptr)
        ScriptingLog(std::string("Unable to find type [") + assembly + "]" + nameSpace + "." + className);
    return klass;
}

// Resolves the class first, then the method on it. An absent class and a class without the method
// end in the same message, for example "Unable to find method MoveNext in
// [mscorlib.dll]System.Collections.IEnumerator", so the text alone does not tell which of the two
// steps failed.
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

// A failed entry does not end the loop; it stays null and users of the record test for that, as
// IsInstanceOf in Coroutine.cpp does. The function may run again on a filled record, since each
// slot is overwritten.
void InitCommonScriptingClasses(CommonScriptingClasses& common, ScriptingHost& host)
{
    // While the loop runs, entries it has not reached yet read as null instead of showing pointers
    // from an earlier fill.
    common.Clear();
    for (int i = 0; i < kCommonScriptingEntryCount; ++i)
    {
        const EntrySpec& spec = kEntries[i];
        // The assembly name matters to the four kinds that look up by assembly. The remaining
        // kinds ignore it, so the engine name that row 109 gets here by default has no effect.
        const bool core = spec.kind == kCore || spec.kind == kCoreMethod;
        const char* assembly = core ? kCoreAssembly : kEngineAssembly;
        // Either condition is enough. Row 13 (Color) is required and built, so silent is false and
        // a failure is logged; row 17 (AnimationState) is silent because it is optional, row 41
        // (AssetBundleCreateRequest) because it is not built.
        const bool silent = spec.optional || spec.state != kBuilt;
        void* value = nullptr;
        switch (spec.kind)
        {
        case kEngine:
        case kCore:
            value = silent ? host.types.GetType(assembly, spec.nameSpace, spec.className)
                           : FindScriptingClassOrLog(host, assembly, spec.nameSpace, spec.className);
            break;
        case kEngineMethod:
        case kCoreMethod:
            if (silent)
                value = host.methods.GetMethodByClassName(assembly, spec.nameSpace, spec.className, spec.methodName);
            else
                value = FindScriptingMethodOrLog(host, assembly, spec.nameSpace, spec.className, spec.methodName);
            break;
        // Searches by class name alone; the row's namespace is not passed. No logging finder is
        // involved, so the silent flag is handed on to the lookup.
        case kEngineByName:
            value = host.assemblies.FindEngineClass(spec.className, silent);
            break;
        // Takes no assembly name, so the class may sit in whichever loaded assembly has it. The
        // silent flag is not consulted here; the rows of this kind, 115 to 119, are marked
        // optional.
        case kAnyAssembly:
            value = host.assemblies.FindClassInLoadedAssemblies(spec.nameSpace, spec.className);
            break;
        // Mono hands out its own System.Enum class, so the names in row 23 serve the report text
        // and not the lookup.
        case kRuntimeEnum:
            value = mono_get_enum_class();
            break;
        case kSingleArray:
            // Rank 1 gives the class of float[]. It is derived from the element class at index 34,
            // which the ascending loop has filled before it reaches index 109; with the array row
            // above the Single row the entry would stay null. The test keeps a null element class
            // from reaching Mono.
            value = common.entries[kCommonSingle] ? mono_array_class_get(common.Class(kCommonSingle), 1) : nullptr;
            break;
        // Rows 100 and 101 stay null and hold their places, so that the numbers after them, such
        // as kCommonGradient at 102, keep their meaning.
        case kEmpty:
            break;
        }
        common.entries[i] = value;
    }
}

// Repeats no lookup, so it must follow the fill: on a record not yet filled it would list each
// built row. Results come in index order, and an empty vector means that the built rows all
// resolved.
std::vector<std::string> FindUnresolvedBuiltCommonEntries(const CommonScriptingClasses& common)
{
    std::vector<std::string> unresolved;
    for (int i = 0; i < kCommonScriptingEntryCount; ++i)
    {
        const EntrySpec& spec = kEntries[i];
        // The empty rows are marked kNotBuilt and are therefore skipped here, although they stay
        // null.
        if (spec.state != kBuilt || common.entries[i] != nullptr)
            continue;
        // An unresolved row 74 gives "74 CoreLibrary: System.Collections.IEnumerator::MoveNext";
        // row 33 gives "33 CoreLibrary: System.String", without a method part.
        std::string name = std::to_string(i) + " " + spec.module + ": " + spec.nameSpace + "." + spec.className;
        if (*spec.methodName)
            name += std::string("::") + spec.methodName;
        unresolved.push_back(name);
    }
    return unresolved;
}
