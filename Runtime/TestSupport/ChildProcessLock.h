#pragma once
// An exclusive advisory lock on a file held by a child process, as another program holds one,
// until the object goes away.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

class ChildProcessLock
{
public:
    explicit ChildProcessLock(const std::string& path)
    {
        if (pipe(m_Ready) != 0 || pipe(m_Release) != 0)
            return;
        m_Child = fork();
        if (m_Child == 0)
        {
            const int fd = open(path.c_str(), O_RDONLY);
            const char done = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 1 : 0;
            (void)!write(m_Ready[1], &done, 1);
            char wait;
            (void)!read(m_Release[0], &wait, 1);
            _exit(0);
        }
        char held = 0;
        m_Held = m_Child > 0 && read(m_Ready[0], &held, 1) == 1 && held == 1;
    }
    ~ChildProcessLock() { Release(); }
    // Whether the child took the lock.
    bool IsHeld() const { return m_Held; }
    // Lets the child go and waits for it.
    void Release()
    {
        if (m_Child > 0)
        {
            const char go = 1;
            (void)!write(m_Release[1], &go, 1);
            int status = 0;
            waitpid(m_Child, &status, 0);
            m_Child = -1;
        }
        int* fds[] = {&m_Ready[0], &m_Ready[1], &m_Release[0], &m_Release[1]};
        for (int* fd : fds)
            if (*fd >= 0)
            {
                close(*fd);
                *fd = -1;
            }
        m_Held = false;
    }

private:
    int m_Ready[2] = {-1, -1};
    int m_Release[2] = {-1, -1};
    pid_t m_Child = -1;
    bool m_Held = false;
};
