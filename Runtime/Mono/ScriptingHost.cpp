#include "Mono/ScriptingHost.h"

#include "Mono/ScriptingAPI.h"
#include "ObjectModel/ClassRegistry.h"

#include <algorithm>

void RebuildClassIDToScriptingClass(ScriptingHost& host)
{
    std::vector<int> ids;
    for (int id = 0; id < kClassCount; ++id)
        if (Object::FindClassRecord(id))
            ids.push_back(id);
    host.classIDToClass.assign(ids.empty() ? 1 : ids.back() + 1, nullptr);
    host.classToID.clear();
    ScriptingClassPtr engineObject = host.types.GetType("OrbelEngine.dll", "OrbelEngine", "Object");
    if (engineObject == nullptr)
        return;
    for (int id : ids)
    {
        for (int current = id;; current = Object::GetSuperClassID(current))
        {
            ScriptingClassPtr klass = host.types.GetType("OrbelEngine.dll", "OrbelEngine", Object::ClassNameOfID(current));
            if (klass && ScriptingClassIsSubclassOf(klass, engineObject) &&
                std::string(ScriptingClassGetNamespace(klass)) == "OrbelEngine")
            {
                host.classIDToClass[id] = klass;
                if (current == id)
                    host.classToID.emplace_back(klass, id);
                break;
            }
            if (current == 0)
                break;
        }
    }
    std::sort(host.classToID.begin(), host.classToID.end());
}

ScriptingClassPtr ClassIDToScriptingClass(int classID)
{
    const auto& table = GetScriptingHost().classIDToClass;
    return classID >= 0 && classID < static_cast<int>(table.size()) ? table[classID] : nullptr;
}

int ScriptingClassToClassIDExact(ScriptingClassPtr klass)
{
    const auto& map = GetScriptingHost().classToID;
    auto found = std::lower_bound(map.begin(), map.end(), std::make_pair(klass, -1));
    return found != map.end() && found->first == klass ? found->second : -1;
}

ScriptingObjectPtr InstantiateScriptingObjectForClassID(int classID)
{
    ScriptingClassPtr klass = ClassIDToScriptingClass(classID);
    return klass ? ScriptingObjectNew(klass) : nullptr;
}
