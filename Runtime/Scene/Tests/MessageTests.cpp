/*
 * Checks how messages get their IDs and which components a sent message reaches. Building the
 * table numbers the known messages and matches them with the handlers of the component classes;
 * sending then picks slots by class ID and calls the handlers, whose events the tests compare.
 * Slots holding an ID that can't be loaded show that sending leaves components without a handler
 * unresolved. The last test rebuilds the handler and the table with extra definitions to see how
 * conflicts are settled.
 */
#include "SceneTestSupport.h"

#include <cstring>

using ::testing::ElementsAre;

namespace
{
class MessageTest : public SceneTest
{
};
} // namespace

TEST_F(MessageTest, BuiltInMessagesAreNumberedByName)
{
    MessageHandler& handler = GetMessageHandler();
    EXPECT_EQ(handler.GetMessageCount(), 55);
    // This identifier is not in the table: it keeps the ID -1, and looking up its name gives -1 as
    // well.
    EXPECT_EQ(kOnDestroyedComponent.messageID, -1);
    EXPECT_EQ(handler.MessageIDForName("OnDestroyedComponent"), -1);
    struct Expected
    {
        const MessageIdentifier* message;
        int id;
    };
    // IDs follow the order of names, from 0 to 54 for 55 messages. A name that is the start of
    // another comes first, so OnCollisionEnter is 9 and OnCollisionEnter2D is 10.
    for (const Expected& e : {Expected{&kForceRecreateCollider, 0}, Expected{&kOnAnimatorIK, 1}, Expected{&kOnCollisionEnter, 9},
                              Expected{&kOnCollisionEnter2D, 10}, Expected{&kOnTransformChanged, 44}, Expected{&kOnTriggerEnter, 45},
                              Expected{&kOnWillRenderObject, 51}, Expected{&kShiftLightmapIndex, 54}})
    {
        EXPECT_EQ(e.message->messageID, e.id) << e.message->name;
        EXPECT_STREQ(handler.GetMessageName(e.id), e.message->name);
        EXPECT_EQ(handler.GetMessageParameterClass(e.id), e.message->parameterClassID);
    }
    EXPECT_STREQ(handler.GetMessageIdentifier(kOnMasterServerEvent.messageID).scriptParameterTypeName, "MasterServerEvent");
}

TEST_F(MessageTest, DispatchReachesExactlyTheHandlingComponentsAndResolvesNoOther)
{
    GameObject& go = MakeGameObject("Go", {"TestTransform", "TestRecorder", "TestRecorderChild", "TestParamMismatch"});
    // A slot of a class that does not handle the message, left unresolved with an ID that
    // nobody can load: sending must not touch it.
    LazyPPtr<Component> untouched;
    untouched.SetUnresolved(777776);
    go.GetComponentContainer().push_back({TestTransform::kClassID, untouched});
    gEvents.clear();

    MessageData level = MessageData::Int(3);
    go.SendMessageToComponents(kOnLevelWasLoaded, level);
    // The subclass's own handler wins over the inherited one; the mismatched handler is
    // never called.
    EXPECT_THAT(gEvents, ElementsAre("level Go.TestRecorder 3", "child level Go.TestRecorderChild 3"));
    EXPECT_TRUE(go.GetComponentContainer().back().second.IsUnresolved());
    // The mismatch was already logged during setup, not by this send.
    EXPECT_THAT(m_SetUpErrors, ElementsAre("The message: OnLevelWasLoaded in the class with classID: 25 uses a parameter type "
                                           "that is different from the message's parameter type: 100001 != 100000."));

    // Inherited handler of a message the subclass does not handle itself.
    gEvents.clear();
    MessageData none;
    go.SendMessageToComponents(kOnLayersChanged, none);
    EXPECT_THAT(gEvents, ElementsAre("layers Go.TestRecorder", "layers Go.TestRecorderChild"));

    // A message nobody handles resolves nothing and calls nothing.
    gEvents.clear();
    MessageData pause = MessageData::Bool(true);
    go.SendMessageToComponents(kOnApplicationPause, pause);
    EXPECT_TRUE(gEvents.empty());
    EXPECT_TRUE(go.GetComponentContainer().back().second.IsUnresolved());

    // To one object: only when its class handles the message.
    gEvents.clear();
    // Index 2 is the recorder subclass, which handles the message; index 0 is the transform, which
    // does not, so one event results.
    SendMessageToObject(*go.GetComponentPtrAtIndex(2), kOnLevelWasLoaded, level);
    SendMessageToObject(*go.GetComponentPtrAtIndex(0), kOnLevelWasLoaded, level);
    EXPECT_THAT(gEvents, ElementsAre("child level Go.TestRecorderChild 3"));
    // Takes the slot that can't be loaded out again before the fixture shuts down.
    go.GetComponentContainer().pop_back();
}

TEST_F(MessageTest, GenericHandlerGetsOnlyScriptVisibleMessages)
{
    GameObject& go = MakeGameObject("Go", {"TestScripted"});
    auto& scripted = *static_cast<TestScripted*>(go.GetComponentPtrAtIndex(0));
    // The generic handler answers only for the method names listed here.
    scripted.m_Methods = {"OnLevelWasLoaded"};
    gEvents.clear();
    MessageData level = MessageData::Int(1);
    go.SendMessageToComponents(kOnLevelWasLoaded, level);
    MessageData changed = MessageData::Int(1);
    go.SendMessageToComponents(kOnTransformChanged, changed); // option bit 0 clear
    EXPECT_THAT(gEvents, ElementsAre("script Go.TestScripted OnLevelWasLoaded"));

    // The run-time check asks the generic handler; specific handlers always answer yes.
    EXPECT_TRUE(go.WillHandleMessage(kOnLevelWasLoaded));
    EXPECT_FALSE(go.WillHandleMessage(kOnApplicationQuit));
    EXPECT_FALSE(go.WillHandleMessage(kOnTransformChanged));
    // The recorder has a specific handler for this message, so the answer becomes yes without any
    // entry in the method list.
    Add<TestRecorder>(go);
    EXPECT_TRUE(go.WillHandleMessage(kOnLayersChanged));
}

TEST_F(MessageTest, ConflictingDefinitionsKeepTheFirst)
{
    // These three must exist before the handler is rebuilt. Nothing passes them on: constructing
    // them is enough for the new table to find them.
    MessageIdentifier options("OnLevelWasLoaded", 0, kMessageParamInt);
    MessageIdentifier parameter("OnApplicationQuit", 1, kMessageParamBool);
    MessageIdentifier fresh("OnSomethingNew", 0);
    LogCapture::s_Entries.clear();
    CreateMessageHandler();
    BuildMessageTable();
    EXPECT_THAT(LoggedErrors(), ElementsAre("There are conflicting options of the message: OnLevelWasLoaded",
                                      "There are conflicting definitions of the message: OnApplicationQuit. The parameter of one "
                                      "message has to be the same across all definitions of that message."));
    MessageHandler& handler = GetMessageHandler();
    // 55 built-in messages plus the one new name; the two conflicting definitions share the
    // entries of the existing messages.
    EXPECT_EQ(handler.GetMessageCount(), 56);
    EXPECT_EQ(options.messageID, kOnLevelWasLoaded.messageID);
    // The first definition wins: the options stay 1 although the second gave 0, and below the
    // parameter class stays 0 although the second asked for a bool.
    EXPECT_EQ(handler.GetMessageIdentifier(options.messageID).options, 1);
    EXPECT_EQ(handler.GetMessageParameterClass(parameter.messageID), 0);
    EXPECT_GE(fresh.messageID, 0);
}
