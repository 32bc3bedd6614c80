#pragma once

// Platform events bound for scripts, recorded when scripts must not run and delivered once per frame
// by the player loop.

// Invokes a static script method of the engine's script API; plugged in by the script host.
typedef void (*PlatformEventInvoker)(const char* className, const char* methodName);

void SetPlatformEventInvoker(PlatformEventInvoker invoker);

void QueueDisplaysUpdatedEvent();
void QueueBannerWasClickedEvent();
void QueueBannerWasLoadedEvent();
void QueueInterstitialWasLoadedEvent();

// Once per frame: the pending events in slot order, each once. (Messages to script objects go
// through the script-message queue.)
void DeliverQueuedPlatformEvents();
