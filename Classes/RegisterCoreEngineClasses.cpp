/*
 * Enters a fixed list of classes in the class registry by calling one entry function per class.
 * Each declaration is paired with a call in the function below, and the calls run in the order of
 * the declarations.
 */
#include "RegisterCoreEngineClasses.h"

#include "ObjectModel/ClassRegistry.h"

// Add a class's entry here with ORBEL_DECLARE_CLASS_ENTRY and a call below.
ORBEL_DECLARE_CLASS_ENTRY(LevelGameManager);
ORBEL_DECLARE_CLASS_ENTRY(GlobalGameManager);
ORBEL_DECLARE_CLASS_ENTRY(GameManager);
ORBEL_DECLARE_CLASS_ENTRY(EditorExtension);
ORBEL_DECLARE_CLASS_ENTRY(NamedObject);
ORBEL_DECLARE_CLASS_ENTRY(GameObject);
ORBEL_DECLARE_CLASS_ENTRY(Component);
ORBEL_DECLARE_CLASS_ENTRY(Behaviour);
ORBEL_DECLARE_CLASS_ENTRY(Transform);
ORBEL_DECLARE_CLASS_ENTRY(PlayerSettings);
ORBEL_DECLARE_CLASS_ENTRY(InputManager);
ORBEL_DECLARE_CLASS_ENTRY(TagManager);
ORBEL_DECLARE_CLASS_ENTRY(GraphicsSettings);
ORBEL_DECLARE_CLASS_ENTRY(TimeManager);
ORBEL_DECLARE_CLASS_ENTRY(DelayedCallManager);
ORBEL_DECLARE_CLASS_ENTRY(BuildSettings);
ORBEL_DECLARE_CLASS_ENTRY(QualitySettings);
ORBEL_DECLARE_CLASS_ENTRY(CGProgram);
ORBEL_DECLARE_CLASS_ENTRY(ResourceManager);

// RegisterNativeEngineClasses calls this before it registers anything else, so no graphics, camera
// or renderer class is entered yet when these run. A class that is declared above but not called
// here still compiles and links, yet this function does not register it, so add both lines
// together.
void RegisterCoreEngineClasses()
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
    RegisterClass_PlayerSettings();
    RegisterClass_InputManager();
    RegisterClass_TagManager();
    RegisterClass_GraphicsSettings();
    RegisterClass_TimeManager();
    RegisterClass_DelayedCallManager();
    RegisterClass_BuildSettings();
    RegisterClass_QualitySettings();
    RegisterClass_CGProgram();
    RegisterClass_ResourceManager();
}
