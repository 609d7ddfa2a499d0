// libFuzzer target for the question file reader: any bytes are either read or refused
// with memoral::Error, never a crash, a leak or undefined behaviour. A file that reads
// must go through the writer and the reader again unchanged.

#include "core/bank/questionfile.h"
#include "core/system/error.h"
#include "fuzz/fuzzsupport.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

void Require(bool condition, const char* what)
{
    memoral::fuzz::Require(condition, "reader_fuzz", what);
}

const QString& Folder()
{
    return memoral::fuzz::RunFolder("reader_fuzz");
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    Require(file.open(QIODevice::ReadOnly), "a written file does not open");
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace memoral;
    const QString input = Folder() + QStringLiteral("/input.xml");
    const QString first = Folder() + QStringLiteral("/first.xml");
    const QString second = Folder() + QStringLiteral("/second.xml");
    {
        QFile file(input);
        Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "input not written");
        Require(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size))
                == static_cast<qint64>(size),
            "input not written");
    }

    Sections loaded;
    try {
        LoadBankFile(input, loaded);
    } catch (const Error&) {
        return 0; // a clean refusal
    }

    QFile::remove(first);
    SaveBank(loaded, first);
    if (loaded.empty()) {
        // Nothing to write: the writer leaves no file behind.
        Require(!QFileInfo::exists(first), "an empty catalogue was written");
        return 0;
    }

    Sections reloaded;
    try {
        LoadBankFile(first, reloaded);
    } catch (const Error& error) {
        std::fprintf(stderr, "reader_fuzz: %s\n", error.what());
        Require(false, "the writer's own file is refused");
    }
    Require(reloaded == loaded, "the catalogue changed through the writer and the reader");

    SaveBank(reloaded, second);
    Require(ReadAll(first) == ReadAll(second), "writing the catalogue again gave other bytes");
    return 0;
}
