#include "tests/support/longreads.h"

#include "core/system/progress.h"
#include "gui/widgets/progressdialog.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <thread>

namespace memoral::test {

ReadHold::ReadHold()
{
    SetReadProgressHook([this](ReadProgress& progress) {
        reached_ = true;
        // Whichever comes first: the test lets go, or the user cancels. Two flags cannot
        // be waited on at once; a look every millisecond costs nothing here.
        while (!released_.load() && !progress.Cancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}

ReadHold::~ReadHold()
{
    Release();
    SetReadProgressHook(nullptr);
}

void ReadHold::Release()
{
    released_ = true;
    released_.notify_all();
}

class OnProgressDialog::Watch final : public QObject
{
public:
    Watch(OnProgressDialog& owner, std::function<void(ProgressDialog&)> gesture)
        : owner_(owner)
        , gesture_(std::move(gesture))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !owner_.shown_) {
            if (auto* dialog = qobject_cast<ProgressDialog*>(watched)) {
                owner_.shown_ = true;
                // Once it is up: from the loop that serves it.
                QTimer::singleShot(0, this, [this, shown = QPointer<ProgressDialog>(dialog)] {
                    if (shown)
                        gesture_(*shown);
                });
            }
        }
        return false;
    }

private:
    OnProgressDialog& owner_;
    std::function<void(ProgressDialog&)> gesture_;
};

OnProgressDialog::OnProgressDialog(std::function<void(ProgressDialog&)> gesture)
    : watch_(new Watch(*this, std::move(gesture)))
{
}

OnProgressDialog::~OnProgressDialog()
{
    delete watch_;
}

} // namespace memoral::test
