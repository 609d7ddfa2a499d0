/*
 * Keeps the first known state of each variable changed through Set or Unset and writes it back in
 * the destructor, so both call Remember before they touch the environment.
 */
#include "tests/support/environment.h"

#include <QFile>
#include <QtGlobal>

#include <algorithm>

namespace memoral::test {

ScopedEnvironment::~ScopedEnvironment()
{
    for (auto it = saved_.crbegin(); it != saved_.crend(); ++it) {
        if (it->second)
            qputenv(it->first.constData(), *it->second);
        else
            qunsetenv(it->first.constData());
    }
}

void ScopedEnvironment::Remember(const char* name)
{
    const QByteArray key(name);
    // Only the first change of a name is recorded: after Set("A", "1") and Set("A", "2") the list
    // still holds what A was before both.
    if (std::any_of(saved_.cbegin(), saved_.cend(), [&](const auto& s) { return s.first == key; }))
        return;
    saved_.append({ key,
        qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                        : std::nullopt });
}

void ScopedEnvironment::Set(const char* name, const QByteArray& value)
{
    Remember(name);
    qputenv(name, value);
}

void ScopedEnvironment::Set(const char* name, const QString& path)
{
    Set(name, QFile::encodeName(path));
}

void ScopedEnvironment::Unset(const char* name)
{
    Remember(name);
    qunsetenv(name);
}

} // namespace memoral::test
