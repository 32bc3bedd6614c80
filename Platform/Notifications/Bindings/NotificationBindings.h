#pragma once
// Natives of the notification classes for scripts, and the converters between platform values
// and the runtime's collections (Hashtable, ArrayList, boxed numbers, DateTime).
#include "Mono/ScriptingTypes.h"
#include "Notifications/Notifications.h"

#include <string>

enum NotificationStringField
{
    kNotificationAlertBody,
    kNotificationAlertAction,
    kNotificationAlertLaunchImage,
    kNotificationSoundName
};

void LocalNotification_InitWrapper(ScriptingObjectPtr self);
void LocalNotification_Destroy(ScriptingObjectPtr self);
double LocalNotification_GetFireDate(ScriptingObjectPtr self);
void LocalNotification_SetFireDate(ScriptingObjectPtr self, double secondsSince2001);
ScriptingObjectPtr LocalNotification_GetTimeZone(ScriptingObjectPtr self);
void LocalNotification_SetTimeZone(ScriptingObjectPtr self, ScriptingObjectPtr name);
int LocalNotification_GetRepeatInterval(ScriptingObjectPtr self);
void LocalNotification_SetRepeatInterval(ScriptingObjectPtr self, int interval);
int LocalNotification_GetRepeatCalendar(ScriptingObjectPtr self);
void LocalNotification_SetRepeatCalendar(ScriptingObjectPtr self, int index);
ScriptingObjectPtr LocalNotification_GetString(ScriptingObjectPtr self, NotificationStringField field);
void LocalNotification_SetString(ScriptingObjectPtr self, NotificationStringField field, ScriptingObjectPtr text);
bool LocalNotification_GetHasAction(ScriptingObjectPtr self);
void LocalNotification_SetHasAction(ScriptingObjectPtr self, bool value);
int LocalNotification_GetBadge(ScriptingObjectPtr self);
void LocalNotification_SetBadge(ScriptingObjectPtr self, int value);
ScriptingObjectPtr LocalNotification_GetDefaultSoundName();
ScriptingObjectPtr LocalNotification_GetUserInfo(ScriptingObjectPtr self);
void LocalNotification_SetUserInfo(ScriptingObjectPtr self, ScriptingObjectPtr dictionary);

// The record of a remote notification object; an empty record once it is destroyed.
const RemoteNotificationRecord& RemoteNotification_Get(ScriptingObjectPtr self);
ScriptingObjectPtr RemoteNotification_GetUserInfo(ScriptingObjectPtr self);
void RemoteNotification_Destroy(ScriptingObjectPtr self);

ScriptingObjectPtr NotificationServices_GetLocalNotification(int index);
void NotificationServices_ScheduleLocalNotification(ScriptingObjectPtr notification);
void NotificationServices_PresentLocalNotificationNow(ScriptingObjectPtr notification);
void NotificationServices_CancelLocalNotification(ScriptingObjectPtr notification);
void NotificationServices_CancelAllLocalNotifications();
ScriptingArrayPtr NotificationServices_GetScheduledLocalNotifications();
ScriptingObjectPtr NotificationServices_GetRemoteNotification(int index);
ScriptingArrayPtr NotificationServices_GetDeviceToken();
ScriptingObjectPtr NotificationServices_GetRegistrationError();

// Platform value -> script value: a null result with no exception pending means "no value";
// an unconvertible value raises OrbelException "Invalid key/value type." (failed is set).
ScriptingObjectPtr PlatformObjectToScriptObject(const PlatformValueRef& value, bool& failed);
ScriptingObjectPtr PlatformDictionaryToHashtable(const PlatformValueRef& dictionary, bool& failed);
// Script value -> platform value, the same way round; null converts to null.
PlatformValueRef ScriptObjectToPlatformObject(ScriptingObjectPtr value, bool& failed);
PlatformValueRef HashtableToPlatformDictionary(ScriptingObjectPtr table, bool& failed);
