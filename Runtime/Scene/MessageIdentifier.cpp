/*
 * Links message identifiers into one process-wide singly linked list and defines the built-in
 * messages. The main constructor appends at the tail, while copies stay outside the list. The
 * destructor and the shutdown function both unlink through RemoveFromList, with m_InList telling
 * whether there is anything to do. The head and tail pointers are both null or both set, and no
 * lock guards them.
 */
#include "Scene/MessageIdentifier.h"

namespace
{
// Plain pointers, so that the list works during static initialisation.
MessageIdentifier* gFirstIdentifier = nullptr;
MessageIdentifier* gLastIdentifier = nullptr;
}

// Keeps the two string pointers without copying the text, so the strings must outlive the
// identifier; the built-in messages pass literals.
MessageIdentifier::MessageIdentifier(const char* name_, int options_, int parameterClassID_, const char* scriptParameterTypeName_)
    : name(name_), scriptParameterTypeName(scriptParameterTypeName_), messageID(-1), parameterClassID(parameterClassID_),
      options(options_), m_NextInList(nullptr), m_InList(true)
{
    // An empty list has no tail to link from, so the first identifier becomes the head as well.
    if (gLastIdentifier)
        gLastIdentifier->m_NextInList = this;
    else
        gFirstIdentifier = this;
    gLastIdentifier = this;
}

// Takes the number along but leaves m_InList false, so destroying a copy, such as an element of
// the handler's m_Messages vector, does not touch the list.
MessageIdentifier::MessageIdentifier(const MessageIdentifier& other)
    : name(other.name), scriptParameterTypeName(other.scriptParameterTypeName), messageID(other.messageID),
      parameterClassID(other.parameterClassID), options(other.options), m_NextInList(nullptr), m_InList(false)
{
}

// Leaves m_NextInList and m_InList alone, so the target keeps its own place in the list or stays
// out of it. Copying the link as well would cut or reroute the chain at the target.
MessageIdentifier& MessageIdentifier::operator=(const MessageIdentifier& other)
{
    name = other.name;
    scriptParameterTypeName = other.scriptParameterTypeName;
    messageID = other.messageID;
    parameterClassID = other.parameterClassID;
    options = other.options;
    return *this;
}

MessageIdentifier::~MessageIdentifier()
{
    RemoveFromList();
}

// Walks from the head to find the predecessor, since nodes hold no back link. Copies and
// identifiers already removed return at once, so a second call does nothing.
void MessageIdentifier::RemoveFromList()
{
    if (!m_InList)
        return;
    // Trails one node behind the walk and is null at the head, which selects gFirstIdentifier as
    // the pointer to patch. With A, B, C, removing C sets B's link to null and moves
    // gLastIdentifier to B; removing a lone A leaves both ends null.
    MessageIdentifier* previous = nullptr;
    for (MessageIdentifier* it = gFirstIdentifier; it; previous = it, it = it->m_NextInList)
    {
        if (it != this)
            continue;
        (previous ? previous->m_NextInList : gFirstIdentifier) = m_NextInList;
        if (gLastIdentifier == this)
            gLastIdentifier = previous;
        break;
    }
    m_InList = false;
}

MessageIdentifier* GetFirstMessageIdentifier()
{
    return gFirstIdentifier;
}

void DestroyMessageIdentifierList()
{
    // Taking the head each time lets every removal match on its first step. It also clears
    // m_InList, so destructors that run later skip the walk.
    while (gFirstIdentifier)
        gFirstIdentifier->RemoveFromList();
}

// The built-in messages, in their construction order (one initialiser: this file).
MessageIdentifier kOnTriggerEnter("OnTriggerEnter", 1, 56);
// The second argument is a mask of MessageIdentifier::Options: 1 is kSendToScripts, and 0 sets no
// flag.
MessageIdentifier kOnTriggerExit("OnTriggerExit", 1, 56);
MessageIdentifier kOnTriggerStay("OnTriggerStay", 1, 56);
MessageIdentifier kOnCollisionEnter("OnCollisionEnter", 1, kMessageParamCollision);
MessageIdentifier kOnCollisionExit("OnCollisionExit", 1, kMessageParamCollision);
MessageIdentifier kOnCollisionStay("OnCollisionStay", 1, kMessageParamCollision);
MessageIdentifier kOnCollisionEnter2D("OnCollisionEnter2D", 1, kMessageParamCollision2D);
MessageIdentifier kOnCollisionExit2D("OnCollisionExit2D", 1, kMessageParamCollision2D);
MessageIdentifier kOnCollisionStay2D("OnCollisionStay2D", 1, kMessageParamCollision2D);
MessageIdentifier kOnTriggerEnter2D("OnTriggerEnter2D", 1, 53);
MessageIdentifier kOnTriggerExit2D("OnTriggerExit2D", 1, 53);
MessageIdentifier kOnTriggerStay2D("OnTriggerStay2D", 1, 53);
MessageIdentifier kOnJointBreak("OnJointBreak", 1, kMessageParamFloat);
MessageIdentifier kOnTransformChanged("OnTransformChanged", 0, kMessageParamInt);
MessageIdentifier kOnParticleCollision("OnParticleCollision", 1, 1);
MessageIdentifier kOnDidModifyMeshValidity("OnDidModifyMeshValidity", 0);
MessageIdentifier kOnDidModifyMeshDelete("OnDidModifyMeshDelete", 0, 43);
MessageIdentifier kOnDidModifyMeshBounds("OnDidModifyMeshBounds", 0);
MessageIdentifier kOnDidModifyMesh("OnDidModifyMesh", 0);
MessageIdentifier kOnLayersChanged("OnLayersChanged", 0);
// 2 is kDontEnumerate. While messageID is -1, HasMessageCallback returns false, because -1 cast to
// unsigned exceeds any message count.
MessageIdentifier kOnDestroyedComponent("OnDestroyedComponent", 2);
MessageIdentifier kOnDidAddComponent("OnDidAddComponent", 0, 2);
MessageIdentifier kOnBecameVisible("OnBecameVisible", 1);
MessageIdentifier kOnBecameInvisible("OnBecameInvisible", 1);
// 5 combines kSendToScripts (1) and kScriptsOnlyWhenEnabled (4).
MessageIdentifier kOnWillRenderObject("OnWillRenderObject", 5);
MessageIdentifier kOnPreCull("OnPreCull", 5);
MessageIdentifier kOnPostRender("OnPostRender", 5);
MessageIdentifier kOnPreRender("OnPreRender", 5);
MessageIdentifier kOnControllerColliderHit("OnControllerColliderHit", 1, kMessageParamControllerHit);
MessageIdentifier kOnAnimatorMove("OnAnimatorMove", 5);
MessageIdentifier kOnAnimatorMoveBuiltin("OnAnimatorMoveBuiltin", 0, kMessageParamAnimatorMove);
MessageIdentifier kOnAnimatorIK("OnAnimatorIK", 5, kMessageParamInt);
MessageIdentifier kForceRecreateCollider("ForceRecreateCollider", 0);
MessageIdentifier kRecreateRigidBodyDependencies2D("RecreateRigidBodyDependencies2D", 0, 50);
// The value travels as an integer; the fourth argument only names the type for scripts.
MessageIdentifier kOnServerInitialized("OnServerInitialized", 1, kMessageParamInt, "NetworkPlayer");
MessageIdentifier kOnPlayerConnected("OnPlayerConnected", 1, kMessageParamInt, "NetworkPlayer");
MessageIdentifier kOnConnectedToServer("OnConnectedToServer", 1);
MessageIdentifier kOnPlayerDisconnected("OnPlayerDisconnected", 1, kMessageParamInt, "NetworkPlayer");
MessageIdentifier kOnDisconnectedFromServer("OnDisconnectedFromServer", 1, kMessageParamInt, "NetworkDisconnection");
MessageIdentifier kOnFailedToConnect("OnFailedToConnect", 1, kMessageParamInt, "NetworkConnectionError");
MessageIdentifier kOnFailedToConnectToMasterServer("OnFailedToConnectToMasterServer", 1, kMessageParamInt, "NetworkConnectionError");
MessageIdentifier kOnDisconnectedFromMasterServer("OnDisconnectedFromMasterServer", 1, kMessageParamInt, "NetworkDisconnection");
MessageIdentifier kOnMasterServerEvent("OnMasterServerEvent", 1, kMessageParamInt, "MasterServerEvent");
MessageIdentifier kOnLevelWasLoaded("OnLevelWasLoaded", 1, kMessageParamInt);
MessageIdentifier kOnApplicationPause("OnApplicationPause", 1, kMessageParamBool);
MessageIdentifier kOnApplicationFocus("OnApplicationFocus", 1, kMessageParamBool);
MessageIdentifier kOnApplicationQuit("OnApplicationQuit", 1);
MessageIdentifier kOnTerrainChanged("OnTerrainChanged", 1, kMessageParamInt, "TerrainChangedFlags");
MessageIdentifier kSetLightmapIndex("SetLightmapIndex", 1, kMessageParamInt);
MessageIdentifier kShiftLightmapIndex("ShiftLightmapIndex", 1, kMessageParamInt);
MessageIdentifier kOnDidModifyAnimatorController("OnDidModifyAnimatorController", 0);
MessageIdentifier kOnDidModifyMotion("OnDidModifyMotion", 0);
MessageIdentifier kOnDidVelocityChange("OnDidVelocityChange", 4, kMessageParamVelocityChange);
MessageIdentifier kOnDidModifyAvatar("OnDidModifyAvatar", 0);
MessageIdentifier kOnRectTransformRemoved("OnRectTransformRemoved", 1);
MessageIdentifier kOnRectTransformDimensionsChange("OnRectTransformDimensionsChange", 1);
