#pragma once
#include <string>

// Platform events bound for scripts, recorded when scripts must not run and delivered once per frame
// by the player loop.

// Invokes a static script method of the engine's script API; plugged in by the script host.
typedef void (*PlatformEventInvoker)(const char* className, const char* methodName);
// Delivers one message from native code to a script object; plugged in by the script host.
typedef void (*PlatformMessageSender)(const std::string& objectName, const std::string& methodName, const std::string& text);

void SetPlatformEventHandlers(PlatformEventInvoker invoker, PlatformMessageSender sender);

void QueueDisplaysUpdatedEvent();
void QueueBannerWasClickedEvent();
void QueueBannerWasLoadedEvent();
void QueueInterstitialWasLoadedEvent();

// Safe from any thread; delivered in the order queued.
void QueuePlatformMessage(const char* objectName, const char* methodName, const char* text);

// Once per frame: the pending events in slot order (each once), then the queued messages.
void DeliverQueuedPlatformEvents();
