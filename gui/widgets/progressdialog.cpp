/*
 * Runs work on a second thread while the calling thread waits briefly, then shows a modal dialog
 * and serves events in a local loop. The two threads share a progress object, which carries the
 * share done one way and the cancel the other, and a finished flag under a mutex. The worker posts
 * a quit to end the loop, and the caller joins it before reading a failure or returning.
 */
#include "gui/widgets/progressdialog.h"

#include "core/system/error.h"
#include "core/system/progress.h"
#include "gui/widgets/look.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <thread>

namespace memoral {

ProgressDialog::ProgressDialog(QWidget* parent, const QString& caption, const QString& text)
    : QDialog(parent)
{
    Named(this, "ProgressDialog");
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    Label = Named(new QLabel(text, this), "Label");
    Label->setTextFormat(Qt::PlainText);
    Label->setWordWrap(true);
    Bar = Named(new QProgressBar(this), "Bar");
    Bar->setRange(0, 1000);
    Bar->setTextVisible(false);
    Bar->setMinimumWidth(320);
    CancelButton = Named(new QPushButton(QStringLiteral("Отмена"), this), "CancelButton");
    // Enter on the dialog must not cancel by chance: only a click, Escape or the close
    // button do.
    CancelButton->setAutoDefault(false);
    layout->addWidget(Label);
    layout->addWidget(Bar);
    layout->addWidget(CancelButton, 0, Qt::AlignRight);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ProgressDialog::SetPermille(int permille)
{
    Bar->setValue(permille);
}

bool RunWithProgress(
    QWidget* window, const QString& caption, const QString& text, const std::function<void()>& work)
{
    ReadProgress progress;
    std::exception_ptr failure;
    std::mutex guard;
    std::condition_variable ended;
    bool finished = false;
    QObject receiver;
    QEventLoop loop;

    std::thread worker([&] {
        {
            const ScopedReadProgress reports(progress);
            try {
                work();
            } catch (...) {
                // An exception that left the thread's function would end the program, so it is
                // kept here and thrown again after the join.
                failure = std::current_exception();
            }
        }
        {
            // Set under the lock, so the change cannot fall between the waiter's check and its
            // sleep and leave it waiting out the whole delay.
            const std::lock_guard lock(guard);
            finished = true;
        }
        ended.notify_all();
        // Posted events die with their receiver, which outlives this thread anyway.
        QMetaObject::invokeMethod(
            &receiver, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    const auto hasFinished = [&] {
        const std::lock_guard lock(guard);
        return finished;
    };

    {
        std::unique_lock lock(guard);
        ended.wait_for(lock, std::chrono::milliseconds(ProgressDelayMs), [&] { return finished; });
    }
    if (!hasFinished()) {
        ProgressDialog dialog(window, caption, text);
        QObject::connect(&dialog, &QDialog::rejected, &receiver, [&] {
            progress.Cancel();
            loop.quit();
        });
        // Only the window's thread may touch widgets, so the bar polls the progress every 100 ms
        // instead of being set by the worker.
        QTimer bar;
        QObject::connect(
            &bar, &QTimer::timeout, &dialog, [&] { dialog.SetPermille(progress.Permille()); });
        bar.start(100);
        // The worker posts its quit only after setting finished, so if the check after this still
        // reads false, the quit is yet to come and the loop will receive it.
        dialog.show();
        if (!hasFinished())
            loop.exec(QEventLoop::DialogExec);
        // The loop also ends when the program quits: then the work is not wanted either.
        if (!hasFinished())
            progress.Cancel();
        dialog.hide();
    }
    // After a cancel this blocks until the work stops. The worker holds references to the locals
    // above, so they must outlive it.
    worker.join();

    if (failure) {
        try {
            // Whatever neither handler matches goes on to the caller with its own type.
            std::rethrow_exception(failure);
        } catch (const ReadCancelled&) {
            return false;
        } catch (const std::bad_alloc&) {
            throw Error("Недостаточно памяти, чтобы прочитать файл.");
        }
    }
    // A cancel that came as the work ended still cancels: the user was told nothing else.
    return !progress.Cancelled();
}

} // namespace memoral
