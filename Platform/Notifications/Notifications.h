#pragma once

#include "Application/PlatformValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Application;
struct ScriptedInputEvent;

// Local notifications (alerts the application schedules for a date or shows at once) and
// remote ones (pushed by a service; this host has none, so registration always fails), the
// lists of those the application received, the device token and the registration error.
// Everything here runs on the main thread.

// The platform's local notification. Strings that are not set are absent (nullopt).
class PlatformLocalNotification
{
public:
    PlatformLocalNotification();

    std::optional<double> fireDate;   // seconds since 2001-01-01 00:00:00 UTC
    std::string timeZone;             // a zone name of the system's zone data; empty: none
    int repeatInterval = 0;           // calendar-unit bits (kCalendarUnit...); 0: fires once
    std::string repeatCalendar;       // calendar identifier; empty: the current calendar
    std::optional<std::string> alertBody;
    std::optional<std::string> alertAction;
    bool hasAction = true;
    std::optional<std::string> alertLaunchImage;
    int applicationIconBadgeNumber = 0;
    std::optional<std::string> soundName;
    PlatformValueRef userInfo;        // a dictionary, or null

    // Copies keep the identity, so a copy handed out can cancel what was scheduled.
    uint64_t identity() const { return m_Identity; }
    std::unique_ptr<PlatformLocalNotification> Copy() const;
    // The notification's content as a dictionary (what observers of a received one get).
    PlatformValueRef AsPlatformValue() const;

private:
    uint64_t m_Identity;
};

// The sound name meaning "the platform's default sound".
extern const char* const kLocalNotificationDefaultSoundName;

// Calendar-unit bits of repeat intervals.
enum CalendarUnit : int
{
    kCalendarUnitEra = 2,
    kCalendarUnitYear = 4,
    kCalendarUnitMonth = 8,
    kCalendarUnitDay = 16,
    kCalendarUnitHour = 32,
    kCalendarUnitMinute = 64,
    kCalendarUnitSecond = 128,
    kCalendarUnitWeek = 256,
    kCalendarUnitWeekday = 512,
    kCalendarUnitWeekdayOrdinal = 1024,
    kCalendarUnitQuarter = 2048
};

// Calendars by the index scripts use (0 gregorian ... 10 ISO 8601): the identifier, or "" for
// an index the table does not hold; and the index of an identifier, 0 when it is not there.
const char* CalendarIdentifierForIndex(int index);
int CalendarIndexForIdentifier(const std::string& identifier);
// The calendar used when a notification names none.
const char* CurrentCalendarIdentifier();

// Whether the system's zone data knows the name (a relative path below the zone folder of a
// zone file; nothing that steps out of it).
bool IsKnownTimeZone(const std::string& name);
// The date one repeat interval after the given one, counted in the zone's local time (the
// system's local zone when the name is empty); the date itself when the interval repeats
// nothing.
double NextRepeatDate(double secondsSince2001, int repeatInterval, const std::string& timeZone);

// A received remote notification, read from its payload.
struct RemoteNotificationRecord
{
    std::string alertBody;
    bool hasAction = true;
    int32_t badge = 0;
    std::string soundName;
    PlatformValueRef userInfo;   // every top-level entry but "aps"; null when there was none

    static std::unique_ptr<RemoteNotificationRecord> FromPayload(const PlatformValueRef& payload);
    std::unique_ptr<RemoteNotificationRecord> Copy() const;
};

// The application controller's entry points.
void AppendReceivedLocalNotification(const PlatformLocalNotification& notification);
void AppendReceivedRemoteNotification(const PlatformValueRef& payload);
void SetRemoteNotificationDeviceToken(const PlatformValueRef& token);
// Stores the error's description (an "other" value's text, or a string), "unknown error" when
// it has none.
void SetRemoteNotificationRegistrationError(const PlatformValueRef& error);

// The received lists and the remote registration state.
int GetReceivedLocalNotificationCount();
const PlatformLocalNotification* GetReceivedLocalNotification(int index);
int GetReceivedRemoteNotificationCount();
const RemoteNotificationRecord* GetReceivedRemoteNotification(int index);
void ClearReceivedLocalNotifications();
void ClearReceivedRemoteNotifications();
const PlatformValueRef& GetRemoteNotificationDeviceToken();
const std::string& GetRemoteNotificationRegistrationError();

// Registration with the push service: the token and the error are cleared, then the platform
// answers on a later run-loop turn, here always with the error "remote notifications are not
// available".
void RegisterForRemoteNotificationTypes(int types);
void UnregisterForRemoteNotifications();
int GetEnabledRemoteNotificationTypes();

// The scheduler of local notifications, on the platform clock. A notification whose date has
// come is shown (logged "Local notification: <alert body>") and, while the application is
// active, delivered to it; one that repeats is scheduled again one interval later.
class LocalNotificationScheduler
{
public:
    static LocalNotificationScheduler& Shared();

    // The application that receives notifications (its run loop services the scheduler).
    void Attach(Application* application);
    Application* GetApplication() const { return m_Application; }

    void Schedule(const PlatformLocalNotification& notification);
    void PresentNow(const PlatformLocalNotification& notification);
    void Cancel(const PlatformLocalNotification& notification);
    void CancelAll();
    const std::vector<std::unique_ptr<PlatformLocalNotification>>& Scheduled() const { return m_Scheduled; }

    // The platform's date now: the wall clock when the scheduler first looked, advanced by the
    // application's frame clock (so a stepped clock steps the date too).
    double Now();
    // Fires every notification due at the given date.
    void Service(double now);

    void Reset();

private:
    void Fire(const PlatformLocalNotification& notification);

    Application* m_Application = nullptr;
    std::vector<std::unique_ptr<PlatformLocalNotification>> m_Scheduled;
    bool m_HaveBase = false;
    double m_BaseDate = 0;
    uint64_t m_BaseClock = 0;
};

// What the application controller does with what the platform tells it: each posts its
// notification on the default centre with the sender as object, then keeps what it carries
// for scripts. The address dictionary holds only the arguments given ("url",
// "sourceApplication", "annotation").
void PostReceivedLocalNotification(const void* sender, const PlatformLocalNotification& notification);
void PostReceivedRemoteNotification(const void* sender, const PlatformValueRef& payload);
void PostRegisteredForRemoteNotifications(const void* sender, const PlatformValueRef& deviceToken);
void PostFailedToRegisterForRemoteNotifications(const void* sender, const PlatformValueRef& error);
void PostOpenURL(const void* sender, const PlatformValueRef& url, const PlatformValueRef& sourceApplication,
                 const PlatformValueRef& annotation);

// An absolute address: a scheme (a letter, then letters, digits, '+', '-', '.'), ':', then at
// least one character and no spaces or control characters.
bool IsValidURL(const std::string& url);

// Deliveries from the input file to the application. A payload that is not valid JSON, or an
// address that does not parse, is logged as one error naming the line and delivers nothing.
void DeliverScriptedLocalNotification(Application& application, const std::string& alertBody);
bool DeliverScriptedRemoteNotification(Application& application, const std::string& payloadJSON, int line);
bool DeliverScriptedOpenURL(Application& application, const std::string& url, const std::string& sourceApplication, int line);
// Delivers an input-file event that carries a notification or an address; answers false for
// any other event (left to the input feed).
bool DeliverScriptedPlatformEvent(Application& application, const ScriptedInputEvent& event);
