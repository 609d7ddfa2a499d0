// libFuzzer target for the fast path of the question file reader: for any bytes it either
// declines, leaving the buffer as it was, or gives exactly the catalogue the libxml2
// reader gives, from memory and from a file read in blocks alike.

#include "core/bank/fastreader.h"
#include "core/bank/questionfile_p.h"
#include "core/system/error.h"
#include "fuzz/fuzzsupport.h"

#include <QByteArray>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

using namespace memoral;

void Require(bool condition, const char* what)
{
    memoral::fuzz::Require(condition, "fastpath_fuzz", what);
}

const QString& Folder()
{
    return memoral::fuzz::RunFolder("fastpath_fuzz");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Sections held { TTheme { "held", { TTest { "q", "a", 1, true } }, 1, 0 } };
    Sections fast = held;
    if (!questionfile::FastRead(bytes, fast)) {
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
    Require(questionfile::FastRead(file, fromFile), "the file was declined, its bytes not");
    Require(fromFile == fast, "the file read otherwise than its bytes");
    return 0;
}
