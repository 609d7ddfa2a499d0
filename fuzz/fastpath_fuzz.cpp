// libFuzzer target for the fast path of the question file reader: for any bytes it either
// declines, leaving the buffer as it was, or gives exactly the catalogue the libxml2
// reader gives, from memory and from a file read in blocks alike.

#include "core/bank/fastreader.h"
#include "core/bank/questionfile_p.h"
#include "core/system/error.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

using namespace memoral;

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fastpath_fuzz: %s\n", what);
        __builtin_trap();
    }
}

// One folder for the whole run; in memory where there is /dev/shm.
const QString& Folder()
{
    static QTemporaryDir dir = [] {
        const QString base = QFileInfo(QStringLiteral("/dev/shm")).isDir()
            ? QStringLiteral("/dev/shm")
            : QDir::tempPath();
        return QTemporaryDir(base + QStringLiteral("/memoral-fastpath-fuzz-XXXXXX"));
    }();
    static const QString path = dir.path();
    Require(dir.isValid(), "no temporary folder");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Sections held { TTheme { "held", { TTest { "q", "a", 1, true } }, 1, 0 } };
    Sections fast = held;
    if (!questionfile::ReadOwnBytes(bytes, fast)) {
        Require(fast == held, "a declined read changed the buffer");
        return 0;
    }

    const QString path = Folder() + QStringLiteral("/input.xml");
    Sections reference;
    try {
        questionfile::Parse(
            QByteArray(bytes.data(), static_cast<qsizetype>(size)), path, reference);
    } catch (const Error& error) {
        std::fprintf(stderr, "fastpath_fuzz: %s\n", error.what());
        Require(false, "the fast path read a file the libxml2 reader refuses");
    }
    Require(fast == reference, "the fast path read another catalogue than the libxml2 reader");

    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(bytes.data(), static_cast<qint64>(size)) == static_cast<qint64>(size),
        "input not written");
    file.close();
    Require(file.open(QIODevice::ReadOnly), "input does not open");
    Sections fromFile;
    Require(questionfile::ReadOwnFile(file, fromFile), "the file was declined, its bytes not");
    Require(fromFile == fast, "the file read otherwise than its bytes");
    return 0;
}
