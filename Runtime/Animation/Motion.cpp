/*
 * Clears the motion's users on destruction and hands linking and change messages to their list in
 * between.
 */
#include "Animation/Motion.h"

#include "ObjectModel/ClassRegistry.h"

ORBEL_IMPLEMENT_CLASS(Motion)

Motion::~Motion()
{
    m_Users.Clear();
}

void Motion::LinkUser(DependencyList& userLinks)
{
    DependencyList::Link(userLinks, m_Users);
}

void Motion::NotifyUsers(const MessageIdentifier& message)
{
    m_Users.SendMessageToAll(message);
}
