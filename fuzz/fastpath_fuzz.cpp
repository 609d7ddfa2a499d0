// libFuzzer target for the fast path of the question file reader: for any bytes it either
// declines, leaving the buffer as it was, or gives exactly the catalogue the libxml2
// reader gives, from memory and from a file read in blocks alike. A file it reads it also
// reads in another spelling drawn from the file's bytes (white space, quotes, attribute
// order, references, entities, the declaration), as the libxml2 reader does.
//
// The mutator re-spells the files the fast path reads (a whole spelling at random, or one
// change: blanks between or inside tags, the other quote character, a byte of a value as a
// reference), so that the corpus holds other writers' files and not only the program's own
// output; libFuzzer's own mutations then run on those as on any input.

#include "core/bank/fastreader.h"
#include "core/bank/questionfile_p.h"
#include "core/system/cp1251.h"
#include "core/system/error.h"
#include "fuzz/fuzzsupport.h"
#include "tests/support/spellings.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

extern "C" size_t LLVMFuzzerMutate(std::uint8_t* data, size_t size, size_t maxSize);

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

// The libxml2 reader's catalogue; a refusal stops the run with what.
Sections Reference(std::string_view bytes, const QString& path, const char* what)
{
    Sections reference;
    try {
        questionfile::Parse(
            QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), path, reference);
    } catch (const Error& error) {
        std::fprintf(stderr, "fastpath_fuzz: %s\n", error.what());
        Require(false, what);
    }
    return reference;
}

uint32_t Hash(std::string_view bytes)
{
    uint32_t h = 2166136261u;
    for (const char c : bytes) {
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return h;
}

// ---- Re-spelling in place ------------------------------------------------------------------

constexpr std::string_view Blanks[] = { " ", "\t", "\n", "\r\n", "\r", "  ", "\r\n\t" };

// A random position of one of the bytes in what, or npos.
size_t AnyOf(const std::string& s, std::string_view what, std::minstd_rand& rng)
{
    if (s.empty()) {
        return std::string::npos;
    }
    const size_t from = rng() % s.size();
    size_t at = s.find_first_of(what, from);
    return at != std::string::npos ? at : s.find_first_of(what);
}

// White space after a '>', before a '<' or around a '='; legal in most of those places
// and not in a few (inside an end tag's "</", in a value), which is for the fast path to
// tell.
bool InsertBlanks(std::string& s, std::minstd_rand& rng)
{
    const size_t at = AnyOf(s, "<>=", rng);
    if (at == std::string::npos) {
        return false;
    }
    s.insert(s[at] == '<' || (s[at] == '=' && rng() % 2 == 0) ? at : at + 1,
        Blanks[rng() % std::size(Blanks)]);
    return true;
}

// The value after a random '=' between the other quote characters, when it holds none.
bool SwapQuotes(std::string& s, std::minstd_rand& rng)
{
    const size_t equals = AnyOf(s, "=", rng);
    if (equals == std::string::npos || equals + 1 >= s.size()) {
        return false;
    }
    const size_t open = equals + 1;
    const char quote = s[open];
    if (quote != '"' && quote != '\'') {
        return false;
    }
    const size_t close = s.find(quote, open + 1);
    const char other = quote == '"' ? '\'' : '"';
    if (close == std::string::npos || s.find(other, open + 1) < close) {
        return false;
    }
    s[open] = s[close] = other;
    return true;
}

// A byte of a value as a reference to its character: decimal or hexadecimal, with leading
// zeros now and then, or the predefined entity. A blank byte outside values turns into a
// reference where none may stand, which declines.
bool ReferenceAByte(std::string& s, std::minstd_rand& rng)
{
    if (s.empty()) {
        return false;
    }
    const size_t at = rng() % s.size();
    const auto b = static_cast<unsigned char>(s[at]);
    if (b == '<' || b == '&' || b == '"' || b == '\'' || b < 0x20) {
        return false;
    }
    static const char* const Entities[] = { "&gt;", "&quot;", "&apos;" };
    std::string reference;
    if (b == '>' && rng() % 2 == 0) {
        reference = Entities[0];
    } else {
        char digits[16];
        const bool hex = rng() % 2 == 0;
        std::snprintf(digits, sizeof digits, hex ? "%X" : "%u",
            b < 0x80 ? unsigned(b) : unsigned(Cp1251ToUnicode(b)));
        reference = std::string(hex ? "&#x" : "&#") + std::string(rng() % 3, '0') + digits + ";";
    }
    s.replace(at, 1, reference);
    return true;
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
    Require(Reference(bytes, path, "the fast path read a file the libxml2 reader refuses") == fast,
        "the fast path read another catalogue than the libxml2 reader");

    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(bytes.data(), static_cast<qint64>(size)) == static_cast<qint64>(size),
        "input not written");
    file.close();
    Require(file.open(QIODevice::ReadOnly), "input does not open");
    Sections fromFile;
    Require(questionfile::FastRead(file, fromFile), "the file was declined, its bytes not");
    Require(fromFile == fast, "the file read otherwise than its bytes");

    // Every other spelling of the same catalogue reads on the fast path too.
    const std::string again = test::SpelledAtRandom(fast, Hash(bytes));
    Sections respelled;
    Require(
        questionfile::FastRead(again, respelled), "another spelling of a file it read declined");
    Require(respelled == fast, "another spelling of a file it read read otherwise");
    Require(Reference(again, path, "the libxml2 reader refuses another spelling") == fast,
        "the libxml2 reader read another spelling otherwise");
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(
    std::uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::minstd_rand rng(seed);
    const unsigned pick = rng() % 8;
    if (pick < 3) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    std::string s(reinterpret_cast<const char*>(data), size);
    Sections sections;
    if (pick < 5 && questionfile::FastRead(s, sections)) {
        s = test::SpelledAtRandom(sections, static_cast<uint32_t>(rng()));
    } else {
        const bool changed = pick == 5 ? InsertBlanks(s, rng)
            : pick == 6                ? SwapQuotes(s, rng)
                                       : ReferenceAByte(s, rng);
        if (!changed) {
            return LLVMFuzzerMutate(data, size, maxSize);
        }
    }
    if (s.size() > maxSize) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    std::memcpy(data, s.data(), s.size());
    return s.size();
}
