#pragma once

// What the fuzz targets share: stopping with a reason, and a folder for their files.

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>

namespace memoral::fuzz {

// Stops the run as a crash libFuzzer keeps, saying which target found what.
inline void Require(bool condition, const char* target, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "%s: %s\n", target, what);
        __builtin_trap();
    }
}

// One folder for the whole run; in memory where there is /dev/shm, so a file costs no disk.
inline const QString& RunFolder(const char* target)
{
    static QTemporaryDir dir = [target] {
        const QString base = QFileInfo(QStringLiteral("/dev/shm")).isDir()
            ? QStringLiteral("/dev/shm")
            : QDir::tempPath();
        return QTemporaryDir(
            base + QStringLiteral("/memoral-%1-XXXXXX").arg(QLatin1StringView(target)));
    }();
    static const QString path = dir.path();
    Require(dir.isValid(), target, "no temporary folder");
    return path;
}

} // namespace memoral::fuzz
