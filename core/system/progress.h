#pragma once

#include <QtGlobal>
#include <atomic>
#include <exception>
#include <functional>

namespace memoral {

// How far a long read has come and whether it is still wanted, shared between the thread
// that reads and the window that shows it. The readers of large inputs (tables, question
// files, other trainers' files) report to the progress of their thread now and then; a
// report after Cancel throws ReadCancelled, so the read stops within a report's distance
// and nothing it built is kept.
class ReadProgress
{
public:
    void Cancel();
    bool Cancelled() const { return cancelled_.load(); }
    // Until Cancel (for tests that hold a read until it is cancelled).
    void WaitForCancel() const { cancelled_.wait(false); }

    // The share done, in thousandths.
    int Permille() const { return permille_.load(); }
    void Set(qint64 done, qint64 total);

private:
    std::atomic<bool> cancelled_ { false };
    std::atomic<int> permille_ { 0 };
};

// Thrown out of a read whose progress was cancelled. No Error: it is no failure to tell.
class ReadCancelled final : public std::exception
{
public:
    const char* what() const noexcept override { return "read cancelled"; }
};

// While it lives, the reads on this thread report to progress.
class ScopedReadProgress
{
public:
    explicit ScopedReadProgress(ReadProgress& progress);
    ~ScopedReadProgress();
    ScopedReadProgress(const ScopedReadProgress&) = delete;
    ScopedReadProgress& operator=(const ScopedReadProgress&) = delete;

private:
    ReadProgress* previous_;
};

// A reader's report that done of total (bytes, lines) are behind it; throws ReadCancelled
// once its progress was cancelled. Nothing when no progress watches the thread.
void ReportReadProgress(qint64 done, qint64 total);
// Only the look for a cancel, where a reader has no figure to give.
void CheckReadCancelled();

// Tests: runs at each report on the reading thread, before the look for a cancel (a test
// holds a read there until it is cancelled); an empty one removes it.
void SetReadProgressHook(std::function<void(ReadProgress&)> hook);

} // namespace memoral
