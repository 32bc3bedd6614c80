#pragma once
// A loading thread that lives through a benchmark's run, as the player's preload thread does: for
// each request it reads one file whole through the persistent manager, then waits for the main
// thread to integrate what it read.
#include "Serialization/Persistent/PersistentManager.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class BenchmarkLoadingThread
{
public:
    explicit BenchmarkLoadingThread(std::string path) : m_Path(std::move(path)), m_Thread([this] { Run(); }) {}
    ~BenchmarkLoadingThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Quit = true;
        }
        m_Changed.notify_all();
        m_Thread.join();
    }
    BenchmarkLoadingThread(const BenchmarkLoadingThread&) = delete;
    BenchmarkLoadingThread& operator=(const BenchmarkLoadingThread&) = delete;

    // Starts a load through the manager; the IDs go to `ids` once the reads are done.
    void Request(PersistentManager& manager, std::vector<int>& ids)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Manager = &manager;
            m_IDs = &ids;
            m_Read.store(false);
            m_Requested += 1;
        }
        m_Changed.notify_all();
    }
    // Set once the reads of the current request are done and its ID list is filled.
    bool Read() const { return m_Read.load(); }

    // One load through a fresh persistent manager, in frames of a 4 ms integration budget, each
    // frame calling `beforeIntegration` first (as the preload manager uploads queued textures
    // there); returns the number of frames once the thread is done with the request. The caller
    // deletes the objects and cleans the manager up.
    template<class BeforeIntegration> int64_t LoadInFrames(std::vector<int>& ids, BeforeIntegration beforeIntegration)
    {
        CreatePersistentManager();
        PersistentManager& manager = GetPersistentManager();
        manager.SetIntegrationPollInterval(0.001);
        ids.clear();
        // The ID list is read only once the loading thread has finished with the request.
        Request(manager, ids);
        int64_t frames = 0;
        for (bool done = false; !done;)
        {
            beforeIntegration();
            manager.IntegrateThreadLoadedObjects(0.004f);
            ++frames;
            done = Read() && !manager.HasThreadLoadedObjects();
            if (!done)
                std::this_thread::yield();
        }
        WaitUntilFinished();
        return frames;
    }
    // Waits until the current request has returned from its wait for the integration.
    void WaitUntilFinished()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [&] { return m_Finished == m_Requested; });
    }

private:
    void Run()
    {
        for (uint64_t served = 0;;)
        {
            PersistentManager* manager = nullptr;
            std::vector<int>* ids = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_Changed.wait(lock, [&] { return m_Quit || m_Requested != served; });
                if (m_Quit)
                    return;
                served = m_Requested;
                manager = m_Manager;
                ids = m_IDs;
            }
            manager->LoadFileCompletelyThreaded(m_Path, nullptr, ids, -1, false, nullptr);
            m_Read.store(true);
            manager->WaitForIntegration();
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Finished = served;
            }
            m_Changed.notify_all();
        }
    }

    const std::string m_Path;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    PersistentManager* m_Manager = nullptr;
    std::vector<int>* m_IDs = nullptr;
    uint64_t m_Requested = 0;
    uint64_t m_Finished = 0;
    bool m_Quit = false;
    std::atomic<bool> m_Read{false};
    std::thread m_Thread;
};
