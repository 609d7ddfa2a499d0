#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <sys/types.h>

namespace memoral::test::cups {

// A CUPS server of the test process's own: cupsd with its own configuration, spool and
// socket in a temporary folder, and two queues that write each job's file (a PDF, passed
// through as it came) to a folder of its own: "q300" (300 dpi) and "q600" (600 dpi, the
// default). CUPS_SERVER names its socket, so Qt and libcups in this process and the CUPS
// tools it runs use it and nothing else. Each step waits for what makes it ready, never
// for a fixed time; the server ends with the object, or with the process should that die.
class PrivateCups
{
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool Ready() const { return problem_.isEmpty(); }
    // Why the server could not be made (a missing tool, a server that never came).
    const QString& Problem() const { return problem_; }

    // Runs a CUPS tool ("cupsreject", "cupsdisable", "lpstat", ...) on this server; its
    // standard output, or a null string when it failed.
    QString Run(const QString& tool, const QStringList& arguments) const;
    // The file a queue writes each job to.
    QString Output(const QString& queue) const;

private:
    bool Start();
    bool AddQueue(const QString& name, bool isDefault);
    QString Path(const QString& name) const;

    QTemporaryDir folder_;
    QString problem_;
    pid_t pid_ = -1;
};

// Watches a queue's file from its making: Wait() returns once a job has been written to it
// (the queue closed the file), false when none was within a minute.
class OutputWatch
{
public:
    OutputWatch(const PrivateCups& server, const QString& queue);
    ~OutputWatch();
    OutputWatch(const OutputWatch&) = delete;
    OutputWatch& operator=(const OutputWatch&) = delete;

    bool Wait();

private:
    int fd_ = -1;
    QByteArray name_;
};

// The server of the test process, or nullptr before it is made.
PrivateCups* Server();
void SetServer(PrivateCups* server);

} // namespace memoral::test::cups
