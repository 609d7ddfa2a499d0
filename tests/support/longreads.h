#pragma once

#include <atomic>
#include <functional>

namespace memoral {
class ProgressDialog;
class ReadProgress;
} // namespace memoral

namespace memoral::test {

// Long reads made on purpose: every read that reports its progress is held at its first
// report until the test releases it or the read is cancelled, so its progress dialog comes
// up however fast the machine is. Ends the hold when it goes.
class ReadHold
{
public:
    ReadHold();
    ~ReadHold();
    ReadHold(const ReadHold&) = delete;
    ReadHold& operator=(const ReadHold&) = delete;

    // Lets the held reads and all later ones go on.
    void Release();
    // Whether a read reached the hold.
    bool Reached() const { return reached_.load(); }

private:
    std::atomic<bool> released_ { false };
    std::atomic<bool> reached_ { false };
};

// Runs gesture on the next progress dialog that comes up, from the event loop that shows it
// (the read's own), once; the dialog is what the user sees then. Ends with the object.
class OnProgressDialog
{
public:
    explicit OnProgressDialog(std::function<void(ProgressDialog&)> gesture);
    ~OnProgressDialog();
    OnProgressDialog(const OnProgressDialog&) = delete;
    OnProgressDialog& operator=(const OnProgressDialog&) = delete;

    bool Shown() const { return shown_; }

private:
    class Watch;
    Watch* watch_;
    bool shown_ = false;
};

} // namespace memoral::test
