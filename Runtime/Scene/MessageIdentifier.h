#pragma once

#include <cstdint>

class Object;

// Parameter pseudo-classes of messages whose argument is not an engine object.
enum
{
    kMessageParamInt = 100000,
    kMessageParamBool = 100001,
    kMessageParamFloat = 100002,
    kMessageParamControllerHit = 100003,
    kMessageParamCollision = 100004,
    kMessageParamVelocityChange = 100005,
    kMessageParamAnimatorMove = 100006,
    kMessageParamCollision2D = 100007,
};

// One named message, declared once in static storage. The number is assigned at engine
// start (-1 before, and for messages left out of the numbering).
struct MessageIdentifier
{
    enum Options
    {
        kSendToScripts = 1,        // script behaviours may receive it
        kDontEnumerate = 2,        // left out of the numbering
        kScriptsOnlyWhenEnabled = 4,
    };

    MessageIdentifier(const char* name, int options, int parameterClassID = 0, const char* scriptParameterTypeName = nullptr);
    // Leaves the process-wide list (identifiers made by tests on the stack).
    ~MessageIdentifier();
    // A copy is not entered in the list.
    MessageIdentifier(const MessageIdentifier& other);
    MessageIdentifier& operator=(const MessageIdentifier& other);

    const char* name;
    const char* scriptParameterTypeName;
    int messageID;
    int parameterClassID;
    int options;

    // Next identifier of the process-wide list, in construction order.
    MessageIdentifier* GetNextInList() const { return m_NextInList; }
    void RemoveFromList();

private:
    MessageIdentifier* m_NextInList;
    bool m_InList;
};

// The first identifier of the process-wide list.
MessageIdentifier* GetFirstMessageIdentifier();
// Empties the list at shutdown (the identifiers themselves are static).
void DestroyMessageIdentifierList();

// The argument of a message, built by the sender on its stack.
struct MessageData
{
    int type = 0;          // parameter class of the value, 0 for none
    intptr_t data = 0;     // integer or bool, object pointer, or pointer to the sender's record
    intptr_t scriptData = 0;

    MessageData() = default;
    MessageData(int parameterClass, intptr_t value) : type(parameterClass), data(value) {}
    static MessageData Int(int value) { return MessageData(kMessageParamInt, value); }
    static MessageData Bool(bool value) { return MessageData(kMessageParamBool, value ? 1 : 0); }
    // The float travels as its value converted to a signed 32-bit integer, as the script
    // host reads it.
    static MessageData Float(float value) { return MessageData(kMessageParamFloat, intptr_t(int32_t(value))); }
    static MessageData ObjectValue(int classID, Object* object) { return MessageData(classID, reinterpret_cast<intptr_t>(object)); }
};

// The built-in messages, constructed in this order by one static initialiser.
extern MessageIdentifier kOnTriggerEnter;
extern MessageIdentifier kOnTriggerExit;
extern MessageIdentifier kOnTriggerStay;
extern MessageIdentifier kOnCollisionEnter;
extern MessageIdentifier kOnCollisionExit;
extern MessageIdentifier kOnCollisionStay;
extern MessageIdentifier kOnCollisionEnter2D;
extern MessageIdentifier kOnCollisionExit2D;
extern MessageIdentifier kOnCollisionStay2D;
extern MessageIdentifier kOnTriggerEnter2D;
extern MessageIdentifier kOnTriggerExit2D;
extern MessageIdentifier kOnTriggerStay2D;
extern MessageIdentifier kOnJointBreak;
extern MessageIdentifier kOnTransformChanged;
extern MessageIdentifier kOnParticleCollision;
extern MessageIdentifier kOnDidModifyMeshValidity;
extern MessageIdentifier kOnDidModifyMeshDelete;
extern MessageIdentifier kOnDidModifyMeshBounds;
extern MessageIdentifier kOnDidModifyMesh;
extern MessageIdentifier kOnLayersChanged;
extern MessageIdentifier kOnDestroyedComponent;
extern MessageIdentifier kOnDidAddComponent;
extern MessageIdentifier kOnBecameVisible;
extern MessageIdentifier kOnBecameInvisible;
extern MessageIdentifier kOnWillRenderObject;
extern MessageIdentifier kOnPreCull;
extern MessageIdentifier kOnPostRender;
extern MessageIdentifier kOnPreRender;
extern MessageIdentifier kOnControllerColliderHit;
extern MessageIdentifier kOnAnimatorMove;
extern MessageIdentifier kOnAnimatorMoveBuiltin;
extern MessageIdentifier kOnAnimatorIK;
extern MessageIdentifier kForceRecreateCollider;
extern MessageIdentifier kRecreateRigidBodyDependencies2D;
extern MessageIdentifier kOnServerInitialized;
extern MessageIdentifier kOnPlayerConnected;
extern MessageIdentifier kOnConnectedToServer;
extern MessageIdentifier kOnPlayerDisconnected;
extern MessageIdentifier kOnDisconnectedFromServer;
extern MessageIdentifier kOnFailedToConnect;
extern MessageIdentifier kOnFailedToConnectToMasterServer;
extern MessageIdentifier kOnDisconnectedFromMasterServer;
extern MessageIdentifier kOnMasterServerEvent;
extern MessageIdentifier kOnLevelWasLoaded;
extern MessageIdentifier kOnApplicationPause;
extern MessageIdentifier kOnApplicationFocus;
extern MessageIdentifier kOnApplicationQuit;
extern MessageIdentifier kOnTerrainChanged;
extern MessageIdentifier kSetLightmapIndex;
extern MessageIdentifier kShiftLightmapIndex;
extern MessageIdentifier kOnDidModifyAnimatorController;
extern MessageIdentifier kOnDidModifyMotion;
extern MessageIdentifier kOnDidVelocityChange;
extern MessageIdentifier kOnDidModifyAvatar;
extern MessageIdentifier kOnRectTransformRemoved;
extern MessageIdentifier kOnRectTransformDimensionsChange;
