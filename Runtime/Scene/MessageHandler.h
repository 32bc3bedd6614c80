#pragma once

#include "Scene/MessageIdentifier.h"

#include "Foundation/Memory/StlAllocator.h"

#include <map>
#include <string>
#include <type_traits>
#include <vector>

class Object;

typedef void (*MessageHandlerFunction)(Object* receiver, int messageID, MessageData& data);
typedef bool (*CanHandleMessageFunction)(Object* receiver, int messageID, MessageData& data);

struct ClassMessageHandlers
{
    std::vector<MessageHandlerFunction, LabelledAllocator<MessageHandlerFunction, kMemPermanent>> handlers;
    std::vector<int, LabelledAllocator<int, kMemPermanent>> parameterClasses;
    MessageHandlerFunction genericHandler = nullptr;
    CanHandleMessageFunction canHandle = nullptr;
};

// Which classes handle which numbered message, and their handlers.
class MessageHandler
{
public:
    // Bit (class, message) of the support table; false outside it.
    bool HasMessageCallback(int classID, int messageID) const
    {
        if (unsigned(classID) >= unsigned(m_ClassCount) || unsigned(messageID) >= unsigned(m_MessageCount))
            return false;
        const unsigned bit = unsigned(classID) + unsigned(messageID) * unsigned(m_ClassCount);
        return (m_SupportTable[bit >> 5] >> (bit & 31)) & 1u;
    }
    // Calls the class's handler of the message, or its generic handler.
    void HandleMessage(Object* receiver, int classID, int messageID, MessageData& data) const;
    // A specific handler exists, or the generic handler answers that it will handle it.
    bool WillHandleMessage(Object* receiver, int classID, int messageID) const;
    // Turns the class's handling of the message on or off (its bit of the support table); for
    // handlers that must not run for a while. Nothing outside the table.
    void SetMessageCallbackEnabled(int classID, int messageID, bool enabled);

    int GetMessageCount() const { return m_MessageCount; }
    int GetClassCount() const { return m_ClassCount; }
    const char* GetMessageName(int messageID) const;
    int GetMessageParameterClass(int messageID) const;
    MessageIdentifier GetMessageIdentifier(int messageID) const;
    // -1 for a name that is not numbered.
    int MessageIDForName(const char* name) const;

    // Numbers the identifiers of the process-wide list by name.
    void AssignMessageIDs();
    // Takes the class records (handlers inherited already) and builds the support table.
    void BuildBitTable(std::vector<ClassMessageHandlers>& classes);

private:
    std::vector<uint32_t, LabelledAllocator<uint32_t, kMemPermanent>> m_SupportTable;
    std::vector<ClassMessageHandlers, LabelledAllocator<ClassMessageHandlers, kMemPermanent>> m_Classes;
    int m_ClassCount = 0;
    int m_MessageCount = 0;
    std::vector<MessageIdentifier, LabelledAllocator<MessageIdentifier, kMemPermanent>> m_Messages;
    std::map<std::string, int> m_MessageIDsByName;
};

// Engine start: create the handler and number the messages (after class registration),
// register handlers (class initialisation callbacks), then build the tables.
void CreateMessageHandler();
void RegisterMessageHandler(int classID, const MessageIdentifier& message, MessageHandlerFunction handler, int parameterClassID);
void RegisterGenericMessageHandler(int classID, MessageHandlerFunction handler, CanHandleMessageFunction canHandle);
void BuildMessageTable();
// Frees the handler and the registrations not yet built.
void DestroyMessageHandler();
MessageHandler& GetMessageHandler();
MessageHandler* GetMessageHandlerPtr();

// Dispatches to one object when its class handles the message.
void SendMessageToObject(Object& receiver, const MessageIdentifier& message, MessageData& data);

namespace MessageDetail
{
template<class P> int ParameterClassOf()
{
    if constexpr (std::is_same_v<P, void>)
        return 0;
    else if constexpr (std::is_same_v<P, bool>)
        return kMessageParamBool;
    else if constexpr (std::is_same_v<P, float>)
        return kMessageParamFloat;
    else if constexpr (std::is_integral_v<P> || std::is_enum_v<P>)
        return kMessageParamInt;
    else if constexpr (std::is_pointer_v<P>)
        return std::remove_pointer_t<P>::kClassID;
    else
        return 0;
}

template<class P> P ValueOf(const MessageData& data)
{
    if constexpr (std::is_same_v<P, bool>)
        return data.data != 0;
    else if constexpr (std::is_same_v<P, float>)
        return float(int32_t(data.data));
    else if constexpr (std::is_integral_v<P> || std::is_enum_v<P>)
        return P(data.data);
    else
        return reinterpret_cast<P>(data.data);
}

template<class M> struct MethodTraits;
template<class C> struct MethodTraits<void (C::*)()>
{
    typedef C Class;
    typedef void Param;
};
template<class C, class P> struct MethodTraits<void (C::*)(P)>
{
    typedef C Class;
    typedef P Param;
};
} // namespace MessageDetail

// Registers a member function `void C::F()` or `void C::F(P)` as class C's handler of a
// message; P is bool, float, an integer or enumeration, or a pointer to an engine class
// (which gives the parameter class). Call from C's class initialisation callback.
template<auto Method>
void RegisterMessageMethod(const MessageIdentifier& message)
{
    typedef MessageDetail::MethodTraits<decltype(Method)> Traits;
    typedef typename Traits::Class C;
    typedef typename Traits::Param P;
    MessageHandlerFunction handler = [](Object* receiver, int, MessageData& data) {
        if constexpr (std::is_same_v<P, void>)
        {
            (void)data;
            (static_cast<C*>(receiver)->*Method)();
        }
        else
            (static_cast<C*>(receiver)->*Method)(MessageDetail::ValueOf<P>(data));
    };
    RegisterMessageHandler(C::kClassID, message, handler, MessageDetail::ParameterClassOf<P>());
}
