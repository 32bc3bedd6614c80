/*
 * Keeps the state of local and remote notifications for the application and implements the
 * scheduler that fires local ones. Content copied into the scheduler waits there until a run-loop
 * turn finds its date reached; it then goes to the active application or is only logged. The Post
 * functions are the way back: they post to the notification centre first and then store the result
 * in file-level lists and registration state, which the getters read by index. Stored
 * notifications are deep copies, so later changes to the caller's object do not reach them. The
 * remaining functions do calendar and time zone arithmetic and turn input-file events into
 * deliveries. None of the shared state is locked, so it relies on the main-thread rule.
 */
#include "Notifications/Notifications.h"

#include "Application/Application.h"
#include "Application/DeviceInfo.h"
#include "Application/NotificationCenter.h"
#include "Application/PlatformValueJSON.h"
#include "Foundation/Logging/LogAssert.h"
#include "PlatformInput/ScriptedInput.h"

#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

const char* const kLocalNotificationDefaultSoundName = "LocalNotificationDefaultSoundName";

namespace
{
uint64_t gNextIdentity = 1;

// Both lists own their records through pointers. Appending may move the pointers but not the
// records, so a record obtained from a getter stays valid until its list is cleared.
std::vector<std::unique_ptr<PlatformLocalNotification>> gReceivedLocal;
std::vector<std::unique_ptr<RemoteNotificationRecord>> gReceivedRemote;
PlatformValueRef gDeviceToken;
std::string gRegistrationError;

// The position in this table is the index scripts use, so entries must keep their order. Only the
// first seven, up to "japanese" at index 6, are offered before version 4.0; a new entry also needs
// kCalendarCount raised.
const char* const kCalendars[] = {"gregorian", "buddhist", "chinese", "hebrew", "islamic", "islamic-civil",
                                  "japanese", "roc", "persian", "indian", "iso8601"};
const int kCalendarCount = 11;

// How many of the calendars the system has: all from version 4.0 on, the first seven before.
int AvailableCalendars()
{
    // The version is compared once, on the first call, and the count is kept for the rest of the
    // run.
    static const int count = CompareVersionStrings(GetSystemVersion(), "4.0") >= 0 ? kCalendarCount : 7;
    return count;
}

void LogLocalNotification(const PlatformLocalNotification& notification)
{
    ConsolePrintf("Local notification: %s\n", notification.alertBody ? notification.alertBody->c_str() : "");
}

// Keeps "not set" apart from "set to empty text": the first gives null, the second a string value
// of length zero.
PlatformValueRef OptionalString(const std::optional<std::string>& text)
{
    return text ? PlatformValue::String(*text) : nullptr;
}

// Runs the call with the C library's local time set to the zone (empty: left as it is).
template <typename Call>
auto InTimeZone(const std::string& zone, Call call)
{
    // TZ belongs to the whole process, so the zone is changed just for the length of the call and
    // then put back. The call has to finish its conversions inside and return plain values, since
    // local time means something else again afterwards.
    if (zone.empty())
        return call();
    const char* previous = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer getenv returned.
    const std::string saved = previous ? previous : "";
    // The leading colon makes the C library read the value as a zone file name rather than as a
    // POSIX rule such as "EST5EDT".
    setenv("TZ", (":" + zone).c_str(), 1);
    tzset();
    auto result = call();
    // A TZ that was absent has to be removed again; setting it to an empty string would select UTC
    // instead of the system's local zone.
    if (previous)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    return result;
}
}

// ---- local notifications

PlatformLocalNotification::PlatformLocalNotification() : m_Identity(gNextIdentity++) {}

// The copy constructor carries the identity over, where the default constructor would draw a new
// one. It also leaves both objects referring to one userInfo dictionary, so that is replaced with
// a deep copy.
std::unique_ptr<PlatformLocalNotification> PlatformLocalNotification::Copy() const
{
    std::unique_ptr<PlatformLocalNotification> copy(new PlatformLocalNotification(*this));
    if (userInfo)
        copy->userInfo = userInfo->DeepCopy();
    return copy;
}

// Builds a snapshot: userInfo is copied deeply, so an observer that alters the dictionary does not
// alter the notification. The date and the zone are entered only when they are set.
PlatformValueRef PlatformLocalNotification::AsPlatformValue() const
{
    PlatformValueRef d = PlatformValue::Dictionary();
    if (fireDate)
        d->Set("fireDate", PlatformValue::Date(*fireDate));
    if (!timeZone.empty())
        d->Set("timeZone", PlatformValue::String(timeZone));
    d->Set("repeatInterval", PlatformValue::Int32(repeatInterval));
    d->Set("alertBody", OptionalString(alertBody));
    d->Set("alertAction", OptionalString(alertAction));
    d->Set("hasAction", PlatformValue::Bool(hasAction));
    d->Set("alertLaunchImage", OptionalString(alertLaunchImage));
    d->Set("applicationIconBadgeNumber", PlatformValue::Int32(applicationIconBadgeNumber));
    d->Set("soundName", OptionalString(soundName));
    if (userInfo)
        d->Set("userInfo", userInfo->DeepCopy());
    return d;
}

const char* CalendarIdentifierForIndex(int index)
{
    // The unsigned comparison covers both ends in one test: -1 becomes 4294967295, which is beyond
    // any count, and gives "".
    if (unsigned(index) >= unsigned(AvailableCalendars()))
        return "";
    return kCalendars[index];
}

// The result 0 is also gregorian's own index, so a caller cannot tell an unknown identifier from
// that calendar. Calendars the system version does not offer count as unknown too.
int CalendarIndexForIdentifier(const std::string& identifier)
{
    for (int i = 0; i < AvailableCalendars(); ++i)
        if (identifier == kCalendars[i])
            return i;
    return 0;
}

const char* CurrentCalendarIdentifier()
{
    return kCalendars[0];
}

// Checks the form of the name before touching the file system, then requires a regular file that
// starts with the zone data signature. "Europe/Paris" can pass, while "Europe" alone is a folder
// and fails the S_ISREG test.
bool IsKnownTimeZone(const std::string& name)
{
    // Zone names are relative paths of letters, digits and "+-_/", never stepping upwards.
    if (name.empty() || name.size() > 128 || name[0] == '/' || name.find("..") != std::string::npos)
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' || c == '+'))
            return false;
    const std::string path = "/usr/share/zoneinfo/" + name;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char magic[4] = {};
    const bool ok = std::fread(magic, 1, 4, f) == 4 && std::memcmp(magic, "TZif", 4) == 0;
    std::fclose(f);
    return ok;
}

double NextRepeatDate(double since2001, int interval, const std::string& zone)
{
    // The smallest unit of the interval decides; a calendar unit with no length (era) repeats
    // nothing.
    struct Step
    {
        int unit;
        int seconds, days, months;
    };
    // Ordered from the shortest step to the longest, because the search stops at the first match.
    // For day and hour together (16 + 32 = 48) the hour row is found first, so the notification
    // repeats every 3600 seconds.
    static const Step kSteps[] = {
        {kCalendarUnitSecond, 1, 0, 0},       {kCalendarUnitMinute, 60, 0, 0},  {kCalendarUnitHour, 3600, 0, 0},
        {kCalendarUnitDay, 0, 1, 0},          {kCalendarUnitWeekday, 0, 1, 0},  {kCalendarUnitWeek, 0, 7, 0},
        {kCalendarUnitWeekdayOrdinal, 0, 7, 0}, {kCalendarUnitMonth, 0, 0, 1},  {kCalendarUnitQuarter, 0, 0, 3},
        {kCalendarUnitYear, 0, 0, 12},
    };
    const Step* step = nullptr;
    for (const Step& s : kSteps)
        if (interval & s.unit)
        {
            step = &s;
            break;
        }
    // Returning the date unchanged is the signal for "does not repeat"; Service relies on it to
    // end its loop and drop the notification.
    if (!step || !std::isfinite(since2001))
        return since2001;
    // Seconds, minutes and hours have a fixed length, so they are added directly and need no zone.
    // Days and months go through local time, where a day may last 23 or 25 hours.
    if (step->seconds)
        return since2001 + step->seconds;
    // time_t holds whole seconds here, so the fraction is set aside and added back at the end.
    // Using floor keeps it non-negative for dates before 2001 as well: -0.5 splits into -1 and
    // 0.5.
    const double whole = std::floor(since2001);
    const time_t t = time_t(whole) + time_t(PlatformValue::kReferenceDateUnixSeconds);
    // A zone the system does not know is treated like no zone, and the step is counted in the
    // system's local time.
    const std::string usable = IsKnownTimeZone(zone) ? zone : std::string();
    const time_t next = InTimeZone(usable, [&] {
        tm local;
        localtime_r(&t, &local);
        // The day may run past the end of the month; mktime normalises it, so January 32 becomes
        // February 1.
        local.tm_mday += step->days;
        if (step->months)
        {
            // The same day of a later month, or that month's last day when it is shorter
            // (January 31 -> February 28).
            const int months = local.tm_year * 12 + local.tm_mon + step->months;
            // Counting in months carries the year over. December 2013 (year 113, month 11) plus a
            // quarter is 113 * 12 + 11 + 3 = 1370, which splits into year 114 and month 2, March
            // 2014.
            local.tm_year = months / 12;
            local.tm_mon = months % 12;
            static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            const int year = local.tm_year + 1900;
            const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
            const int last = kDays[local.tm_mon] + (local.tm_mon == 1 && leap ? 1 : 0);
            // Without this limit mktime would carry the extra days over, and February 31, 2013
            // would come out as March 3.
            if (local.tm_mday > last)
                local.tm_mday = last;
        }
        local.tm_isdst = -1;   // the wall-clock time is kept across a change of daylight time
        return mktime(&local);
    });
    return double(next - time_t(PlatformValue::kReferenceDateUnixSeconds)) + (since2001 - whole);
}

// ---- remote notifications

std::unique_ptr<RemoteNotificationRecord> RemoteNotificationRecord::FromPayload(const PlatformValueRef& payload)
{
    std::unique_ptr<RemoteNotificationRecord> r(new RemoteNotificationRecord);
    if (!payload || !payload->Is(PlatformValue::kDictionary))
        return r;
    for (const PlatformValue::Entry& entry : payload->entries())
    {
        const PlatformValueRef& key = entry.first;
        const PlatformValueRef& value = entry.second;
        // Only the "aps" entry is interpreted; everything else goes to userInfo. {"aps": {"alert":
        // "Hi", "badge": 3}, "id": 7} gives the body "Hi", the badge 3 and a userInfo of {"id":
        // 7}. An "aps" that is not a dictionary is skipped and does not end up in userInfo either.
        if (key->Is(PlatformValue::kString) && key->text() == "aps")
        {
            if (!value->Is(PlatformValue::kDictionary))
                continue;
            if (PlatformValueRef alert = value->Get("alert"))
            {
                // The alert is either plain text or a dictionary, of which the body and the
                // "show-view" flag are used. A value of an unexpected type leaves the record's
                // default in place.
                if (alert->Is(PlatformValue::kDictionary))
                {
                    PlatformValueRef body = alert->Get("body");
                    if (body && body->Is(PlatformValue::kString))
                        r->alertBody = body->text();
                    PlatformValueRef showView = alert->Get("show-view");
                    if (showView && showView->Is(PlatformValue::kNumber))
                        r->hasAction = showView->boolValue();
                }
                else if (alert->Is(PlatformValue::kString))
                    r->alertBody = alert->text();
            }
            PlatformValueRef badge = value->Get("badge");
            if (badge && badge->Is(PlatformValue::kNumber))
            {
                const int64_t b = badge->integerValue();
                // Clamped rather than cut to 32 bits: 3000000000 becomes 2147483647, where a plain
                // cast would give a negative badge.
                r->badge = b > INT32_MAX ? INT32_MAX : b < INT32_MIN ? INT32_MIN : int32_t(b);
            }
            PlatformValueRef sound = value->Get("sound");
            if (sound && sound->Is(PlatformValue::kString))
                r->soundName = sound->text();
            continue;
        }
        // Created on the first entry other than "aps", so userInfo stays null for a payload that
        // carries none.
        if (!r->userInfo)
            r->userInfo = PlatformValue::Dictionary();
        r->userInfo->Set(key->DeepCopy(), value->DeepCopy());
    }
    return r;
}

std::unique_ptr<RemoteNotificationRecord> RemoteNotificationRecord::Copy() const
{
    std::unique_ptr<RemoteNotificationRecord> copy(new RemoteNotificationRecord(*this));
    if (userInfo)
        copy->userInfo = userInfo->DeepCopy();
    return copy;
}

// ---- the application's entry points and the received lists

void AppendReceivedLocalNotification(const PlatformLocalNotification& notification)
{
    gReceivedLocal.push_back(notification.Copy());
}

void AppendReceivedRemoteNotification(const PlatformValueRef& payload)
{
    gReceivedRemote.push_back(RemoteNotificationRecord::FromPayload(payload));
}

void SetRemoteNotificationDeviceToken(const PlatformValueRef& token)
{
    gDeviceToken = token ? token->DeepCopy() : nullptr;
}

void SetRemoteNotificationRegistrationError(const PlatformValueRef& error)
{
    // A failure always leaves some text here, so an empty string can stand for "no error".
    gRegistrationError = error && !error->text().empty() ? error->text() : "unknown error";
}

int GetReceivedLocalNotificationCount() { return int(gReceivedLocal.size()); }
int GetReceivedRemoteNotificationCount() { return int(gReceivedRemote.size()); }

const PlatformLocalNotification* GetReceivedLocalNotification(int index)
{
    return index >= 0 && index < int(gReceivedLocal.size()) ? gReceivedLocal[index].get() : nullptr;
}

const RemoteNotificationRecord* GetReceivedRemoteNotification(int index)
{
    return index >= 0 && index < int(gReceivedRemote.size()) ? gReceivedRemote[index].get() : nullptr;
}

void ClearReceivedLocalNotifications() { gReceivedLocal.clear(); }
void ClearReceivedRemoteNotifications() { gReceivedRemote.clear(); }
// Returns a reference to the stored token itself, so a caller that holds on to it sees later
// registrations replace or clear it.
const PlatformValueRef& GetRemoteNotificationDeviceToken() { return gDeviceToken; }
const std::string& GetRemoteNotificationRegistrationError() { return gRegistrationError; }

// With an application attached, the error stays empty until the delayed call reports the failure;
// without one there is no run loop to wait for, so it is stored at once. The requested types have
// no effect on the answer.
void RegisterForRemoteNotificationTypes(int types)
{
    gRegistrationError.clear();
    gDeviceToken = nullptr;
    (void)types;
    // There is no push service on this host: the platform answers with its error on a later turn.
    if (Application* app = LocalNotificationScheduler::Shared().GetApplication())
        app->PerformAfterDelay([app] {
            app->FailedToRegisterForRemoteNotifications(PlatformValue::Other("remote notifications are not available"));
        });
    else
        gRegistrationError = "remote notifications are not available";
}

void UnregisterForRemoteNotifications()
{
    gRegistrationError.clear();
    gDeviceToken = nullptr;
}

int GetEnabledRemoteNotificationTypes()
{
    return 0;
}

// ---- the scheduler

LocalNotificationScheduler& LocalNotificationScheduler::Shared()
{
    static LocalNotificationScheduler scheduler;
    return scheduler;
}

void LocalNotificationScheduler::Attach(Application* application)
{
    // The new application brings its own clock, so the base taken from the previous one is
    // discarded and Now() takes a fresh one.
    m_Application = application;
    m_HaveBase = false;
    if (application)
        application->AddRunLoopSource([this](Application& app) {
            // A source added for an earlier application remains in that application's run loop;
            // the comparison makes it do nothing once another one is attached.
            if (m_Application == &app && !m_Scheduled.empty())
                Service(Now());
        });
}

// The wall clock is read only when there is no base yet; from then on the date follows the frame
// clock, which counts nanoseconds. With a base date of 1000 and a base clock of 5000000000, a
// clock of 7500000000 gives 1002.5.
double LocalNotificationScheduler::Now()
{
    const uint64_t clock = m_Application ? m_Application->GetClock().Now() : 0;
    if (!m_HaveBase)
    {
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        m_BaseDate = double(ts.tv_sec - PlatformValue::kReferenceDateUnixSeconds) + ts.tv_nsec * 1e-9;
        m_BaseClock = clock;
        m_HaveBase = true;
    }
    return m_BaseDate + double(clock - m_BaseClock) * 1e-9;
}

void LocalNotificationScheduler::Schedule(const PlatformLocalNotification& notification)
{
    // Scheduling the same notification again replaces the earlier one.
    Cancel(notification);
    m_Scheduled.push_back(notification.Copy());
}

// Bypasses the schedule, so the date and the repeat interval are ignored. The copy keeps the
// delivered content steady even if the receiver changes the notification that was passed in.
void LocalNotificationScheduler::PresentNow(const PlatformLocalNotification& notification)
{
    std::unique_ptr<PlatformLocalNotification> copy = notification.Copy();
    Fire(*copy);
}

void LocalNotificationScheduler::Cancel(const PlatformLocalNotification& notification)
{
    // Matches by identity, not by content, so any copy cancels the scheduled one. After an erase
    // the next element moves into position i, which is why i advances only when nothing was
    // removed.
    for (std::size_t i = 0; i < m_Scheduled.size();)
        if (m_Scheduled[i]->identity() == notification.identity())
            m_Scheduled.erase(m_Scheduled.begin() + i);
        else
            ++i;
}

void LocalNotificationScheduler::CancelAll()
{
    m_Scheduled.clear();
}

void LocalNotificationScheduler::Service(double now)
{
    // The due ones leave the list before any is delivered: a receiver may schedule or cancel.
    std::vector<std::unique_ptr<PlatformLocalNotification>> due;
    for (std::size_t i = 0; i < m_Scheduled.size();)
    {
        // A notification without a date fires at once.
        if (!m_Scheduled[i]->fireDate || *m_Scheduled[i]->fireDate <= now)
        {
            // The move leaves a null pointer in the list, and the erase that follows removes it at
            // once. Cancel and this loop dereference every element, so no null may remain.
            due.push_back(std::move(m_Scheduled[i]));
            m_Scheduled.erase(m_Scheduled.begin() + i);
        }
        else
            ++i;
    }
    for (std::unique_ptr<PlatformLocalNotification>& n : due)
    {
        Fire(*n);
        // A notification without a date has nothing to count from, so it fires once even when an
        // interval is set.
        if (n->repeatInterval != 0 && n->fireDate)
        {
            // Counting starts from the planned date, not from now, so late servicing does not
            // shift the rhythm. An hourly one planned for 1000 and serviced at 9000 fires once,
            // passes over 4600 and 8200, and is scheduled again for 11800.
            double next = NextRepeatDate(*n->fireDate, n->repeatInterval, n->timeZone);
            // Repeats missed while the clock jumped are dropped, not delivered in a burst.
            for (int guard = 0; next <= now && next > *n->fireDate && guard < 100000; ++guard)
                next = NextRepeatDate(next, n->repeatInterval, n->timeZone);
            // An interval that repeats nothing gives back the same date, which is not later than
            // now, so the notification ends here. One that goes back into the list is later than
            // now and cannot be due again in the same pass.
            if (next > now)
            {
                n->fireDate = next;
                m_Scheduled.push_back(std::move(n));
            }
        }
    }
}

void LocalNotificationScheduler::Fire(const PlatformLocalNotification& notification)
{
    // The application hears it while active (and logs it as received); otherwise the platform
    // shows the alert by itself.
    if (m_Application && m_Application->IsActive())
        m_Application->ReceiveLocalNotification(notification);
    else
        LogLocalNotification(notification);
}

// Drops what is scheduled without firing it and lets the next Now() read the wall clock again. The
// attached application is kept.
void LocalNotificationScheduler::Reset()
{
    m_Scheduled.clear();
    m_HaveBase = false;
}

// ---- the controller's side

void PostReceivedLocalNotification(const void* sender, const PlatformLocalNotification& notification)
{
    // The entry is added to the received list last, so code that reads the list while the post is
    // under way does not find this notification there yet; it has the posted dictionary instead.
    LogLocalNotification(notification);
    NotificationCenter::Default().Post("kOrbelDidReceiveLocalNotification", sender, notification.AsPlatformValue());
    AppendReceivedLocalNotification(notification);
}

void PostReceivedRemoteNotification(const void* sender, const PlatformValueRef& payload)
{
    NotificationCenter::Default().Post("kOrbelDidReceiveRemoteNotification", sender, payload);
    AppendReceivedRemoteNotification(payload);
}

void PostRegisteredForRemoteNotifications(const void* sender, const PlatformValueRef& deviceToken)
{
    NotificationCenter::Default().Post("kOrbelDidRegisterForRemoteNotificationsWithDeviceToken", sender, deviceToken);
    SetRemoteNotificationDeviceToken(deviceToken);
}

void PostFailedToRegisterForRemoteNotifications(const void* sender, const PlatformValueRef& error)
{
    NotificationCenter::Default().Post("kOrbelDidFailToRegisterForRemoteNotificationsWithError", sender, error);
    SetRemoteNotificationRegistrationError(error);
}

void PostOpenURL(const void* sender, const PlatformValueRef& url, const PlatformValueRef& sourceApplication,
                 const PlatformValueRef& annotation)
{
    PlatformValueRef info = PlatformValue::Dictionary();
    info->Set("url", url);
    info->Set("sourceApplication", sourceApplication);
    info->Set("annotation", annotation);
    NotificationCenter::Default().Post("kOrbelOnOpenURL", sender, info);
}

bool IsValidURL(const std::string& url)
{
    const std::size_t colon = url.find(':');
    // The colon needs at least one character on either side, so "a:b" is the shortest form
    // accepted, while ":b" and "http:" are refused.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= url.size() || !std::isalpha(static_cast<unsigned char>(url[0])))
        return false;
    for (std::size_t i = 1; i < colon; ++i)
    {
        const char c = url[i];
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'))
            return false;
    }
    // The loop uses unsigned char so that bytes from 0x80 up, as in UTF-8 text, compare as large
    // values and pass; as signed values they would be negative and be taken for control
    // characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

// Goes straight to the application without passing through the scheduler, so it is delivered
// whether or not the application is active. The date is set to now, as if the notification had
// just come due.
void DeliverScriptedLocalNotification(Application& application, const std::string& alertBody)
{
    PlatformLocalNotification n;
    n.alertBody = alertBody;
    n.fireDate = LocalNotificationScheduler::Shared().Now();
    application.ReceiveLocalNotification(n);
}

bool DeliverScriptedRemoteNotification(Application& application, const std::string& payloadJSON, int line)
{
    PlatformValueRef payload;
    std::string error;
    // Text can parse and still be refused: an array such as [1] is valid JSON but not a
    // dictionary, and with no parser error to show the message says "not an object".
    if (!ParsePlatformValueJSON(payloadJSON, payload, error) || !payload->Is(PlatformValue::kDictionary))
    {
        ErrorStringMsg("Input line %d: the remote notification's payload is not a JSON object (%s)", line,
                       error.empty() ? "not an object" : error.c_str());
        return false;
    }
    application.ReceiveRemoteNotification(payload);
    return true;
}

bool DeliverScriptedOpenURL(Application& application, const std::string& url, const std::string& sourceApplication, int line)
{
    if (!IsValidURL(url))
    {
        // At most 80 characters of the address are logged, which keeps the message short for long
        // input.
        ErrorStringMsg("Input line %d: '%s' is not an address to open", line, url.substr(0, 80).c_str());
        return false;
    }
    application.OpenURL(PlatformValue::String(url), sourceApplication.empty() ? nullptr : PlatformValue::String(sourceApplication),
                        nullptr);
    return true;
}

// The answer tells whether the event was of a kind handled here, not whether delivery succeeded. A
// malformed payload or address still gives true, because its error is already logged and the input
// feed should not take the event up.
bool DeliverScriptedPlatformEvent(Application& application, const ScriptedInputEvent& e)
{
    switch (e.kind)
    {
        case ScriptedInputEvent::kLocalNotification: DeliverScriptedLocalNotification(application, e.text); return true;
        case ScriptedInputEvent::kRemoteNotification: DeliverScriptedRemoteNotification(application, e.text, e.line); return true;
        case ScriptedInputEvent::kOpenURL: DeliverScriptedOpenURL(application, e.text, e.source, e.line); return true;
        default: return false;
    }
}
