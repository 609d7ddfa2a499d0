#pragma once

#include <QThread>

namespace memoral {

// The update check's worker. There is no source to ask, so its work is empty: it ends at
// once, frees itself, and its completion drops the program's reference to it.
class TThrLoad final : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TThrLoad)

public:
    // Creates a worker, sets it up whole (priority one step below normal, freed when it
    // ends, its completion handled on the thread of `context`) and only then starts it.
    static void Start(QObject& context);
    // The program's reference: the worker started last, until its completion.
    static TThrLoad* Current();
    // Workers that exist, running or waiting to be freed.
    static int Living();

protected:
    void run() override;

private:
    TThrLoad();
    ~TThrLoad() override;
};

} // namespace memoral
