#pragma once

#include <QByteArray>
#include <optional>
#include <utility>
#include <vector>

namespace memoral::test {

// Environment variables changed for a scope: each variable gets back what it held (set to a
// value, or not set at all) when the scope ends, however the test leaves it.
class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    ~ScopedEnvironment()
    {
        for (auto kept = kept_.rbegin(); kept != kept_.rend(); ++kept) {
            if (kept->second)
                qputenv(kept->first.constData(), *kept->second);
            else
                qunsetenv(kept->first.constData());
        }
    }

    void Set(const char* name, const QByteArray& value)
    {
        Keep(name);
        qputenv(name, value);
    }

    void Unset(const char* name)
    {
        Keep(name);
        qunsetenv(name);
    }

private:
    void Keep(const char* name)
    {
        std::optional<QByteArray> value;
        if (qEnvironmentVariableIsSet(name))
            value = qgetenv(name);
        kept_.emplace_back(QByteArray(name), std::move(value));
    }

    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> kept_;
};

} // namespace memoral::test
