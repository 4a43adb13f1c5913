/*
 * Keeps one flag pointer per thread; nested scopes must end in reverse order, on their own thread,
 * each restoring the pointer it replaced.
 */
#include "OperationCancel.h"

namespace pavo::platform {
namespace {
thread_local const std::atomic_bool *t_current = nullptr;
}

CancellationScope::CancellationScope(CancelFlag flag) : m_flag(std::move(flag)), m_previous(t_current)
{
    t_current = m_flag.get();
}

CancellationScope::~CancellationScope()
{
    t_current = m_previous;
}

bool CancellationScope::cancelled()
{
    return t_current && t_current->load();
}

} // namespace pavo::platform
