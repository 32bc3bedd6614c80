#pragma once

#include "ObjectModel/NamedObject.h"
#include "Scene/DependencyList.h"

struct MessageIdentifier;

// The base of everything an animator can play. It knows the controllers that use it and tells
// them when it changes; it stores only its name.
class Motion : public NamedObject
{
    ORBEL_ABSTRACT_CLASS(Motion, NamedObject, 207)
    Motion(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_Users(this) {}
    ~Motion() override;

    // Links a user's list (a controller's clip links) and this motion's users both ways.
    virtual void LinkUser(DependencyList& userLinks);
    // Sends the message to every user, last first; users may unlink meanwhile.
    void NotifyUsers(const MessageIdentifier& message);
    DependencyList& GetUsers() { return m_Users; }

private:
    DependencyList m_Users;
};

ORBEL_DECLARE_CLASS_ENTRY(Motion);
