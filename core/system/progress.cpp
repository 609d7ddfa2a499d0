/*
 * Ties a read to its watcher through a thread-local pointer, so readers need no progress argument.
 * ScopedReadProgress sets the pointer and restores the earlier one when destroyed, so scopes nest.
 * A report stores the share, runs the hook if there is one, and only then looks for a cancel and
 * throws.
 */
#include "core/system/progress.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace memoral {

namespace {

thread_local ReadProgress* current = nullptr;

std::mutex& HookGuard()
{
    static std::mutex guard;
    return guard;
}

std::function<void(ReadProgress&)>& Hook()
{
    static std::function<void(ReadProgress&)> hook;
    return hook;
}

std::atomic<bool> hooked { false };

} // namespace

void ReadProgress::Cancel()
{
    cancelled_ = true;
    cancelled_.notify_all();
}

void ReadProgress::Set(qint64 done, qint64 total)
{
    if (total <= 0)
        return;
    // Clamping comes first, so 5 of 4 gives 1000; multiplying before the division keeps the
    // fraction, so 1 of 3 gives 333.
    const qint64 share = std::clamp<qint64>(done, 0, total) * 1000 / total;
    permille_ = static_cast<int>(share);
}

ScopedReadProgress::ScopedReadProgress(ReadProgress& progress)
    : previous_(std::exchange(current, &progress))
{
}

ScopedReadProgress::~ScopedReadProgress()
{
    current = previous_;
}

void CheckReadCancelled()
{
    ReadProgress* progress = current;
    if (progress == nullptr)
        return;
    if (hooked.load()) {
        // Copied under the lock but run outside it, so a hook that waits does not block
        // SetReadProgressHook.
        std::function<void(ReadProgress&)> hook;
        {
            const std::lock_guard lock(HookGuard());
            hook = Hook();
        }
        if (hook)
            hook(*progress);
    }
    if (progress->Cancelled())
        throw ReadCancelled();
}

void ReportReadProgress(qint64 done, qint64 total)
{
    if (ReadProgress* progress = current)
        progress->Set(done, total);
    CheckReadCancelled();
}

void SetReadProgressHook(std::function<void(ReadProgress&)> hook)
{
    const std::lock_guard lock(HookGuard());
    hooked = static_cast<bool>(hook);
    Hook() = std::move(hook);
}

} // namespace memoral
