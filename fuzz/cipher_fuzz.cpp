// libFuzzer target for the text cipher: arbitrary bytes must never crash the integrity test
// or the decipher, and whatever they hold must survive the round trip.
//
// Input: the first byte picks a password length of 6..10, the password is taken from the
// bytes after it, the rest is the text.

#include "core/protect/cipher.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool HasForbiddenCode(const std::string& text)
{
    for (char ch : text) {
        const int code = static_cast<unsigned char>(ch);
        if (code < 32 || code == 127 || code == 152 || code == 160)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace memoral;
    if (size < 1)
        return 0;
    const std::size_t passwordLength = 6 + data[0] % 5;
    if (size < 1 + passwordLength)
        return 0;
    const std::string password(reinterpret_cast<const char*>(data + 1), passwordLength);
    const std::string text(
        reinterpret_cast<const char*>(data + 1 + passwordLength), size - 1 - passwordLength);

    const bool enciphered = IsEnciphered(text);
    if (text.size() < 3)
        Require(!enciphered);

    bool checkFailed = false;
    const std::string plain = DecipherText(text, password, &checkFailed);
    if (checkFailed)
        Require(plain == text && text.size() >= 3);
    if (text.size() >= 3) {
        // A failed check is reported exactly when the integrity test fails, or when only the
        // marker of the check tells the wrong parity.
        if (!enciphered)
            Require(checkFailed);
        if (!checkFailed)
            Require(enciphered && plain.size() <= text.size() / 2);
    } else {
        Require(!checkFailed && plain == text);
    }

    // A password one character too short changes nothing.
    const std::string shortPassword = password.substr(0, 5);
    Require(EncipherText(text, shortPassword) == text);
    Require(DecipherText(text, shortPassword, &checkFailed) == text && !checkFailed);

    const std::string cipher = EncipherText(text, password);
    if (text.size() < 3) {
        Require(cipher == text);
        return 0;
    }
    Require(cipher.size() >= 2 * text.size() + 1 && cipher.size() <= 4 * text.size() + 2);
    Require(!HasForbiddenCode(cipher));
    Require(IsEnciphered(cipher));
    Require(DecipherText(cipher, password, &checkFailed) == text && !checkFailed);
    return 0;
}
