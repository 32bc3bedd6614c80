/*
 * Holds two process-wide tables of renamed types and fields, filled by the register functions and
 * read by the lookups, all through one shared instance. Type names are looked up from old to new,
 * field names from new to old. The built-in renames enter the type table only when
 * RegisterBuiltinTypeNameConversions is called, and clearing removes them with the rest.
 */
#include "Serialization/SerializedFile/SerializedFile.h"

#include <map>
#include <utility>

namespace
{
struct NameConversions
{
    // One old name can have several successors; equal keys keep insertion order, so Vector3f
    // yields Vector2f and then Vector4f.
    std::multimap<std::string, std::string> typeNames;
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> fieldNames;
};

NameConversions& Conversions()
{
    // Built at the first call, so it exists even when another file's static initializer registers
    // a name.
    static NameConversions conversions;
    return conversions;
}
} // namespace

void RegisterTypeNameConversion(const char* oldTypeName, const char* newTypeName)
{
    Conversions().typeNames.emplace(oldTypeName, newTypeName);
}

void RegisterFieldNameConversion(const char* className, const char* oldFieldName, const char* newFieldName)
{
    std::vector<std::string>& old = Conversions().fieldNames[{className, newFieldName}];
    // A repeated old name is dropped, so each is listed once.
    for (const std::string& name : old)
        if (name == oldFieldName)
            return;
    old.push_back(oldFieldName);
}

void ClearNameConversions()
{
    Conversions().typeNames.clear();
    Conversions().fieldNames.clear();
}

// Follows one step only: vector_map gives map, although map itself converts to vector. An unknown
// name gives an empty list.
std::vector<std::string> GetTypeNameConversions(const std::string& oldTypeName)
{
    std::vector<std::string> result;
    auto range = Conversions().typeNames.equal_range(oldTypeName);
    for (auto it = range.first; it != range.second; ++it)
        result.push_back(it->second);
    return result;
}

// The pointer leads into the table and must not be used after ClearNameConversions.
const std::vector<std::string>* GetFieldNameConversions(const std::string& className, const std::string& newFieldName)
{
    auto found = Conversions().fieldNames.find({className, newFieldName});
    return found == Conversions().fieldNames.end() ? nullptr : &found->second;
}

void RegisterBuiltinTypeNameConversions()
{
    static const char* const kTable[][2] = {
        {"PPtr<TransformComponent>", "PPtr<Transform>"},
        {"PPtr<FileTexture>", "PPtr<Texture2D>"},
        {"PPtr<FileTexture>", "PPtr<Texture>"},
        {"PPtr<Animation>", "PPtr<AnimationClip>"},
        {"PPtr<GOComponent>", "PPtr<Component>"},
        {"PPtr<Script>", "PPtr<TextAsset>"},
        {"UniqueIdentifier", "GUID"},
        {"Vector3f", "Vector2f"},
        {"Vector3f", "Vector4f"},
        {"vector_set", "set"},
        {"vector_map", "map"},
        {"map", "vector"},
        {"set", "vector"},
        {"list", "vector"},
        {"deque", "vector"},
        {"dynamic_array", "vector"},
        {"TypelessData", "dynamic_array"},
        {"tricky_vector", "vector"},
        {"PPtr<DataTemplate>", "PPtr<Prefab>"},
        {"PPtr<EditorExtension>", "PPtr<Object>"},
        {"GUIStyle", "vector"},
        {"Generic Mono", "GUIStyle"},
        {"Generic Mono", "RectOffset"},
        {"Generic Mono", "GUIStyleState"},
        {"PPtr<$Texture2D>", "PPtr<Texture2D>"},
        {"PPtr<$Font>", "PPtr<Font>"},
        {"PPtr<AvatarBodyMask>", "PPtr<AvatarMask>"},
        {"PPtr<AnimationSet>", "PPtr<AnimatorOverrideController>"},
        {"AvatarSkeletonMaskElement", "TransformMaskElement"},
        {"HumanLayerConstant", "LayerConstant"},
        {"PPtr<AnimatorController>", "PPtr<RuntimeAnimatorController>"},
    };
    for (const auto& entry : kTable)
        RegisterTypeNameConversion(entry[0], entry[1]);
}
