/*
 * Derives the two values the history stores about a question's identity and place: a hash of its
 * texts, and its section's path as text.
 */
#include "core/history/questionkey.h"

#include <QCryptographicHash>
#include <vector>

namespace memoral {

int64_t QuestionHash(std::string_view question, std::string_view answer)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The length marks where the question ends; without it "ab" with "c" and "a" with "bc" would
    // hash alike.
    uint64_t length = question.size();
    char prefix[8];
    for (char& byte : prefix) {
        byte = static_cast<char>(length & 0xff);
        length >>= 8;
    }
    hash.addData(QByteArrayView(prefix, 8));
    hash.addData(QByteArrayView(question.data(), static_cast<qsizetype>(question.size())));
    hash.addData(QByteArrayView(answer.data(), static_cast<qsizetype>(answer.size())));
    const QByteArray digest = hash.result();
    uint64_t value = 0;
    // Going from byte 7 down leaves digest[0] lowest, whatever the machine's byte order.
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(digest[i]);
    return static_cast<int64_t>(value);
}

std::string SectionPath(const Sections& sections, int32_t section)
{
    // An index outside the catalogue gives an empty path.
    if (section < 0 || section >= static_cast<int32_t>(sections.size()))
        return {};
    if (section == 0)
        return sections[0].Name;
    std::vector<int32_t> chain;
    // The parents come before their children; a parent index out of that order (never in a
    // catalogue in tree order) ends the walk instead of looping.
    for (int32_t at = section; at > 0 && chain.size() < sections.size();) {
        chain.push_back(at);
        const int32_t parent = sections[static_cast<size_t>(at)].Root;
        if (parent >= at)
            break;
        at = parent;
    }
    std::string path;
    // The chain was gathered from the section upwards, so 3, 2, 1 is read backwards.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty())
            path += " / ";
        path += sections[static_cast<size_t>(*it)].Name;
    }
    return path;
}

} // namespace memoral
