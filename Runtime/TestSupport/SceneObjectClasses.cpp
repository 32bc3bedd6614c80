// The class list of test programs that run on the scene object runtime alone: the scene
// runtime's classes and the script host's. A program with the player's whole list (the C# test
// host) links the player's instead.
#include "Mono/MonoScript.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/NamedObject.h"
#include "Player/PlayerStartup.h"
#include "Scene/Behaviour.h"
#include "Scene/Transform.h"

void RegisterAllClasses()
{
    RegisterClass_NamedObject();
    RegisterClass_EditorExtension();
    RegisterClass_GameObject();
    RegisterClass_Component();
    RegisterClass_Transform();
    RegisterClass_Behaviour();
    RegisterScriptHostClasses();
}
