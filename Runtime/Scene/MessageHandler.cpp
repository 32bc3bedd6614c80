/*
 * Decides which class handles which message and calls the handler. CreateMessageHandler comes
 * first, because it gives the messages their IDs; registrations then collect in pending records
 * indexed by class ID, and BuildMessageTable merges inherited handlers and turns the result into a
 * table with one bit per class and message. SendMessageToObject asks for the class's callback
 * before it calls the handler, so a receiver without one costs only a lookup. The handler and the
 * pending records are globals that DestroyMessageHandler releases together.
 */
#include "Scene/MessageHandler.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/Object.h"

#include <algorithm>
#include <cstring>

namespace
{
MessageHandler* gMessageHandler = nullptr;
// Registrations between CreateMessageHandler and BuildMessageTable, by class ID.
std::vector<ClassMessageHandlers>* gPendingClasses = nullptr;

// Must equal the ID Component is declared with, since the pending records are sized from the
// classes derived from it.
const int kComponentClassID = 2;

// The largest registered class ID derived from `base` (itself included), or 0.
int LargestClassIDDerivedFrom(int base)
{
    std::vector<int> derived;
    Object::CollectDerivedClassIDs(base, derived, 0);
    return derived.empty() ? 0 : *std::max_element(derived.begin(), derived.end());
}

// Sizing for the largest component class at once spares a regrowth per registration. A later call
// can still move the records, so the returned pointer is for immediate use. With 200 as the
// largest component ID, class 50 gives 201 records and class 300 gives 301.
ClassMessageHandlers* PendingRecordOf(int classID)
{
    if (!gPendingClasses || classID < 0)
        return nullptr;
    const size_t size = size_t(std::max(classID, LargestClassIDDerivedFrom(kComponentClassID))) + 1;
    if (gPendingClasses->size() < size)
        gPendingClasses->resize(size);
    return &(*gPendingClasses)[size_t(classID)];
}

template<class V> void GrowTo(V& vector, size_t size)
{
    if (vector.size() < size)
        vector.resize(size);
}

// A record's vectors reach only as far as registration or inheritance has grown them, so a slot
// past the end and an empty slot both mean no handler. A negative ID becomes a huge size_t and
// fails the range test.
const MessageHandlerFunction* HandlerAt(const ClassMessageHandlers& record, int messageID)
{
    if (size_t(messageID) < record.handlers.size() && record.handlers[size_t(messageID)])
        return &record.handlers[size_t(messageID)];
    return nullptr;
}
} // namespace

void MessageHandler::AssignMessageIDs()
{
    struct ByteLess
    {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };
    // Sorting by bytes makes the IDs follow the names, not the order of the identifier list:
    // "Alpha", "Beta" and "Gamma" get 0, 1 and 2 however they are linked.
    std::map<const char*, MessageIdentifier*, ByteLess> byName;
    for (MessageIdentifier* it = GetFirstMessageIdentifier(); it; it = it->GetNextInList())
    {
        if (it->options & MessageIdentifier::kDontEnumerate)
            continue;
        auto inserted = byName.insert({it->name, it});
        if (inserted.second)
            continue;
        // The first identifier of a name is kept and later ones are compared with it; a conflict
        // is logged but does not stop the numbering.
        const MessageIdentifier& kept = *inserted.first->second;
        if (kept.parameterClassID != it->parameterClassID || kept.scriptParameterTypeName != it->scriptParameterTypeName)
            ErrorString((std::string("There are conflicting definitions of the message: ") + it->name +
                         ". The parameter of one message has to be the same across all definitions of that message.")
                            .c_str());
        if (kept.options != it->options)
            ErrorString((std::string("There are conflicting options of the message: ") + it->name).c_str());
    }

    m_Messages.clear();
    m_MessageIDsByName.clear();
    m_Messages.reserve(byName.size());
    int counter = 0;
    for (auto& entry : byName)
    {
        m_MessageIDsByName[entry.first] = counter;
        m_Messages.push_back(*entry.second);
        m_Messages.back().messageID = counter;
        ++counter;
    }
    // Duplicates get the ID too, so a sender and a handler that use separate definitions of one
    // name meet at the same slot.
    for (MessageIdentifier* it = GetFirstMessageIdentifier(); it; it = it->GetNextInList())
    {
        if (it->options & MessageIdentifier::kDontEnumerate)
            continue;
        auto found = m_MessageIDsByName.find(it->name);
        if (found != m_MessageIDsByName.end())
            it->messageID = found->second;
    }
    m_MessageCount = int(m_MessageIDsByName.size());
}

void MessageHandler::BuildBitTable(std::vector<ClassMessageHandlers>& classes)
{
    m_Classes.assign(classes.begin(), classes.end());
    m_ClassCount = int(m_Classes.size());
    const size_t bits = size_t(m_ClassCount) * size_t(m_MessageCount);
    // Rounded up to whole 32-bit words: 100 classes and 5 messages need 500 bits, so 16 words.
    m_SupportTable.assign((bits + 31) / 32, 0u);
    for (int c = 0; c < m_ClassCount; ++c)
    {
        const ClassMessageHandlers& record = m_Classes[size_t(c)];
        for (int m = 0; m < m_MessageCount; ++m)
        {
            const MessageIdentifier& message = m_Messages[size_t(m)];
            bool handles = false;
            if (HandlerAt(record, m))
            {
                handles = true;
                const int parameterClass = record.parameterClasses[size_t(m)];
                // Parameter class 0 skips this check. After a mismatch the bit stays clear, and
                // the generic handler is not considered in its place.
                if (parameterClass != 0 && parameterClass != message.parameterClassID)
                {
                    ErrorStringMsg("The message: %s in the class with classID: %d uses a parameter type that is different from "
                                   "the message's parameter type: %d != %d.",
                                   message.name, c, parameterClass, message.parameterClassID);
                    handles = false;
                }
            }
            else if (record.genericHandler && (message.options & MessageIdentifier::kSendToScripts))
                handles = true;
            if (handles)
            {
                // The bits of one message lie together: with 100 classes, class 4 and message 3
                // give bit 304, which is bit 16 of word 9. SetMessageCallbackEnabled has to use
                // the same formula.
                const size_t bit = size_t(c) + size_t(m) * size_t(m_ClassCount);
                m_SupportTable[bit >> 5] |= 1u << (bit & 31);
            }
        }
    }
    classes.clear();
}

void MessageHandler::SetMessageCallbackEnabled(int classID, int messageID, bool enabled)
{
    // The casts turn negative IDs into large values, so one comparison rejects both ends of the
    // range.
    if (unsigned(classID) >= unsigned(m_ClassCount) || unsigned(messageID) >= unsigned(m_MessageCount))
        return;
    const unsigned bit = unsigned(classID) + unsigned(messageID) * unsigned(m_ClassCount);
    if (enabled)
        m_SupportTable[bit >> 5] |= 1u << (bit & 31);
    else
        m_SupportTable[bit >> 5] &= ~(1u << (bit & 31));
}

void MessageHandler::HandleMessage(Object* receiver, int classID, int messageID, MessageData& data) const
{
    // The class ID is used as an index unchecked and the support bit is not consulted, so callers
    // ask HasMessageCallback first, as SendMessageToObject does. A specific handler wins over the
    // generic one.
    const ClassMessageHandlers& record = m_Classes[size_t(classID)];
    if (const MessageHandlerFunction* handler = HandlerAt(record, messageID))
        (*handler)(receiver, messageID, data);
    else if (record.genericHandler)
        record.genericHandler(receiver, messageID, data);
}

bool MessageHandler::WillHandleMessage(Object* receiver, int classID, int messageID) const
{
    if (!HasMessageCallback(classID, messageID))
        return false;
    const ClassMessageHandlers& record = m_Classes[size_t(classID)];
    if (HandlerAt(record, messageID))
        return true;
    // With only a generic handler, the bit says no more than that the class may respond; canHandle
    // then decides for this receiver.
    if (record.genericHandler && record.canHandle && (m_Messages[size_t(messageID)].options & MessageIdentifier::kSendToScripts))
    {
        MessageData empty;
        return record.canHandle(receiver, messageID, empty);
    }
    return false;
}

const char* MessageHandler::GetMessageName(int messageID) const
{
    return size_t(messageID) < m_Messages.size() ? m_Messages[size_t(messageID)].name : nullptr;
}

int MessageHandler::GetMessageParameterClass(int messageID) const
{
    return size_t(messageID) < m_Messages.size() ? m_Messages[size_t(messageID)].parameterClassID : 0;
}

MessageIdentifier MessageHandler::GetMessageIdentifier(int messageID) const
{
    if (size_t(messageID) < m_Messages.size())
        return m_Messages[size_t(messageID)];
    MessageIdentifier none("", MessageIdentifier::kDontEnumerate);
    return none;
}

int MessageHandler::MessageIDForName(const char* name) const
{
    auto found = m_MessageIDsByName.find(name ? name : "");
    return found == m_MessageIDsByName.end() ? -1 : found->second;
}

void CreateMessageHandler()
{
    DestroyMessageHandler();
    gMessageHandler = ORBEL_NEW(MessageHandler, kMemNewDelete)();
    gPendingClasses = ORBEL_NEW(std::vector<ClassMessageHandlers>, kMemNewDelete)();
    gMessageHandler->AssignMessageIDs();
}

void RegisterMessageHandler(int classID, const MessageIdentifier& message, MessageHandlerFunction handler, int parameterClassID)
{
    ClassMessageHandlers* record = PendingRecordOf(classID);
    // A message without an ID has no slot, so its registration is dropped silently.
    if (!record || message.messageID < 0)
        return;
    const size_t size = size_t(message.messageID) + 1;
    GrowTo(record->handlers, size);
    GrowTo(record->parameterClasses, size);
    // Handler and parameter class share the message ID as index, which is why both vectors grow
    // together. Registering the same class and message again replaces the earlier pair.
    record->handlers[size_t(message.messageID)] = handler;
    record->parameterClasses[size_t(message.messageID)] = parameterClassID;
}

void RegisterGenericMessageHandler(int classID, MessageHandlerFunction handler, CanHandleMessageFunction canHandle)
{
    ClassMessageHandlers* record = PendingRecordOf(classID);
    if (!record)
        return;
    record->genericHandler = handler;
    record->canHandle = canHandle;
}

// Runs once, after the last registration: BuildBitTable empties the pending records, so another
// run would replace the table with one that has no handlers.
void BuildMessageTable()
{
    if (!gMessageHandler || !gPendingClasses)
        return;
    std::vector<ClassMessageHandlers>& classes = *gPendingClasses;
    classes.resize(size_t(LargestClassIDDerivedFrom(Object::kClassID)) + 1);
    // Inheritance: a class takes every handler its bases have and it lacks.
    for (int c = 0; c < int(classes.size()); ++c)
    {
        if (!Object::FindClassRecord(c))
            continue;
        ClassMessageHandlers& record = classes[size_t(c)];
        // Walks from the nearest base upwards and fills only empty slots, so the closest handler
        // wins: if class 20 derives from 10 and 10 from 5, a handler in 10 hides the one in 5.
        // Whether a base has already been merged makes no difference, since its own bases are
        // taken in the same order.
        for (int b = Object::GetSuperClassID(c); b > 0; b = Object::GetSuperClassID(b))
        {
            if (size_t(b) >= classes.size())
                break;
            const ClassMessageHandlers& base = classes[size_t(b)];
            GrowTo(record.handlers, base.handlers.size());
            GrowTo(record.parameterClasses, base.parameterClasses.size());
            for (size_t m = 0; m < base.handlers.size(); ++m)
            {
                if (!record.handlers[m] && base.handlers[m])
                {
                    // The parameter class travels with its handler, so BuildBitTable checks the
                    // pair as it was registered.
                    record.handlers[m] = base.handlers[m];
                    record.parameterClasses[m] = base.parameterClasses[m];
                }
            }
            if (!record.genericHandler)
                record.genericHandler = base.genericHandler;
        }
    }
    gMessageHandler->BuildBitTable(classes);
}

void DestroyMessageHandler()
{
    if (gMessageHandler)
        ORBEL_DELETE(gMessageHandler, kMemNewDelete);
    if (gPendingClasses)
        ORBEL_DELETE(gPendingClasses, kMemNewDelete);
    // Cleared so that a repeated call does nothing and later registrations and sends return early.
    gMessageHandler = nullptr;
    gPendingClasses = nullptr;
}

// Valid only between CreateMessageHandler and DestroyMessageHandler; code that may run outside
// that span uses GetMessageHandlerPtr and tests for null.
MessageHandler& GetMessageHandler()
{
    return *gMessageHandler;
}

MessageHandler* GetMessageHandlerPtr()
{
    return gMessageHandler;
}

void SendMessageToObject(Object& receiver, const MessageIdentifier& message, MessageData& data)
{
    if (!gMessageHandler)
        return;
    const int classID = receiver.GetClassID();
    if (gMessageHandler->HasMessageCallback(classID, message.messageID))
        gMessageHandler->HandleMessage(&receiver, classID, message.messageID, data);
}
