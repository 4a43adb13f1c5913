#pragma once

#include <atomic>
#include <memory>

// Lets the owner of a worker task stop a blocking adapter operation between
// its commands without widening the adapter's interface: the task installs
// its flag for its own thread, and the command runner and the waits of the
// running operation read it. Any thread.
namespace pavo::platform {

using CancelFlag = std::shared_ptr<std::atomic_bool>;

inline CancelFlag makeCancelFlag()
{
    return std::make_shared<std::atomic_bool>(false);
}

class CancellationScope
{
public:
    explicit CancellationScope(CancelFlag flag);
    ~CancellationScope();
    CancellationScope(const CancellationScope &) = delete;
    CancellationScope &operator=(const CancellationScope &) = delete;

    // True when the flag installed on the calling thread has been raised.
    static bool cancelled();

private:
    CancelFlag m_flag;
    const std::atomic_bool *m_previous;
};

} // namespace pavo::platform
