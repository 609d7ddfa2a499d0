#pragma once

// Environment variables a test changes, put back as they were when it ends, however it ends
// (a failed assertion returns early): set again, or unset where they were not set.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace memoral::test {

class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void Set(const char* name, const QByteArray& value);
    void Set(const char* name, const QString& path); // a file name, in the system's encoding
    void Unset(const char* name);

private:
    void Remember(const char* name);

    // Each variable's value before the first change, nullopt where it was not set.
    QList<std::pair<QByteArray, std::optional<QByteArray>>> saved_;
};

} // namespace memoral::test
