#pragma once

#include "Application/PlatformValue.h"

#include <functional>
#include <string>

// The platform's notification centre: native code posts named notifications, observers receive
// those of the names they asked for, optionally only from one sender. Delivery runs on the main
// thread: a post made there is delivered before Post returns; a post from another thread waits
// until the main thread's run loop delivers it (DeliverQueued).

struct PlatformNotification
{
    std::string name;
    const void* object = nullptr;   // the sender
    PlatformValueRef userInfo;      // may be null
};

class NotificationCenter
{
public:
    using Handler = std::function<void(const PlatformNotification&)>;

    static NotificationCenter& Default();

    // The observer is only an identity (for removal); a null sender means any sender.
    void AddObserver(const void* observer, const std::string& name, const void* sender, Handler handler);
    // Every registration of the observer, or those of one name.
    void RemoveObserver(const void* observer);
    void RemoveObserver(const void* observer, const std::string& name);

    void Post(const std::string& name, const void* object = nullptr, PlatformValueRef userInfo = nullptr);
    // Delivers what other threads posted since the last call (main thread).
    void DeliverQueued();

    // Registrations now held (for tests and the leak report).
    std::size_t ObserverCount() const;
    void RemoveAllObservers();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

private:
    struct Impl;
    Impl* m_Impl;
    void Deliver(const PlatformNotification& notification);
};

// The application's six life-cycle notifications, posted by the application object right after
// its delegate has handled the same event.
extern const char* const kApplicationDidFinishLaunchingNotification;
extern const char* const kApplicationDidBecomeActiveNotification;
extern const char* const kApplicationWillResignActiveNotification;
extern const char* const kApplicationDidEnterBackgroundNotification;
extern const char* const kApplicationWillEnterForegroundNotification;
extern const char* const kApplicationWillTerminateNotification;

// A platform object: what the platform's containers and delegate lists hold.
class PlatformObject
{
public:
    virtual ~PlatformObject() = default;
};

// An object that hears of the application's life cycle. Every handler is optional: a listener
// says which it has in LifeCycleHandlers, and only those are registered.
class LifeCycleListener : public PlatformObject
{
public:
    enum Handler : unsigned
    {
        kDidFinishLaunching = 1u << 0,
        kDidBecomeActive = 1u << 1,
        kWillResignActive = 1u << 2,
        kDidEnterBackground = 1u << 3,
        kWillEnterForeground = 1u << 4,
        kWillTerminate = 1u << 5
    };
    virtual unsigned LifeCycleHandlers() const { return 0; }

    virtual void didFinishLaunching(const PlatformNotification&) {}
    virtual void didBecomeActive(const PlatformNotification&) {}
    virtual void willResignActive(const PlatformNotification&) {}
    virtual void didEnterBackground(const PlatformNotification&) {}
    virtual void willEnterForeground(const PlatformNotification&) {}
    virtual void willTerminate(const PlatformNotification&) {}
};

// Registers the listener with the default centre for each life-cycle notification whose handler
// it has, any sender. A second call registers it again; the listener removes itself
// (NotificationCenter::RemoveObserver) before it goes away.
void AddAppLifecycleObserver(LifeCycleListener* listener);
