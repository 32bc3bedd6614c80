#include "DemoData/ContentScripts.h"

#include "Mono/MonoBehaviour.h"
#include "Mono/MonoScript.h"
#include "Mono/ScriptFieldTransfer.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/SerializationCommands.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObject.h"
#include "SerializedWriter/StoredValues.h"
#include "Transfer/BinaryWriteTransfer.h"
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/TypeTree/TypeTree.h"

namespace content_scripts
{
bool ScriptError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

// The command of the field of that name among the commands of one class (a nested class's or an
// element class's follow their field's command); null when it has none.
const SerializationCommand* FieldCommand(const SerializationCommand* first, const SerializationCommand* last, const std::string& name)
{
    for (const SerializationCommand* command = first; command < last; command += 1 + command->m_ChildCount)
        if (command->m_Name != nullptr && name == command->m_Name)
            return command;
    return nullptr;
}

// The class of the elements of the script's array or list field at `path` ("a.b[1].c", indices
// aside) when they are instances of a serializable class; null for any other field (plain
// elements, whose zero start is their default, or a field of the behaviour's own part). Found by
// name along the class's compiled type-tree commands, where a nested class's or an element
// class's fields follow their field's command.
ScriptingClassPtr ElementClassAt(const SerializationCommandList& commands, const std::string& path)
{
    const SerializationCommand* first = commands.begin();
    const SerializationCommand* last = commands.end();
    const SerializationCommand* found = nullptr;
    for (size_t at = 0; at <= path.size();)
    {
        const size_t dot = std::min(path.find('.', at), path.size());
        const std::string name = path.substr(at, std::min(path.find('[', at), dot) - at);
        found = FieldCommand(first, last, name);
        if (!found)
            return nullptr;
        first = found + 1;
        last = first + found->m_ChildCount;
        at = dot + 1;
    }
    return found->m_Kind == kFieldNestedClass && found->m_ElementTypeName != nullptr ? found->m_Class : nullptr;
}

// An element's values as a new instance of its class holds them once its constructor ran (as the
// player makes each element it reads), laid out by the element's node.
bool ElementClassStart(ScriptingClassPtr klass, StoredValue& element, std::string* why)
{
    ScriptingObjectPtr instance = NewConstructedScriptObject(klass);
    if (instance == nullptr)
        return *why = std::string("an instance of ") + ScriptingClassGetName(klass) + " cannot be made", false;
    std::vector<uint8_t> bytes;
    MemoryCacheWriter cache(bytes);
    BinaryWriteTransfer transfer(0, 9);
    transfer.GetWriter().InitWrite(cache);
    TransferScriptInstance(transfer, instance, klass, nullptr);
    transfer.GetWriter().CompleteWriting();
    size_t offset = 0;
    if (!ReadStoredValue(*element.node, bytes, offset, element, why))
        return false;
    if (offset != bytes.size())
        return *why = std::string("the stored values of a new ") + ScriptingClassGetName(klass) + " do not follow its element's layout", false;
    return true;
}
} // namespace content_scripts

using namespace content_scripts;

bool MakeContentScriptInstance(MonoBehaviour& behaviour, MonoScript& script, const ContentComponent& component, std::string* error)
{
    const std::string owner = "script " + component.script;
    // The folder holds one script per class, in the assembly its first use names: a component
    // naming another would be written as that one's.
    if (!component.assembly.empty() && component.assembly != script.GetAssemblyName().c_str())
        return ScriptError(error, component.assemblyMark.Text() + ": " + owner + " is of assembly '" + component.assembly + "', but the folder's " +
                                      owner + " is of '" + script.GetAssemblyName().c_str() + "'");
    // The script's class as the player finds it: by name, namespace and assembly.
    script.Rebuild();
    if (script.GetClass() == nullptr)
        return ScriptError(error, component.mark.Text() + ": " + owner + ": no such class in the compiled script assemblies");
    behaviour.SetScriptReference(script.GetInstanceID());
    behaviour.RebuildScriptInstance(script.GetClass(), nullptr);
    behaviour.SetEnabled(component.enabled);
    if (behaviour.GetInstance() == nullptr)
        return ScriptError(error, component.mark.Text() + ": " + owner + ": its instance cannot be made");
    return true;
}

bool SetContentScriptFields(MonoBehaviour& behaviour, MonoScript& script, const ContentComponent& component,
                            const ContentReferenceResolver& resolve, std::string* error)
{
    // An instance made before stays: other behaviours' fields may already hold it.
    if (behaviour.GetInstance() == nullptr && !MakeContentScriptInstance(behaviour, script, component, error))
        return false;
    const std::string owner = "script " + component.script;
    std::string why;
    TypeTree tree;
    StoredValue values;
    if (!ReadObjectValues(behaviour, tree, values, &why))
        return ScriptError(error, component.mark.Text() + ": " + owner + ": " + why);
    SerializationCommandList commands;
    BuildScriptCommands(commands, script.GetClass(), 0, GetScriptVisitorCallbacks(kTypeTreeCommandKey));
    const ContentElementStart start = [&commands](const std::string& path, StoredValue& element, std::string* reason) {
        ScriptingClassPtr elementClass = ElementClassAt(commands, path);
        return elementClass == nullptr || ElementClassStart(elementClass, element, reason);
    };
    if (!ApplyContentFields(component.fields, values, owner, resolve, error, start))
        return false;
    if (!StoreObjectValues(behaviour, values, &why))
        return ScriptError(error, component.mark.Text() + ": " + owner + ": " + why);
    return true;
}

MonoBehaviour* AddContentScript(GameObject& gameObject, MonoScript& script, const ContentComponent& component,
                                const ContentReferenceResolver& resolve, std::string* error)
{
    auto* behaviour = static_cast<MonoBehaviour*>(Object::CreateObjectOfClass(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    behaviour->Reset();
    // Into the object's list only: the builder's objects never wake, so no script code runs.
    gameObject.AddComponentInternal(behaviour);
    if (SetContentScriptFields(*behaviour, script, component, resolve, error))
        return behaviour;
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentCount() - 1);
    DeleteObjectNow(behaviour);
    return nullptr;
}

bool MakeScriptInstanceFromBytes(MonoBehaviour& behaviour, const std::vector<uint8_t>& fields, std::string* why)
{
    MonoScript* script = behaviour.GetScript();
    if (script == nullptr)
        return *why = "the behaviour has no script", false;
    // The behaviour's own part as it stands, then the script's fields after it.
    TypeTree ownTree;
    StoredValue own;
    if (!ReadObjectValues(behaviour, ownTree, own, why))
        return false;
    std::vector<uint8_t> bytes;
    WriteStoredValue(own, bytes);
    bytes.insert(bytes.end(), fields.begin(), fields.end());
    script->Rebuild();
    if (script->GetClass() != nullptr)
        behaviour.RebuildScriptInstance(script->GetClass(), nullptr);
    if (behaviour.GetInstance() == nullptr)
        return *why = std::string("script ") + script->GetName() + ": no instance of its class can be made", false;
    TypeTree tree;
    StoredValue values;
    size_t offset = 0;
    if (!ReadObjectValues(behaviour, tree, values, why) || !ReadStoredValue(tree, bytes, offset, values, why))
        return false;
    if (offset != bytes.size())
        return *why = std::string("script ") + script->GetName() + ": its stored fields do not follow its class's layout", false;
    return StoreObjectValues(behaviour, values, why);
}

bool ScriptFieldCanHold(const std::string& type, const MonoBehaviour& behaviour)
{
    if (type.rfind("PPtr<$", 0) != 0 || type.back() != '>')
        return true;
    const std::string name = type.substr(6, type.size() - 7);
    const MonoScript* script = behaviour.GetScript();
    for (ScriptingClassPtr klass = script ? script->GetClass() : nullptr; klass != nullptr; klass = ScriptingClassGetParent(klass))
        if (name == ScriptingClassGetName(klass))
            return true;
    return false;
}

bool SetContentScriptHeldString(MonoBehaviour& behaviour, const std::string& holder, const char* field, const std::string& text)
{
    ScriptingObjectPtr instance = behaviour.GetInstance();
    if (instance == nullptr)
        return false;
    // Both fields by their declared types, from the class's compiled commands: the holder a stored
    // field of a class type (its value a reference), the held field a stored string.
    SerializationCommandList commands;
    BuildScriptCommands(commands, ScriptingObjectGetClass(instance), 0, GetScriptVisitorCallbacks(kTypeTreeCommandKey));
    const SerializationCommand* held = FieldCommand(commands.begin(), commands.end(), holder);
    if (held == nullptr || held->m_Kind != kFieldNestedClass || held->m_ElementTypeName != nullptr || held->m_TypeCode != kTypeCodeClass)
        return false;
    const SerializationCommand* string = FieldCommand(held + 1, held + 1 + held->m_ChildCount, field);
    if (string == nullptr || string->m_Kind != kFieldString)
        return false;
    // The new string first: the collector may move objects while it allocates, so the addresses
    // below are taken after it.
    auto* value = reinterpret_cast<ScriptingObjectPtr>(ScriptingStringNewFromStdString(text));
    ScriptingObjectPtr heldObject = ReadScriptReference(ScriptFieldAddress({true, instance, nullptr}, held->m_Offset));
    if (heldObject == nullptr)
        return false;
    StoreScriptReference(ScriptFieldAddress({true, heldObject, nullptr}, string->m_Offset), value);
    return true;
}
