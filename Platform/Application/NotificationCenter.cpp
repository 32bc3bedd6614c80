/*
 * Keeps one list of registrations, in the order they were added, and runs the handlers whose name
 * and sender match a posted notification. A post on the main thread goes straight to Deliver; one
 * from another thread is parked in a queue, which DeliverQueued later empties through the same
 * Deliver. The mutex guards that queue alone, so adding, removing and delivering belong on the
 * main thread. AddAppLifecycleObserver builds on this by turning a listener's handler bits into
 * registrations with the default centre.
 */
#include "Application/NotificationCenter.h"

#include "Foundation/Threads/CurrentThread.h"

#include <algorithm>
#include <mutex>
#include <vector>

const char* const kApplicationDidFinishLaunchingNotification = "ApplicationDidFinishLaunchingNotification";
const char* const kApplicationDidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
const char* const kApplicationWillResignActiveNotification = "ApplicationWillResignActiveNotification";
const char* const kApplicationDidEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
const char* const kApplicationWillEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
const char* const kApplicationWillTerminateNotification = "ApplicationWillTerminateNotification";

struct NotificationCenter::Impl
{
    struct Registration
    {
        // Counts up from 1 and is not reused, so Deliver can find a registration again after the
        // vector has shifted or reallocated.
        uint64_t id;
        // Compared by address and not dereferenced here.
        const void* observer;
        std::string name;
        const void* sender;
        Handler handler;
    };
    std::vector<Registration> registrations;
    uint64_t nextID = 1;

    std::mutex queueMutex;
    std::vector<PlatformNotification> queued;
};

NotificationCenter::NotificationCenter() : m_Impl(new Impl) {}
NotificationCenter::~NotificationCenter() { delete m_Impl; }

NotificationCenter& NotificationCenter::Default()
{
    // Never destroyed: observers that are themselves static objects remove themselves while the
    // program ends, in whatever order their destructors run.
    static NotificationCenter* center = new NotificationCenter;
    return *center;
}

void NotificationCenter::AddObserver(const void* observer, const std::string& name, const void* sender, Handler handler)
{
    // An empty handler is refused because Deliver reads an empty one as "registration gone".
    if (!handler)
        return;
    // Duplicates are kept: an observer added twice for one name is called twice per post.
    m_Impl->registrations.push_back({m_Impl->nextID++, observer, name, sender, std::move(handler)});
}

void NotificationCenter::RemoveObserver(const void* observer)
{
    auto& r = m_Impl->registrations;
    r.erase(std::remove_if(r.begin(), r.end(), [&](const Impl::Registration& e) { return e.observer == observer; }), r.end());
}

void NotificationCenter::RemoveObserver(const void* observer, const std::string& name)
{
    auto& r = m_Impl->registrations;
    r.erase(std::remove_if(r.begin(), r.end(), [&](const Impl::Registration& e) { return e.observer == observer && e.name == name; }),
            r.end());
}

void NotificationCenter::Post(const std::string& name, const void* object, PlatformValueRef userInfo)
{
    PlatformNotification notification{name, object, std::move(userInfo)};
    if (!CurrentThreadIsMainThread())
    {
        // The lock covers just the push; no handler runs on the posting thread.
        std::lock_guard<std::mutex> lock(m_Impl->queueMutex);
        m_Impl->queued.push_back(std::move(notification));
        return;
    }
    Deliver(notification);
}

void NotificationCenter::Deliver(const PlatformNotification& notification)
{
    // The handlers of this notification are picked before any runs: one that registers or
    // removes observers changes who hears the next notification, and a registration removed
    // by an earlier handler of this one is not called any more.
    std::vector<uint64_t> ids;
    // With registrations 1 (any sender), 2 (sender A) and 3 (sender B), a post from A picks 1 and
    // 2. A post with a null object reaches only those that accept any sender.
    for (const Impl::Registration& r : m_Impl->registrations)
        if (r.name == notification.name && (r.sender == nullptr || r.sender == notification.object))
            ids.push_back(r.id);
    for (uint64_t id : ids)
    {
        // Called through a copy: the handler may add or remove registrations, which could move or
        // destroy the stored function while it is running.
        Handler handler;
        for (const Impl::Registration& r : m_Impl->registrations)
            if (r.id == id)
            {
                handler = r.handler;
                break;
            }
        if (handler)
            handler(notification);
    }
}

void NotificationCenter::DeliverQueued()
{
    std::vector<PlatformNotification> queued;
    {
        // The queue is swapped out so that handlers run without the lock. Other threads can go on
        // posting meanwhile, and what they add waits for the next call.
        std::lock_guard<std::mutex> lock(m_Impl->queueMutex);
        queued.swap(m_Impl->queued);
    }
    for (const PlatformNotification& notification : queued)
        Deliver(notification);
}

std::size_t NotificationCenter::ObserverCount() const
{
    return m_Impl->registrations.size();
}

void NotificationCenter::RemoveAllObservers()
{
    m_Impl->registrations.clear();
}

void AddAppLifecycleObserver(LifeCycleListener* listener)
{
    if (!listener)
        return;
    struct Row
    {
        LifeCycleListener::Handler handler;
        const char* name;
        void (LifeCycleListener::*method)(const PlatformNotification&);
    };
    // Ties each handler bit to its notification and method; a new life-cycle event needs a row
    // here as well as its bit.
    static const Row kRows[] = {
        {LifeCycleListener::kDidFinishLaunching, kApplicationDidFinishLaunchingNotification, &LifeCycleListener::didFinishLaunching},
        {LifeCycleListener::kDidBecomeActive, kApplicationDidBecomeActiveNotification, &LifeCycleListener::didBecomeActive},
        {LifeCycleListener::kWillResignActive, kApplicationWillResignActiveNotification, &LifeCycleListener::willResignActive},
        {LifeCycleListener::kDidEnterBackground, kApplicationDidEnterBackgroundNotification, &LifeCycleListener::didEnterBackground},
        {LifeCycleListener::kWillEnterForeground, kApplicationWillEnterForegroundNotification, &LifeCycleListener::willEnterForeground},
        {LifeCycleListener::kWillTerminate, kApplicationWillTerminateNotification, &LifeCycleListener::willTerminate},
    };
    // Read once, at registration: a mask that changes later has no effect on what is already
    // registered.
    const unsigned handlers = listener->LifeCycleHandlers();
    for (const Row& row : kRows)
        if (handlers & row.handler)
        {
            auto method = row.method;
            // The lambda holds a plain pointer, so the listener must outlive its registrations.
            // The identity stored is the LifeCycleListener address; removal has to pass that same
            // address, which can differ from a derived object's under multiple inheritance.
            NotificationCenter::Default().AddObserver(listener, row.name, nullptr,
                                                      [listener, method](const PlatformNotification& n) { (listener->*method)(n); });
        }
}
