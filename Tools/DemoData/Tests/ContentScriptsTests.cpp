#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DemoData/ContentFields.h"
#include "DemoData/ContentScripts.h"

#include "Mono/MonoBehaviour.h"
#include "Mono/MonoRuntime.h"
#include "Mono/MonoScript.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingInvocation.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "RegisterCoreEngineClasses.h"
#include "Scene/GameObject.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "TestSupport/SceneRuntime.h"

namespace
{
// The script runtime started as the player starts it, on a data folder whose Managed/ holds the
// engine's assembly and the test's compiled scripts; a scene of the content file's objects.
class ContentScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitObjectRuntime();
        RegisterCoreEngineClasses();
        RegisterScriptHostClasses();
        RunClassRegistrations();
        InitManagerContext();
        // After the classes: the runtime pairs each registered class with its script class.
        static const bool started = StartScriptingRuntime(ORBEL_CONTENT_TEST_DATA, {"ContentTestScripts.dll"});
        ASSERT_TRUE(started);
    }
    void TearDown() override
    {
        DeleteLiveObjects();
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
    }

    // The content's first object's first component made onto a game object of that name, its
    // object references resolved among `objects`.
    MonoBehaviour* Make(const std::string& text, std::string* error)
    {
        ContentNode root;
        ContentScene scene;
        if (!ReadContentText(text, "track.yaml", root, error) || !ReadContentScene(root, scene, error))
            return nullptr;
        for (const ContentObject& object : scene.objects)
        {
            GameObject* made = static_cast<GameObject*>(Object::CreateObjectOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            made->Reset();
            made->SetName(object.name.c_str());
            m_Objects[object.name] = made;
        }
        const ContentComponent& component = scene.objects.at(0).components.at(0);
        auto* script = static_cast<MonoScript*>(Object::CreateObjectOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        script->Reset();
        script->SetScriptIdentity(component.script, "", component.assembly);
        auto resolve = [this](const ContentReference& reference, const std::string&, std::string* why) -> int32_t {
            auto found = m_Objects.find(reference.object);
            if (found != m_Objects.end())
                return found->second->GetInstanceID();
            *why = "no object '" + reference.object + "' in the scene";
            return 0;
        };
        return AddContentScript(*m_Objects[scene.objects[0].name], *script, component, resolve, error);
    }

    // Every object's first component of the content, each a behaviour whose managed instance is
    // made first; then each takes its fields in file order, `{object, component}` naming an
    // object's behaviour.
    std::vector<MonoBehaviour*> MakeEach(const std::string& text, std::string* error)
    {
        ContentNode root;
        ContentScene scene;
        if (!ReadContentText(text, "squad.yaml", root, error) || !ReadContentScene(root, scene, error))
            return {};
        std::map<std::string, MonoBehaviour*> made;
        std::vector<MonoBehaviour*> behaviours;
        for (const ContentObject& object : scene.objects)
        {
            auto* gameObject = static_cast<GameObject*>(Object::CreateObjectOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            gameObject->Reset();
            gameObject->SetName(object.name.c_str());
            auto* behaviour = static_cast<MonoBehaviour*>(Object::CreateObjectOfClass(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            behaviour->Reset();
            gameObject->AddComponentInternal(behaviour);
            auto* script = static_cast<MonoScript*>(Object::CreateObjectOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            script->Reset();
            script->SetScriptIdentity(object.components.at(0).script, "", object.components.at(0).assembly);
            if (!MakeContentScriptInstance(*behaviour, *script, object.components.at(0), error))
                return {};
            made[object.name] = behaviour;
            behaviours.push_back(behaviour);
        }
        auto resolve = [&made](const ContentReference& reference, const std::string&, std::string* why) -> int32_t {
            auto found = made.find(reference.object);
            if (found != made.end())
                return found->second->GetInstanceID();
            *why = "no object '" + reference.object + "' in the scene";
            return 0;
        };
        for (size_t i = 0; i < scene.objects.size(); ++i)
            if (!SetContentScriptFields(*behaviours[i], *behaviours[i]->GetScript(), scene.objects[i].components.at(0), resolve, error))
                return {};
        return behaviours;
    }

    static std::string State(MonoBehaviour& behaviour)
    {
        ScriptingInvocation invocation(ScriptingObjectGetClass(behaviour.GetInstance()), "State");
        invocation.object = behaviour.GetInstance();
        ScriptingObjectPtr result = invocation.Invoke();
        return result ? ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(result)) : std::string("(no result)");
    }

    std::map<std::string, GameObject*> m_Objects;
};

const char* const kTrack = R"(scene: Track
objects:
  - name: Rider
    components:
      - script: ContentRider
        assembly: ContentTestScripts.dll
        fields:
          FIELD: 12
          laps: [3, 1, 4]
          names: [Ann, Bo]
          best: {title: record, seconds: 41}
          target: {object: Flag}
  - name: Flag
)";

std::string Track(const std::string& speedField)
{
    std::string text = kTrack;
    text.replace(text.find("FIELD"), 5, speedField);
    return text;
}
} // namespace

// Every kind of script field a content file names reaches the script's own instance: a plain
// value, an array, a list, a nested record and a reference; the field left out keeps its default.
TEST_F(ContentScriptTest, ScriptFieldsByNameReachTheScriptsInstance)
{
    std::string error;
    MonoBehaviour* behaviour = Make(Track("speed"), &error);
    ASSERT_NE(behaviour, nullptr) << error;
    EXPECT_EQ(State(*behaviour), "12 [3,1,4] [Ann,Bo] record 41 Flag 7");
    EXPECT_EQ(behaviour->GetGameObjectPtr(), m_Objects["Rider"]);
}

// A script whose field was renamed ("speed" once "sped") no longer takes the content's old name:
// the build stops with the file, line and column and the field's name; a script class the
// assemblies lack is named too.
TEST_F(ContentScriptTest, AFieldTheScriptNoLongerHasStopsWithItsNameFileAndLine)
{
    std::string error;
    EXPECT_EQ(Make(Track("sped"), &error), nullptr);
    EXPECT_EQ(error, "track.yaml:8:11: field 'sped' of script ContentRider: no such stored field");
    EXPECT_EQ(m_Objects["Rider"]->GetComponentCount(), 0);

    std::string missing = Track("speed");
    missing.replace(missing.find("ContentRider"), 12, "ContentRacer");
    EXPECT_EQ(Make(missing, &error), nullptr);
    EXPECT_EQ(error, "track.yaml:5:9: script ContentRacer: no such class in the compiled script assemblies");
}

// An element a content list adds starts from a new instance of its class, as the player makes
// each element it reads: the fields the content leaves out (a nested record's too) take the
// class's initial values, not zeros; plain elements are the content's numbers.
TEST_F(ContentScriptTest, AListsAddedElementsTakeTheirClasssInitialValues)
{
    std::string error;
    MonoBehaviour* behaviour = Make(R"(scene: Team
objects:
  - name: Team
    components:
      - script: ContentTeam
        assembly: ContentTestScripts.dll
        fields:
          members:
            - {name: Ann}
            - {present: false, number: 0, lap: {seconds: 30}}
          reserves: [{number: 4}]
          weights: [0.5, 2]
)",
                                    &error);
    ASSERT_NE(behaviour, nullptr) << error;
    EXPECT_EQ(State(*behaviour), "Ann:True:9:first:60 nobody:False:0:first:30 | nobody:True:4:first:60 | 0.5,2");
}

// A script field may hold the script of an object the content lists later: every instance is
// made before any fields are set, and setting the later script's fields keeps the instance the
// earlier field already holds (the coach sees the team's members set after it).
TEST_F(ContentScriptTest, AFieldHoldsALaterObjectsScriptWithTheFieldsItTakesAfter)
{
    std::string error;
    const std::vector<MonoBehaviour*> made = MakeEach(R"(scene: Squad
objects:
  - name: Coach
    components:
      - script: ContentCoach
        assembly: ContentTestScripts.dll
        fields:
          team: {object: Team, component: ContentTeam}
  - name: Team
    components:
      - script: ContentTeam
        assembly: ContentTestScripts.dll
        fields:
          members: [{name: Ann}]
          weights: [1.5]
)",
                                                      &error);
    ASSERT_EQ(made.size(), 2u) << error;
    EXPECT_EQ(State(*made[0]), "Team Ann:True:9:first:60 |  | 1.5");
}

// A behaviour whose fields a node table wrote as stored bytes gets the managed instance those
// bytes make, as the player reads them (so a content field can hold it): every kind of value
// arrives, the reference among them; bytes that stop short of the class's layout are refused.
TEST_F(ContentScriptTest, ABehaviourWrittenAsStoredBytesGetsTheInstanceTheyMake)
{
    auto* flag = static_cast<GameObject*>(Object::CreateObjectOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    flag->Reset();
    flag->SetName("Flag");
    const auto rider = [](const char* name) {
        auto* gameObject = static_cast<GameObject*>(Object::CreateObjectOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->Reset();
        gameObject->SetName(name);
        auto* behaviour = static_cast<MonoBehaviour*>(Object::CreateObjectOfClass(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->Reset();
        gameObject->AddComponentInternal(behaviour);
        auto* script = static_cast<MonoScript*>(Object::CreateObjectOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        script->Reset();
        script->SetScriptIdentity("ContentRider", "", "ContentTestScripts.dll");
        behaviour->SetScriptReference(script->GetInstanceID());
        return behaviour;
    };
    // speed, laps, names, best (title, seconds), target, untouched: ContentRider's stored order.
    ScriptFieldData fields;
    fields.Float(8.5f).Int(2).Int(5).Int(6).Int(1).String("Cy").String("fast").Float(30.0f).Reference(flag);
    ScriptFieldData whole = fields;
    whole.Int(4);

    std::string why;
    MonoBehaviour* made = rider("Rider");
    ASSERT_TRUE(MakeScriptInstanceFromBytes(*made, whole.MemoryBytes(), &why)) << why;
    EXPECT_EQ(State(*made), "8.5 [5,6] [Cy] fast 30 Flag 4");

    MonoBehaviour* cut = rider("Short");
    EXPECT_FALSE(MakeScriptInstanceFromBytes(*cut, fields.MemoryBytes(), &why));
    EXPECT_FALSE(why.empty());
}

// A script field holds a behaviour of its own class or of a class derived from it; an engine
// class's reference is not judged by the scripts' classes.
TEST_F(ContentScriptTest, AScriptFieldHoldsOnlyABehaviourOfItsClass)
{
    std::string error;
    const std::vector<MonoBehaviour*> made = MakeEach(R"(scene: Squad
objects:
  - name: Coach
    components:
      - {script: ContentCoach, assembly: ContentTestScripts.dll}
  - name: Team
    components:
      - {script: ContentTeam, assembly: ContentTestScripts.dll}
)",
                                                      &error);
    ASSERT_EQ(made.size(), 2u) << error;
    const struct
    {
        const char* type;
        bool holds;
    } cases[] = {{"PPtr<$ContentTeam>", true}, {"PPtr<$MonoBehaviour>", true}, {"PPtr<$ContentCoach>", false},
                 {"PPtr<$ContentMember>", false}, {"PPtr<Material>", true}};
    for (const auto& c : cases)
        EXPECT_EQ(ScriptFieldCanHold(c.type, *made[1]), c.holds) << c.type;
}

// A held string is set only where the fields' declared types say there is one: the holder a
// stored field of a class type, the held field a stored string. Every other case is refused with
// nothing changed, a number among them (taken for a reference, it would be followed).
TEST_F(ContentScriptTest, AHeldStringIsSetOnlyInAStringFieldOfAnObjectTheHolderHolds)
{
    std::string error;
    MonoBehaviour* behaviour = Make(R"(scene: Notes
objects:
  - name: Notes
    components:
      - script: ContentNotes
        assembly: ContentTestScripts.dll
)",
                                    &error);
    ASSERT_NE(behaviour, nullptr) << error;
    const struct
    {
        const char* holder;
        const char* field;
    } refused[] = {
        {"nothing", "text"}, // no such holder
        {"plain", "text"},   // the holder is a number
        {"note", "nothing"}, // no such held field
        {"note", "count"},   // the held field is a number
    };
    for (const auto& row : refused)
    {
        EXPECT_FALSE(SetContentScriptHeldString(*behaviour, row.holder, row.field, "new")) << row.holder << "." << row.field;
        EXPECT_EQ(State(*behaviour), "old 2 5");
    }
    EXPECT_TRUE(SetContentScriptHeldString(*behaviour, "note", "text", "new"));
    EXPECT_EQ(State(*behaviour), "new 2 5");

    // A behaviour without a managed instance holds nothing.
    auto* bare = static_cast<MonoBehaviour*>(Object::CreateObjectOfClass(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    bare->Reset();
    EXPECT_FALSE(SetContentScriptHeldString(*bare, "note", "text", "new"));
}
