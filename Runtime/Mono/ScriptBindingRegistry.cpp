/*
 * Keeps the list of binding tables and the names of the internal calls handed to Mono, in one
 * shared state behind one mutex. Families that arrive early wait in the list until
 * RegisterScriptBindings walks it; later ones are registered on arrival. ForgetScriptBindings goes
 * back to waiting but keeps the list, so the cycle can run again. GetDeclaredInternalCalls does
 * not touch that state: it reads an assembly image and builds names in the tables' format.
 */
#include "Mono/ScriptBindingRegistry.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/tokentype.h>
#include <mono/metadata/attrdefs.h>

#include <mutex>
#include <set>

namespace
{
struct RegistryState
{
    std::mutex mutex;
    std::vector<const ScriptBindingFamily*> families;
    std::set<std::string> registered;
    bool runtimeReady = false;
};

RegistryState& State()
{
    // Built on the first call, so a static initialiser in another source can add a family whatever
    // the initialisation order.
    static RegistryState state;
    return state;
}

// The caller holds the mutex, which is not recursive, so this must not lock it again.
void RegisterFamilyLocked(RegistryState& state, const ScriptBindingFamily& family)
{
    for (std::size_t i = 0; i < family.count; ++i)
    {
        mono_add_internal_call(family.entries[i].name, family.entries[i].function);
        state.registered.insert(family.entries[i].name);
    }
}

std::string ClassFullName(MonoClass* klass)
{
    // Only the outermost class supplies the namespace: Inner nested in Outer of namespace N gives
    // "N.Outer/Inner".
    if (MonoClass* outer = mono_class_get_nesting_type(klass))
        return ClassFullName(outer) + "/" + mono_class_get_name(klass);
    const std::string ns = mono_class_get_namespace(klass);
    return ns.empty() ? std::string(mono_class_get_name(klass)) : ns + "." + mono_class_get_name(klass);
}
}

void AddScriptBindingFamily(const ScriptBindingFamily& family)
{
    RegistryState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Only the address is kept, so the family and its entries must outlive the registry's use of
    // them.
    state.families.push_back(&family);
    if (state.runtimeReady)
        RegisterFamilyLocked(state, family);
}

void RegisterScriptBindings()
{
    RegistryState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.runtimeReady)
        return;
    // Set under the same lock as the walk: a family added from another thread is either already in
    // the list or sees the flag, so none is missed.
    state.runtimeReady = true;
    for (const ScriptBindingFamily* family : state.families)
        RegisterFamilyLocked(state, *family);
}

void ForgetScriptBindings()
{
    RegistryState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.runtimeReady = false;
    std::set<std::string>().swap(state.registered);
}

bool IsInternalCallRegistered(const std::string& fullName)
{
    RegistryState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.registered.count(fullName) != 0;
}

std::vector<std::string> GetRegisteredInternalCalls()
{
    RegistryState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return {state.registered.begin(), state.registered.end()};
}

std::vector<std::string> GetInternalCallsInRegistrationOrder()
{
    RegistryState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::vector<std::string> names;
    for (const ScriptBindingFamily* family : state.families)
        for (std::size_t i = 0; i < family->count; ++i)
            names.push_back(family->entries[i].name);
    return names;
}

std::vector<std::string> GetDeclaredInternalCalls(ScriptingImagePtr image)
{
    std::vector<std::string> names;
    if (image == nullptr)
        return names;
    const int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    // Metadata tokens count rows from 1, hence row + 1: with 3 rows the loop visits tokens
    // 0x02000002 and 0x02000003.
    for (int row = 1; row < rows; ++row) // row 0 is the module's <Module> type
    {
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | (row + 1));
        if (klass == nullptr)
            continue;
        void* iter = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iter))
        {
            uint32_t implFlags = 0;
            mono_method_get_flags(method, &implFlags);
            if (implFlags & MONO_METHOD_IMPL_ATTR_INTERNAL_CALL)
                names.push_back(ClassFullName(klass) + "::" + mono_method_get_name(method));
        }
    }
    return names;
}
