#pragma once

#include <functional>
#include <mutex>
#include <thread>

// Work started on a thread of its own while the program starts, waited for
// where its result is needed, or at the latest as the program ends.
class AsideWork
{
public:
    AsideWork() = default;
    AsideWork(const AsideWork&) = delete;
    AsideWork& operator=(const AsideWork&) = delete;
    ~AsideWork() { wait(); }

    // False, and nothing started, while earlier work has not been waited for.
    bool start(std::function<void()> work)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_thread.joinable())
            return false;
        m_thread = std::thread(std::move(work));
        return true;
    }

    // True when there was work started and not yet waited for.
    bool wait()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_thread.joinable())
            return false;
        m_thread.join();
        return true;
    }

private:
    std::mutex m_mutex;
    std::thread m_thread;
};
