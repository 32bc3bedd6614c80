#include "PlayerStartup.h"

#include "ObjectModel/ClassRegistry.h"

// The core engine classes, as each module brings them. Add a class's entry here with
// ORBEL_DECLARE_CLASS_ENTRY and a call below; modules with their own class lists enter
// them through RegisterModule.
ORBEL_DECLARE_CLASS_ENTRY(LevelGameManager);
ORBEL_DECLARE_CLASS_ENTRY(GlobalGameManager);
ORBEL_DECLARE_CLASS_ENTRY(GameManager);
ORBEL_DECLARE_CLASS_ENTRY(EditorExtension);
ORBEL_DECLARE_CLASS_ENTRY(NamedObject);
ORBEL_DECLARE_CLASS_ENTRY(GameObject);
ORBEL_DECLARE_CLASS_ENTRY(Component);
ORBEL_DECLARE_CLASS_ENTRY(Behaviour);
ORBEL_DECLARE_CLASS_ENTRY(Transform);
ORBEL_DECLARE_CLASS_ENTRY(TimeManager);
ORBEL_DECLARE_CLASS_ENTRY(DelayedCallManager);
ORBEL_DECLARE_CLASS_ENTRY(BuildSettings);
ORBEL_DECLARE_CLASS_ENTRY(TagManager);

void RegisterAllClasses()
{
    RegisterClass_LevelGameManager();
    RegisterClass_GlobalGameManager();
    RegisterClass_GameManager();
    RegisterClass_EditorExtension();
    RegisterClass_NamedObject();
    RegisterClass_GameObject();
    RegisterClass_Component();
    RegisterClass_Behaviour();
    RegisterClass_Transform();
    RegisterClass_TimeManager();
    RegisterClass_DelayedCallManager();
    RegisterClass_BuildSettings();
    RegisterClass_TagManager();
    RegisterAllModuleClasses();
}
