#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

// Messages from native code of any thread to scripts: a game-object name, a method name and a
// text, delivered once per frame on the main thread by the player loop, which finds the game
// object by name and calls the named method of its scripts with the text.

struct QueuedScriptMessage
{
    std::string objectName;
    std::string methodName;
    std::string text;
};

struct ScriptMessageQueue
{
    std::mutex mutex;                    // guards messages; held only to append and to read
    std::vector<QueuedScriptMessage> messages; // arrival order; emptying keeps the storage
};

// The process's queue. Made once, safely from any thread; the app shell makes it at start-up.
ScriptMessageQueue& GetScriptMessageQueue();

// Any thread, also a script during a drain. Null names and a null text are taken as empty.
void QueueScriptMessage(const char* objectName, const char* methodName, const char* text);

// Delivers one message: -1 when no game object active in the hierarchy has that name or path,
// 0 when one was found but none of its scripts has the method, 1 when at least one had it.
// Plugged in by the script host.
typedef int (*ScriptMessageDeliverer)(const char* objectName, const char* methodName, const char* text, size_t length);
void SetScriptMessageDeliverer(ScriptMessageDeliverer deliverer);

// Main thread: delivers every queued message in order, those queued while it runs included,
// then empties the queue. An undeliverable message is printed on the console and dropped. The
// lock is never held while a script runs, so a script may wait for a thread that queues.
void DispatchQueuedScriptMessages(ScriptMessageQueue& queue);
// The player-loop step: the process queue's drain.
void DispatchScriptMessages();
