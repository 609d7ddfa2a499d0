#include "gui/minor/thrload.h"

#include <atomic>

namespace memoral {

namespace {
// Touched on the user-interface thread only.
TThrLoad* current = nullptr;
std::atomic<int> living { 0 };
} // namespace

TThrLoad::TThrLoad()
{
    ++living;
}

TThrLoad::~TThrLoad()
{
    --living;
}

void TThrLoad::Start(QObject& context)
{
    auto* worker = new TThrLoad;
    // The completion, on the context's thread, drops the reference and frees the worker.
    // A later check may have replaced the reference by then.
    connect(worker, &QThread::finished, &context, [worker] {
        if (current == worker)
            current = nullptr;
        worker->deleteLater();
    });
    current = worker;
    worker->start(QThread::LowPriority);
}

TThrLoad* TThrLoad::Current()
{
    return current;
}

int TThrLoad::Living()
{
    return living;
}

void TThrLoad::run() { }

} // namespace memoral
