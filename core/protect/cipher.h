#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace memoral {

// The program's own text cipher. Texts are Windows-1251 bytes; an enciphered text is an
// ordinary one-line text (no control characters) ending in a check character, so it can be
// stored, searched and asked in the quiz like any other text. The password is never stored.

// Enciphers text under password. Returns text unchanged when the password is not 6..10
// characters long or the text has fewer than 3 characters.
std::string EncipherText(const std::string& text, const std::string& password);

// True when text has the enciphered form with a matching check character. Needs no password.
bool IsEnciphered(std::string_view text);

// Deciphers text under password. Returns text unchanged when the password is not 6..10
// characters long or the text has fewer than 3 characters (checkFailed false), and also when
// the check character carries the marker of the other password parity or does not match the
// body (checkFailed true: the caller shows DecipherFailedMessage). A wrong password that gets
// past the check yields a garbled text without any failure.
std::string DecipherText(
    const std::string& text, const std::string& password, bool* checkFailed = nullptr);

// The message for a failed check, in UTF-8 (the windows convert it when they show it).
extern const char* const DecipherFailedMessage;

// What the password dialog refuses before it changes a text, each with its message (UTF-8).
// The cipher itself returns such a text unchanged without a word, which would look like a
// success: a text too short to encipher stays plain.
constexpr std::size_t ShortestEncipherableText = 3;
bool CanEncipher(std::string_view text);
extern const char* const TextTooShortMessage;
extern const char* const PasswordLengthMessage;
extern const char* const WrongPasswordMessage;

// Whether a text holds a control character other than a tab and the line breaks: no text
// the user typed does, while a wrong password that gets past the check mostly yields some.
bool HoldsControlCharacters(std::string_view text);

// A decipher as the windows use it: a password outside 6..10 characters, a failed check and
// a result holding control characters are told apart from a plain text, which only Plain
// carries (in Text; the others leave Text empty).
enum class DecipherResult
{
    Plain,
    PasswordLength, // PasswordLengthMessage
    CheckFailed, // DecipherFailedMessage
    WrongPassword, // WrongPasswordMessage
};
struct Deciphered
{
    DecipherResult Result = DecipherResult::Plain;
    std::string Text;
};
Deciphered DecipherChecked(const std::string& text, const std::string& password);

// Internals, exposed for the tests. They are part of the stored-text format.
namespace cipher_detail {

inline constexpr int kFirstMarker = 96; // '`'
inline constexpr int kSecondMarker = 146; // right single quotation mark in Windows-1251

// Added to an escaped digit or check value after its marker.
int EscapeOffset();
// Base of the two digits of a code value.
int DigitBase();
// Length of the body from which on the check samples a few bytes instead of adding all.
int CheckThreshold();

std::int32_t PasswordSum(std::string_view password);
// The position-dependent part of the code value of the character at position i.
std::int32_t PositionTerm(std::size_t i, int passwordLength);
std::int32_t CodeValue(
    unsigned char code, std::size_t i, int passwordLength, std::int32_t passwordSum);
// Check value of a body, 0 up to the check modulus - 1.
std::int32_t CheckValue(std::string_view body);
// Appends the check character of body to body, escaped with the marker of the parity
// when needed.
void AppendCheck(std::string& body, bool oddParity);

} // namespace cipher_detail

} // namespace memoral
