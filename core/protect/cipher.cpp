#include "core/protect/cipher.h"

#include <algorithm>
#include <array>

namespace memoral {

const char* const DecipherFailedMessage = "Текст не является закодированным либо код испорчен";
const char* const TextTooShortMessage
    = "Текст слишком короткий: зашифровать можно текст не короче 3 символов";
const char* const PasswordLengthMessage
    = "Длина пароля должна быть не меньше 6 и не больше 10 символов";
const char* const WrongPasswordMessage = "Неверный пароль";

namespace cipher_detail {

namespace {

// ---------------------------------------------------------------------------------------
// The constants of the cipher and its check. They are part of the stored-text format: every
// enciphered text in a question file depends on them, so they never change.
// ---------------------------------------------------------------------------------------

// Two digits per character. 233 <= 256, so every digit (0..232) fits one character.
constexpr std::int32_t kDigitBase = 233;

// Escaped values are digits below 32, check values up to 32, and the five codes
// 96, 127, 146, 152, 160. With 48:
//   0..32  -> 48..80    (between the blank and the first marker 96)
//   96     -> 144, 127 -> 175, 146 -> 194, 152 -> 200, 160 -> 208
// so every escaped value + 48 is at most 255, is 33 or more (not a control character, not
// even the blank) and is not itself an escaped value. Checked below for every value.
constexpr std::int32_t kEscapeOffset = 48;

// PasswordSum := S + (S mod kSumModulus) + L * middle code, with
// S := sum of (code mod kPasswordModulus) * kPasswordMultiplier over the password.
constexpr std::int32_t kPasswordModulus = 97;
constexpr std::int32_t kPasswordMultiplier = 13;
constexpr std::int32_t kSumModulus = 61;

// Position term := (i mod kPositionModulus1) * kPositionFactor + (i mod kPositionModulus2)
//                  + ((L + i) mod kPositionModulus3).
constexpr std::int32_t kPositionModulus1 = 11;
constexpr std::int32_t kPositionFactor = 37;
constexpr std::int32_t kPositionModulus2 = 7;
constexpr std::int32_t kPositionModulus3 = 5;

// Range condition: the largest code value must be below kDigitBase^2 = 233 * 233 = 54289,
// so that its high digit stays below the base.
//   largest S              = 10 * (97 - 1) * 13                 = 12480 (length 10, codes 96, 193)
//   largest PasswordSum    = 12480 + (61 - 1) + 10 * 255         = 15090
//   largest position term  = (11 - 1) * 37 + (7 - 1) + (5 - 1)   =   380
//   largest character term = 255 * 10 * 10                       = 25500
//   largest code value     = 380 + 25500 + 15090                 = 40970 < 54289
// The smallest code value is 0 (all terms are non-negative), so digits are never negative.

// Check: bodies shorter than kCheckThreshold add all their bytes; longer ones add the
// bytes at j * (kSampleStep * k + 1), j = 1..kSampleCount, k = m div kCheckThreshold.
// Write H = kCheckThreshold, N = kSampleCount, F = kSampleStep. For a body of m >= H,
// k = m div H gives m >= k * H, and the largest sampled position is N * (F * k + 1).
// It lies inside the body when N * F * k + N <= k * H - 1, that is when
// k * (H - N * F) >= N + 1. This holds for every k >= 1 once H >= N * (F + 1) + 1:
// 40 >= 8 * (3 + 1) + 1 = 33.
constexpr std::int32_t kCheckThreshold = 40;
constexpr std::int32_t kSampleCount = 8;
constexpr std::int32_t kSampleStep = 3;

// Weights of the bytes in the check: 1..7 for short bodies, 1..5 for long ones.
constexpr std::int32_t kShortWeightModulus = 7;
constexpr std::int32_t kLongWeightModulus = 5;

// 251 <= 256, so every check value (0..250) fits one character. Being prime and larger
// than every weight, it makes any single changed byte of a short body change the check.
constexpr std::int32_t kCheckModulus = 251;

// ---------------------------------------------------------------------------------------

constexpr std::int32_t kLongestPassword = 10;
constexpr std::int32_t kShortestPassword = 6;
constexpr std::size_t kShortestText = 3;

constexpr std::array<std::int32_t, 5> kEscapedCodes
    = { kFirstMarker, 127, kSecondMarker, 152, 160 };

constexpr bool IsEscapedCode(std::int32_t v)
{
    for (std::int32_t code : kEscapedCodes) {
        if (v == code)
            return true;
    }
    return false;
}

constexpr bool IsEscapedDigit(std::int32_t d)
{
    return d < 32 || IsEscapedCode(d);
}

// A check value of 32 (a blank) is escaped too, a digit of 32 is not.
constexpr bool IsEscapedCheck(std::int32_t v)
{
    return v <= 32 || IsEscapedCode(v);
}

constexpr bool EscapeOffsetFits()
{
    for (std::int32_t v = 0; v < 256; ++v) {
        const bool escapedDigit = v < kDigitBase && IsEscapedDigit(v);
        const bool escapedCheck = v < kCheckModulus && IsEscapedCheck(v);
        if (!escapedDigit && !escapedCheck)
            continue;
        const std::int32_t written = v + kEscapeOffset;
        if (written > 255 || written <= 32 || IsEscapedDigit(written) || IsEscapedCheck(written))
            return false;
    }
    return true;
}

constexpr std::int32_t kLargestPasswordSum
    = kLongestPassword * (kPasswordModulus - 1) * kPasswordMultiplier + (kSumModulus - 1)
    + kLongestPassword * 255;
constexpr std::int32_t kLargestPositionTerm
    = (kPositionModulus1 - 1) * kPositionFactor + (kPositionModulus2 - 1) + (kPositionModulus3 - 1);
constexpr std::int32_t kLargestCodeValue
    = kLargestPositionTerm + 255 * kLongestPassword * kLongestPassword + kLargestPasswordSum;

static_assert(kDigitBase >= 2 && kDigitBase <= 256);
static_assert(kCheckModulus >= 2 && kCheckModulus <= 256);
static_assert(EscapeOffsetFits());
static_assert(kPasswordModulus > 0 && kPasswordModulus <= 256 && kPasswordMultiplier > 0);
static_assert(kSumModulus > 0);
static_assert(
    kPositionModulus1 > 0 && kPositionModulus2 > 0 && kPositionModulus3 > 0 && kPositionFactor > 0);
static_assert(kLargestCodeValue == 40970);
static_assert(kLargestCodeValue < kDigitBase * kDigitBase);
static_assert(kCheckThreshold >= kSampleCount * (kSampleStep + 1) + 1);
static_assert(kShortWeightModulus > 0 && kShortWeightModulus < kCheckModulus);
static_assert(kLongWeightModulus > 0 && kLongWeightModulus < kCheckModulus);
// Largest sums stay far inside 32 bits.
static_assert((kCheckThreshold - 1) * 255 * kShortWeightModulus < 1'000'000);

constexpr std::int32_t Code(char ch)
{
    return static_cast<unsigned char>(ch);
}

bool ValidPasswordLength(std::size_t length)
{
    return length >= kShortestPassword && length <= kLongestPassword;
}

void AppendDigit(std::string& out, std::int32_t digit, std::int32_t marker)
{
    if (IsEscapedDigit(digit)) {
        out += static_cast<char>(marker);
        out += static_cast<char>(digit + kEscapeOffset);
    } else {
        out += static_cast<char>(digit);
    }
}

// Splits text into body and stored check value; the marker of the check, if any, goes to
// *checkMarker (0 when the check is not escaped). text has at least 3 characters.
std::string_view SplitCheck(
    std::string_view text, std::int32_t* storedCheck, std::int32_t* checkMarker)
{
    const std::int32_t beforeLast = Code(text[text.size() - 2]);
    const std::int32_t last = Code(text.back());
    if (beforeLast == kFirstMarker || beforeLast == kSecondMarker) {
        *checkMarker = beforeLast;
        *storedCheck = last - kEscapeOffset;
        return text.substr(0, text.size() - 2);
    }
    *checkMarker = 0;
    *storedCheck = last;
    return text.substr(0, text.size() - 1);
}

// Reads one digit at *pos, escaped with marker. False when the body ends inside it.
bool ReadDigit(std::string_view body, std::size_t* pos, std::int32_t marker, std::int32_t* digit)
{
    if (*pos >= body.size())
        return false;
    if (Code(body[*pos]) == marker) {
        if (*pos + 1 >= body.size())
            return false;
        *digit = Code(body[*pos + 1]) - kEscapeOffset;
        *pos += 2;
    } else {
        *digit = Code(body[*pos]);
        *pos += 1;
    }
    return true;
}

} // namespace

int EscapeOffset()
{
    return kEscapeOffset;
}

int DigitBase()
{
    return kDigitBase;
}

int CheckThreshold()
{
    return kCheckThreshold;
}

std::int32_t PasswordSum(std::string_view password)
{
    const auto length = static_cast<std::int32_t>(password.size());
    std::int32_t s = 0;
    for (char ch : password)
        s += (Code(ch) % kPasswordModulus) * kPasswordMultiplier;
    const std::int32_t middle = password.empty() ? 0 : Code(password[password.size() / 2]);
    return s + s % kSumModulus + length * middle;
}

std::int32_t PositionTerm(std::size_t i, int passwordLength)
{
    // Residues taken on the unsigned position: equal to the 32-bit formula for every
    // position it can hold, and free of overflow beyond.
    const auto length = static_cast<std::size_t>(passwordLength);
    return static_cast<std::int32_t>(i % kPositionModulus1) * kPositionFactor
        + static_cast<std::int32_t>(i % kPositionModulus2)
        + static_cast<std::int32_t>(
            (length % kPositionModulus3 + i % kPositionModulus3) % kPositionModulus3);
}

std::int32_t CodeValue(
    unsigned char code, std::size_t i, int passwordLength, std::int32_t passwordSum)
{
    return PositionTerm(i, passwordLength) + code * passwordLength * passwordLength + passwordSum;
}

std::int32_t CheckValue(std::string_view body)
{
    const std::size_t m = body.size();
    std::int32_t sum = 0;
    if (m < static_cast<std::size_t>(kCheckThreshold)) {
        const auto weight = static_cast<std::int32_t>(m % kShortWeightModulus) + 1;
        for (char ch : body)
            sum += Code(ch) * weight;
    } else {
        const std::size_t k = m / kCheckThreshold;
        const auto weight = static_cast<std::int32_t>(m % kLongWeightModulus) + 1;
        for (std::size_t j = 1; j <= kSampleCount; ++j)
            sum += Code(body[j * (kSampleStep * k + 1)]) * weight;
    }
    return sum % kCheckModulus;
}

void AppendCheck(std::string& body, bool oddParity)
{
    const std::int32_t check = CheckValue(body);
    if (IsEscapedCheck(check)) {
        body += static_cast<char>(oddParity ? kSecondMarker : kFirstMarker);
        body += static_cast<char>(check + kEscapeOffset);
    } else {
        body += static_cast<char>(check);
    }
}

} // namespace cipher_detail

using namespace cipher_detail;

std::string EncipherText(const std::string& text, const std::string& password)
{
    if (!ValidPasswordLength(password.size()) || text.size() < kShortestText)
        return text;
    const auto length = static_cast<int>(password.size());
    const std::int32_t passwordSum = PasswordSum(password);
    const bool odd = passwordSum % 2 != 0;

    std::string out;
    out.reserve(4 * text.size() + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::int32_t value
            = CodeValue(static_cast<unsigned char>(text[i]), i, length, passwordSum);
        const std::int32_t high = value / kDigitBase;
        const std::int32_t low = value % kDigitBase;
        AppendDigit(out, odd ? low : high, kFirstMarker);
        AppendDigit(out, odd ? high : low, kSecondMarker);
    }
    AppendCheck(out, odd);
    return out;
}

bool IsEnciphered(std::string_view text)
{
    if (text.size() < kShortestText)
        return false;
    std::int32_t storedCheck = 0;
    std::int32_t checkMarker = 0;
    const std::string_view body = SplitCheck(text, &storedCheck, &checkMarker);
    return CheckValue(body) == storedCheck;
}

std::string DecipherText(const std::string& text, const std::string& password, bool* checkFailed)
{
    if (checkFailed)
        *checkFailed = false;
    if (!ValidPasswordLength(password.size()) || text.size() < kShortestText)
        return text;
    const auto length = static_cast<int>(password.size());
    const std::int32_t passwordSum = PasswordSum(password);
    const bool odd = passwordSum % 2 != 0;

    std::int32_t storedCheck = 0;
    std::int32_t checkMarker = 0;
    const std::string_view body = SplitCheck(text, &storedCheck, &checkMarker);
    const bool wrongParity
        = (checkMarker == kSecondMarker && !odd) || (checkMarker == kFirstMarker && odd);
    if (wrongParity || CheckValue(body) != storedCheck) {
        if (checkFailed)
            *checkFailed = true;
        return text;
    }

    std::string out;
    out.reserve(body.size() / 2);
    std::size_t pos = 0;
    for (std::size_t i = 0; pos < body.size(); ++i) {
        std::int32_t first = 0;
        std::int32_t second = 0;
        // A damaged or hand-made body may end inside its last group; that group is dropped.
        if (!ReadDigit(body, &pos, kFirstMarker, &first)
            || !ReadDigit(body, &pos, kSecondMarker, &second))
            break;
        const std::int32_t value = odd ? second * kDigitBase + first : first * kDigitBase + second;
        const std::int32_t c = ((value - PositionTerm(i, length) - passwordSum) / length) / length;
        out += static_cast<char>(static_cast<unsigned char>(c));
    }
    return out;
}

bool CanEncipher(std::string_view text)
{
    return text.size() >= ShortestEncipherableText;
}

bool HoldsControlCharacters(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code < 32 && c != '\t' && c != '\r' && c != '\n';
    });
}

Deciphered DecipherChecked(const std::string& text, const std::string& password)
{
    if (!ValidPasswordLength(password.size()))
        return { DecipherResult::PasswordLength, {} };
    bool failed = false;
    std::string plain = DecipherText(text, password, &failed);
    if (failed || text.size() < kShortestText)
        return { DecipherResult::CheckFailed, {} };
    if (HoldsControlCharacters(plain))
        return { DecipherResult::WrongPassword, {} };
    return { DecipherResult::Plain, std::move(plain) };
}

} // namespace memoral
