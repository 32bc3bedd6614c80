// Local and remote notifications for scripts: the natives of LocalNotification,
// RemoteNotification and NotificationServices, and the converters between platform values and
// the runtime's collections.
#include "Notifications/Bindings/NotificationBindings.h"

#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingMethod.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/object.h>

#include <cstring>

namespace
{
const char* const kInvalidType = "Invalid key/value type.";

MonoClass* Corlib(const char* nameSpace, const char* name)
{
    return mono_class_from_name(mono_get_corlib(), nameSpace, name);
}

// A collection or date method, found through the host's method cache: the first instance method
// of the name. Each name used here has one method, so it takes the parameters asked for; a name
// whose first method takes others (an overload) is looked up by its parameter count instead.
MonoMethod* Method(MonoClass* klass, const char* name, int parameters)
{
    if (!klass)
        return nullptr;
    ScriptingMethodPtr method = GetScriptingHost().methods.GetMethod(klass, name, kScriptingMethodInstanceOnly);
    if (method != nullptr && ScriptingMethodGetParamCount(method) == parameters)
        return method->monoMethod;
    return mono_class_get_method_from_name(klass, name, parameters);
}

// The class's native-pointer field (the wrapper's m_Ptr).
MonoClassField* PointerField(MonoObject* object)
{
    return mono_class_get_field_from_name(mono_object_get_class(object), "m_Ptr");
}

void* ReadHandle(MonoObject* self)
{
    void* pointer = nullptr;
    if (MonoClassField* field = self ? PointerField(self) : nullptr)
        mono_field_get_value(self, field, &pointer);
    return pointer;
}

void WriteHandle(MonoObject* self, void* pointer)
{
    if (MonoClassField* field = self ? PointerField(self) : nullptr)
        mono_field_set_value(self, field, &pointer);
}

PlatformLocalNotification* Local(MonoObject* self)
{
    return static_cast<PlatformLocalNotification*>(ReadHandle(self));
}

// A wrapper of an engine-namespace class made without its script constructor, owning pointer.
MonoObject* NewWrapper(const char* className, void* pointer)
{
    MonoClass* klass = GetScriptingHost().assemblies.FindEngineClass(className, false);
    MonoObject* object = klass ? mono_object_new(mono_domain_get(), klass) : nullptr;
    if (object)
        WriteHandle(object, pointer);
    return object;
}

// A new wrapper that owns the copy (freed by the wrapper's Destroy), or null.
template <typename T> MonoObject* HandOut(const char* className, std::unique_ptr<T> copy)
{
    MonoObject* wrapper = NewWrapper(className, copy.get());
    if (wrapper)
        copy.release();
    return wrapper;
}

MonoObject* Fail(bool& failed)
{
    if (!failed)
        RaiseOrbelException("%s", kInvalidType);
    failed = true;
    return nullptr;
}

// Calls the object's implementation of an interface or class method; an exception of the
// call counts as an unconvertible value.
MonoObject* Call(MonoObject* object, MonoMethod* method, void** args, bool& failed)
{
    if (!object || !method)
        return Fail(failed);
    MonoMethod* target = mono_object_get_virtual_method(object, method);
    if (!target)
        return Fail(failed);
    void* self = mono_class_is_valuetype(mono_object_get_class(object)) ? mono_object_unbox(object) : object;
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(target, self, args, &exception);
    if (exception)
        return Fail(failed);
    return result;
}

template <typename T> T Unboxed(MonoObject* boxed)
{
    T value{};
    if (boxed)
        std::memcpy(&value, mono_object_unbox(boxed), sizeof(T));
    return value;
}

MonoObject* NewObject(MonoClass* klass, bool& failed)
{
    MonoObject* object = klass ? mono_object_new(mono_domain_get(), klass) : nullptr;
    if (!object)
        return Fail(failed);
    mono_runtime_object_init(object);
    return object;
}

bool Implements(MonoClass* klass, MonoClass* interfaceClass)
{
    return interfaceClass && mono_class_is_assignable_from(interfaceClass, klass);
}

// Seconds since 2001 <-> DateTime ticks.
const int64_t kReferenceDateTicks = 631139040000000000LL;

MonoObject* NewDateTime(double secondsSince2001, bool& failed)
{
    MonoClass* klass = Corlib("System", "DateTime");
    static MonoMethod* ctor = nullptr;
    if (!ctor && klass)
    {
        MonoMethodDesc* desc = mono_method_desc_new(":.ctor(long)", false);
        ctor = mono_method_desc_search_in_class(desc, klass);
        mono_method_desc_free(desc);
    }
    if (!ctor)
        return Fail(failed);
    int64_t ticks = int64_t(secondsSince2001 * 10000000.0) + kReferenceDateTicks;
    MonoObject* boxed = mono_object_new(mono_domain_get(), klass);
    void* args[] = {&ticks};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(ctor, mono_object_unbox(boxed), args, &exception);
    return exception ? Fail(failed) : boxed;
}

MonoObject* NewArrayList(bool& failed)
{
    return NewObject(Corlib("System.Collections", "ArrayList"), failed);
}

void ArrayListAdd(MonoObject* list, MonoObject* element, bool& failed)
{
    void* args[] = {element};
    Call(list, Method(Corlib("System.Collections", "IList"), "Add", 1), args, failed);
}

// Runs the enumeration of a collection: each Current (or key and value) to the visitor.
template <typename Visit> bool Enumerate(MonoObject* collection, bool dictionary, bool& failed, Visit visit)
{
    MonoClass* enumerable = Corlib("System.Collections", dictionary ? "IDictionary" : "IEnumerable");
    MonoObject* enumerator = Call(collection, Method(enumerable, "GetEnumerator", 0), nullptr, failed);
    if (failed || !enumerator)
    {
        Fail(failed);
        return false;
    }
    MonoMethod* moveNext = Method(Corlib("System.Collections", "IEnumerator"), "MoveNext", 0);
    MonoClass* dictEnumerator = Corlib("System.Collections", "IDictionaryEnumerator");
    MonoMethod* current = Method(Corlib("System.Collections", "IEnumerator"), "get_Current", 0);
    MonoMethod* key = Method(dictEnumerator, "get_Key", 0);
    MonoMethod* value = Method(dictEnumerator, "get_Value", 0);
    // Enough for any real collection; a hostile enumerator that never ends is cut off.
    for (int guard = 0; guard < (1 << 24); ++guard)
    {
        MonoObject* more = Call(enumerator, moveNext, nullptr, failed);
        if (failed)
            return false;
        if (!Unboxed<bool>(more))
            return true;
        bool ok;
        if (dictionary)
        {
            MonoObject* k = Call(enumerator, key, nullptr, failed);
            MonoObject* v = failed ? nullptr : Call(enumerator, value, nullptr, failed);
            ok = !failed && visit(k, v);
        }
        else
        {
            MonoObject* c = Call(enumerator, current, nullptr, failed);
            ok = !failed && visit(c, nullptr);
        }
        if (!ok)
            return false;
    }
    Fail(failed);
    return false;
}

std::optional<std::string> OptionalText(MonoObject* text)
{
    if (!text)
        return std::nullopt;
    return ScriptingStringToStdString(reinterpret_cast<MonoString*>(text));
}

MonoObject* TextOrNull(const std::optional<std::string>& text)
{
    return text ? reinterpret_cast<MonoObject*>(ScriptingStringNewFromStdString(*text)) : nullptr;
}

std::optional<std::string>* StringField(PlatformLocalNotification& n, NotificationStringField field)
{
    switch (field)
    {
        case kNotificationAlertBody: return &n.alertBody;
        case kNotificationAlertAction: return &n.alertAction;
        case kNotificationAlertLaunchImage: return &n.alertLaunchImage;
        case kNotificationSoundName: return &n.soundName;
    }
    return nullptr;
}

// A notification argument of schedule, present and cancel: null raises the null-reference
// exception; a wrapper without its notification does nothing.
PlatformLocalNotification* Argument(MonoObject* notification)
{
    if (!RaiseNullExceptionIfNull(notification))
        return nullptr;
    return Local(notification);
}

const RemoteNotificationRecord kEmptyRecord;
}

// ---- converters

ScriptingObjectPtr PlatformDictionaryToHashtable(const PlatformValueRef& dictionary, bool& failed)
{
    MonoObject* table = NewObject(Corlib("System.Collections", "Hashtable"), failed);
    if (!table)
        return nullptr;
    MonoMethod* add = Method(Corlib("System.Collections", "IDictionary"), "Add", 2);
    if (!dictionary)
        return table;
    for (const PlatformValue::Entry& entry : dictionary->entries())
    {
        if (!entry.first->Is(PlatformValue::kString))
            return Fail(failed);
        MonoObject* key = reinterpret_cast<MonoObject*>(ScriptingStringNewFromStdString(entry.first->text()));
        MonoObject* value = PlatformObjectToScriptObject(entry.second, failed);
        if (failed)
            return nullptr;
        if (key && value)
        {
            void* args[] = {key, value};
            Call(table, add, args, failed);
            if (failed)
                return nullptr;
        }
    }
    return table;
}

ScriptingObjectPtr PlatformObjectToScriptObject(const PlatformValueRef& value, bool& failed)
{
    if (!value)
        return nullptr;
    MonoDomain* domain = mono_domain_get();
    switch (value->kind())
    {
        case PlatformValue::kDictionary: return PlatformDictionaryToHashtable(value, failed);
        case PlatformValue::kArray:
        {
            MonoObject* list = NewArrayList(failed);
            for (const PlatformValueRef& element : value->elements())
            {
                if (failed)
                    return nullptr;
                MonoObject* converted = PlatformObjectToScriptObject(element, failed);
                if (converted && !failed)
                    ArrayListAdd(list, converted, failed);
            }
            return failed ? nullptr : list;
        }
        case PlatformValue::kString: return reinterpret_cast<MonoObject*>(ScriptingStringNewFromStdString(value->text()));
        case PlatformValue::kData:
        {
            MonoObject* list = NewArrayList(failed);
            for (uint8_t byte : value->bytes())
            {
                if (failed)
                    return nullptr;
                ArrayListAdd(list, mono_value_box(domain, mono_get_byte_class(), &byte), failed);
            }
            return failed ? nullptr : list;
        }
        case PlatformValue::kDate: return NewDateTime(value->date(), failed);
        case PlatformValue::kNumber:
        {
            const std::string& code = value->typeCode();
            if (code == "c")
            {
                MonoBoolean b = value->boolValue();
                return mono_value_box(domain, mono_get_boolean_class(), &b);
            }
            if (code == "d")
            {
                double d = value->doubleValue();
                return mono_value_box(domain, mono_get_double_class(), &d);
            }
            if (code == "f")
            {
                float f = float(value->doubleValue());
                return mono_value_box(domain, mono_get_single_class(), &f);
            }
            if (code == "i")
            {
                int32_t i = int32_t(value->integerValue());
                return mono_value_box(domain, mono_get_int32_class(), &i);
            }
            if (code == "q")
            {
                int64_t q = value->integerValue();
                return mono_value_box(domain, mono_get_int64_class(), &q);
            }
            return nullptr;
        }
        case PlatformValue::kOther: break;
    }
    return Fail(failed);
}

PlatformValueRef HashtableToPlatformDictionary(ScriptingObjectPtr table, bool& failed)
{
    PlatformValueRef dictionary = PlatformValue::Dictionary();
    MonoClass* stringClass = mono_get_string_class();
    Enumerate(table, true, failed, [&](MonoObject* key, MonoObject* value) {
        if (!key || mono_object_get_class(key) != stringClass)
        {
            Fail(failed);
            return false;
        }
        PlatformValueRef converted = ScriptObjectToPlatformObject(value, failed);
        if (failed)
            return false;
        if (converted)
            dictionary->Set(ScriptingStringToStdString(reinterpret_cast<MonoString*>(key)), converted);
        return true;
    });
    return failed ? nullptr : dictionary;
}

PlatformValueRef ScriptObjectToPlatformObject(ScriptingObjectPtr value, bool& failed)
{
    // Null keys and values are skipped, like values that convert to nothing.
    if (!value || failed)
        return nullptr;
    MonoClass* klass = mono_object_get_class(value);
    if (Implements(klass, Corlib("System.Collections", "IDictionary")))
        return HashtableToPlatformDictionary(value, failed);
    MonoClass* listClass = Corlib("System.Collections", "IList");
    if (Implements(klass, listClass))
    {
        MonoObject* countObject = Call(value, Method(Corlib("System.Collections", "ICollection"), "get_Count", 0), nullptr, failed);
        if (failed)
            return nullptr;
        const int count = Unboxed<int32_t>(countObject);
        MonoClass* byteClass = mono_get_byte_class();
        bool bytes = false;
        if (count > 0)
        {
            int32_t zero = 0;
            void* args[] = {&zero};
            MonoObject* first = Call(value, Method(listClass, "get_Item", 1), args, failed);
            if (failed)
                return nullptr;
            bytes = first && mono_object_get_class(first) == byteClass;
        }
        PlatformValueRef array = PlatformValue::Array();
        std::vector<uint8_t> data;
        Enumerate(value, false, failed, [&](MonoObject* element, MonoObject*) {
            if (bytes)
            {
                if (!element || mono_object_get_class(element) != byteClass)
                {
                    Fail(failed);
                    return false;
                }
                data.push_back(Unboxed<uint8_t>(element));
                return true;
            }
            PlatformValueRef converted = ScriptObjectToPlatformObject(element, failed);
            if (converted)
                array->Append(converted);
            return !failed;
        });
        if (failed)
            return nullptr;
        return bytes ? PlatformValue::Data(std::move(data)) : array;
    }
    if (klass == mono_get_string_class())
        return PlatformValue::String(ScriptingStringToStdString(reinterpret_cast<MonoString*>(value)));
    if (klass == Corlib("System", "DateTime"))
    {
        MonoObject* universal = Call(value, Method(klass, "ToUniversalTime", 0), nullptr, failed);
        MonoObject* ticks = failed ? nullptr : Call(universal, Method(klass, "get_Ticks", 0), nullptr, failed);
        if (failed)
            return nullptr;
        return PlatformValue::Date(double(Unboxed<int64_t>(ticks) - kReferenceDateTicks) / 10000000.0);
    }
    if (klass == mono_get_int32_class())
        return PlatformValue::Int32(Unboxed<int32_t>(value));
    // All 64 bits reach the platform.
    if (klass == mono_get_int64_class())
        return PlatformValue::Int64(Unboxed<int64_t>(value));
    if (klass == mono_get_single_class())
        return PlatformValue::Float(Unboxed<float>(value));
    if (klass == mono_get_double_class())
        return PlatformValue::Double(Unboxed<double>(value));
    if (klass == mono_get_boolean_class())
        return PlatformValue::Bool(Unboxed<MonoBoolean>(value) != 0);
    Fail(failed);
    return nullptr;
}

// ---- LocalNotification

void LocalNotification_InitWrapper(ScriptingObjectPtr self)
{
    WriteHandle(self, new PlatformLocalNotification);
}

void LocalNotification_Destroy(ScriptingObjectPtr self)
{
    if (PlatformLocalNotification* n = Local(self))
    {
        WriteHandle(self, nullptr);
        delete n;
    }
}

double LocalNotification_GetFireDate(ScriptingObjectPtr self)
{
    PlatformLocalNotification* n = Local(self);
    return n && n->fireDate ? *n->fireDate : 0.0;
}

void LocalNotification_SetFireDate(ScriptingObjectPtr self, double seconds)
{
    if (PlatformLocalNotification* n = Local(self))
        n->fireDate = seconds;
}

ScriptingObjectPtr LocalNotification_GetTimeZone(ScriptingObjectPtr self)
{
    PlatformLocalNotification* n = Local(self);
    return n && !n->timeZone.empty() ? TextOrNull(n->timeZone) : nullptr;
}

void LocalNotification_SetTimeZone(ScriptingObjectPtr self, ScriptingObjectPtr name)
{
    PlatformLocalNotification* n = Local(self);
    if (!n)
        return;
    // Null or a name the zone data does not know leaves no time zone.
    const std::optional<std::string> text = OptionalText(name);
    n->timeZone = text && IsKnownTimeZone(*text) ? *text : std::string();
}

int LocalNotification_GetRepeatInterval(ScriptingObjectPtr self)
{
    PlatformLocalNotification* n = Local(self);
    return n ? n->repeatInterval : 0;
}

void LocalNotification_SetRepeatInterval(ScriptingObjectPtr self, int interval)
{
    if (PlatformLocalNotification* n = Local(self))
        n->repeatInterval = interval;
}

int LocalNotification_GetRepeatCalendar(ScriptingObjectPtr self)
{
    PlatformLocalNotification* n = Local(self);
    return CalendarIndexForIdentifier(n && !n->repeatCalendar.empty() ? n->repeatCalendar : std::string(CurrentCalendarIdentifier()));
}

void LocalNotification_SetRepeatCalendar(ScriptingObjectPtr self, int index)
{
    PlatformLocalNotification* n = Local(self);
    if (!n || unsigned(index) >= 11u)
        return;
    const char* identifier = CalendarIdentifierForIndex(index);
    if (*identifier)
        n->repeatCalendar = identifier;
}

ScriptingObjectPtr LocalNotification_GetString(ScriptingObjectPtr self, NotificationStringField field)
{
    PlatformLocalNotification* n = Local(self);
    return n ? TextOrNull(*StringField(*n, field)) : nullptr;
}

void LocalNotification_SetString(ScriptingObjectPtr self, NotificationStringField field, ScriptingObjectPtr text)
{
    if (PlatformLocalNotification* n = Local(self))
        *StringField(*n, field) = OptionalText(text);
}

bool LocalNotification_GetHasAction(ScriptingObjectPtr self)
{
    PlatformLocalNotification* n = Local(self);
    return n && n->hasAction;
}

void LocalNotification_SetHasAction(ScriptingObjectPtr self, bool value)
{
    if (PlatformLocalNotification* n = Local(self))
        n->hasAction = value;
}

int LocalNotification_GetBadge(ScriptingObjectPtr self)
{
    PlatformLocalNotification* n = Local(self);
    return n ? n->applicationIconBadgeNumber : 0;
}

void LocalNotification_SetBadge(ScriptingObjectPtr self, int value)
{
    if (PlatformLocalNotification* n = Local(self))
        n->applicationIconBadgeNumber = value;
}

ScriptingObjectPtr LocalNotification_GetDefaultSoundName()
{
    return TextOrNull(std::string(kLocalNotificationDefaultSoundName));
}

ScriptingObjectPtr LocalNotification_GetUserInfo(ScriptingObjectPtr self)
{
    PlatformLocalNotification* n = Local(self);
    if (!n)
        return nullptr;
    bool failed = false;
    return PlatformDictionaryToHashtable(n->userInfo, failed);
}

void LocalNotification_SetUserInfo(ScriptingObjectPtr self, ScriptingObjectPtr dictionary)
{
    PlatformLocalNotification* n = Local(self);
    if (!n)
        return;
    // Null clears the user info; a table that cannot be converted leaves it as it was.
    if (!dictionary)
    {
        n->userInfo = nullptr;
        return;
    }
    bool failed = false;
    PlatformValueRef converted = HashtableToPlatformDictionary(dictionary, failed);
    if (!failed)
        n->userInfo = converted;
}

// ---- RemoteNotification

const RemoteNotificationRecord& RemoteNotification_Get(ScriptingObjectPtr self)
{
    const RemoteNotificationRecord* r = static_cast<const RemoteNotificationRecord*>(ReadHandle(self));
    return r ? *r : kEmptyRecord;
}

ScriptingObjectPtr RemoteNotification_GetUserInfo(ScriptingObjectPtr self)
{
    bool failed = false;
    return PlatformDictionaryToHashtable(RemoteNotification_Get(self).userInfo, failed);
}

void RemoteNotification_Destroy(ScriptingObjectPtr self)
{
    if (RemoteNotificationRecord* r = static_cast<RemoteNotificationRecord*>(ReadHandle(self)))
    {
        WriteHandle(self, nullptr);
        delete r;
    }
}

// ---- NotificationServices

ScriptingObjectPtr NotificationServices_GetLocalNotification(int index)
{
    const PlatformLocalNotification* n = GetReceivedLocalNotification(index);
    if (!n)
    {
        RaiseOrbelException("Index out of bounds.");
        return nullptr;
    }
    return HandOut("LocalNotification", n->Copy());
}

void NotificationServices_ScheduleLocalNotification(ScriptingObjectPtr notification)
{
    if (PlatformLocalNotification* n = Argument(notification))
        LocalNotificationScheduler::Shared().Schedule(*n);
}

void NotificationServices_PresentLocalNotificationNow(ScriptingObjectPtr notification)
{
    if (PlatformLocalNotification* n = Argument(notification))
        LocalNotificationScheduler::Shared().PresentNow(*n);
}

void NotificationServices_CancelLocalNotification(ScriptingObjectPtr notification)
{
    if (PlatformLocalNotification* n = Argument(notification))
        LocalNotificationScheduler::Shared().Cancel(*n);
}

void NotificationServices_CancelAllLocalNotifications()
{
    LocalNotificationScheduler::Shared().CancelAll();
}

ScriptingArrayPtr NotificationServices_GetScheduledLocalNotifications()
{
    const auto& scheduled = LocalNotificationScheduler::Shared().Scheduled();
    MonoClass* klass = GetScriptingHost().assemblies.FindEngineClass("LocalNotification", false);
    if (!klass)
        return nullptr;
    ScriptingArrayPtr array = ScriptingArrayNew(klass, int(scheduled.size()));
    for (std::size_t i = 0; i < scheduled.size(); ++i)
    {
        ScriptingArraySetObjectElement(array, int(i), HandOut("LocalNotification", scheduled[i]->Copy()));
    }
    return array;
}

ScriptingObjectPtr NotificationServices_GetRemoteNotification(int index)
{
    const RemoteNotificationRecord* r = GetReceivedRemoteNotification(index);
    if (!r)
    {
        RaiseOrbelException("Index out of bounds.");
        return nullptr;
    }
    return HandOut("RemoteNotification", r->Copy());
}

ScriptingArrayPtr NotificationServices_GetDeviceToken()
{
    const PlatformValueRef& token = GetRemoteNotificationDeviceToken();
    if (!token)
        return nullptr;
    const std::vector<uint8_t>& bytes = token->bytes();
    ScriptingArrayPtr array = ScriptingArrayNew(mono_get_byte_class(), int(bytes.size()));
    if (!bytes.empty())
        std::memcpy(ScriptingArrayElementAddress(array, 0, 1), bytes.data(), bytes.size());
    return array;
}

ScriptingObjectPtr NotificationServices_GetRegistrationError()
{
    const std::string& error = GetRemoteNotificationRegistrationError();
    return error.empty() ? nullptr : TextOrNull(error);
}
