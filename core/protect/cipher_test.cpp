/*
 * Tests the cipher by enciphering and deciphering seeded random texts, and by taking the
 * enciphered bytes apart with a parser of its own. In the layout it expects, each character
 * becomes two digits, written raw or as a marker plus a shifted value, and a check value closes
 * the text. The parity of the password sum sets the order of the digits and the marker of the
 * check, so several tests choose passwords by parity. The helpers draw from a generator passed by
 * reference, so adding or reordering a draw changes the samples that follow it.
 */
#include "core/protect/cipher.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

using namespace memoral;
using namespace memoral::cipher_detail;

namespace {

constexpr int kFirst = kFirstMarker;
constexpr int kSecond = kSecondMarker;

// Goes through unsigned char because char may be signed: the byte 0xA0 must read as 160, not -96,
// or the range checks would take it for a low code.
int Code(char ch)
{
    return static_cast<unsigned char>(ch);
}

bool IsOneOfFive(int v)
{
    return v == 96 || v == 127 || v == 146 || v == 152 || v == 160;
}

// Escaping rules as the format states them, written out independently of the cipher.
bool DigitIsEscaped(int d)
{
    return d < 32 || IsOneOfFive(d);
}

bool CheckIsEscaped(int v)
{
    return v <= 32 || IsOneOfFive(v);
}

// Leaves out 0, so random texts and passwords hold no zero byte. Drawn as int because the standard
// does not allow uniform_int_distribution over char.
char RandomByte(std::mt19937& rng)
{
    return static_cast<char>(std::uniform_int_distribution<int>(1, 255)(rng));
}

// Bytes 1..255 with CR LF line breaks sprinkled in.
std::string RandomText(std::mt19937& rng, std::size_t length)
{
    std::string text;
    while (text.size() < length) {
        // The room test keeps the result at exactly length: at 11 bytes of 12 no pair is added.
        // Where there is room, a pair comes about once in 16 rounds.
        if (text.size() + 2 <= length && std::uniform_int_distribution<int>(0, 15)(rng) == 0)
            text += "\r\n";
        else
            text += RandomByte(rng);
    }
    return text;
}

std::string RandomPassword(std::mt19937& rng, std::size_t length)
{
    std::string password;
    for (std::size_t i = 0; i < length; ++i)
        password += RandomByte(rng);
    return password;
}

bool IsOdd(const std::string& password)
{
    // Compared with 0 rather than 1, since the remainder of a negative odd sum is -1.
    return PasswordSum(password) % 2 != 0;
}

// Draws whole passwords until one has the wanted parity, so the number of draws varies. The length
// must allow both parities: with length 0 one of the two calls would loop for ever.
std::string PasswordOfParity(std::mt19937& rng, std::size_t length, bool odd)
{
    for (;;) {
        std::string password = RandomPassword(rng, length);
        if (IsOdd(password) == odd)
            return password;
    }
}

std::size_t RandomLength(std::mt19937& rng)
{
    // Mostly short texts, some long ones, so both kinds of check are covered.
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
    case 0:
        // 3 is the shortest text the cipher accepts, so no sample is too short to be enciphered.
        return std::uniform_int_distribution<std::size_t>(3, 12)(rng);
    case 1:
        return std::uniform_int_distribution<std::size_t>(13, 60)(rng);
    case 2:
        return std::uniform_int_distribution<std::size_t>(61, 400)(rng);
    default:
        return std::uniform_int_distribution<std::size_t>(401, 3000)(rng);
    }
}

struct Sample
{
    std::string plain;
    std::string password;
};

// Starts a generator of its own from the seed, so a test gets the same samples on each run with
// the same standard library.
std::vector<Sample> RandomSamples(unsigned seed, int count)
{
    std::mt19937 rng(seed);
    std::vector<Sample> samples;
    for (int k = 0; k < count; ++k) {
        // Cycles through 6, 7, 8, 9 and 10, the password lengths the cipher accepts.
        const auto passwordLength = static_cast<std::size_t>(6 + k % 5);
        samples.push_back(
            { RandomText(rng, RandomLength(rng)), RandomPassword(rng, passwordLength) });
    }
    return samples;
}

// Parses an enciphered text group by group and checks the layout: escaped digits only where
// the rules demand them, each marker followed by an escaped value + offset, the check at the
// end with the parity's marker, and every group's value equal to the character's code value.
testing::AssertionResult HasEncipheredLayout(
    const std::string& enc, const std::string& plain, const std::string& password)
{
    // Offset and base come from the cipher itself, so a change of either is followed here and not
    // caught; what is tested is how they are used.
    const int offset = EscapeOffset();
    const int base = DigitBase();
    const bool odd = IsOdd(password);
    const auto length = static_cast<int>(password.size());
    const std::int32_t passwordSum = PasswordSum(password);

    std::size_t pos = 0;
    // Reads one digit at pos and moves pos past it: by 1 for a raw digit, by 2 for a marker with
    // its value. On failure pos stays, so the messages name the place where the digit began.
    auto readDigit = [&](int marker, int* digit) -> testing::AssertionResult {
        if (pos >= enc.size())
            return testing::AssertionFailure() << "text ends inside a group at " << pos;
        const int code = Code(enc[pos]);
        // Either marker opens an escape, but only the one for this position is accepted: a kSecond
        // where the first digit belongs is an error, not a raw digit.
        if (code == kFirst || code == kSecond) {
            if (code != marker)
                return testing::AssertionFailure() << "wrong marker " << code << " at " << pos;
            if (pos + 1 >= enc.size())
                return testing::AssertionFailure() << "marker at the end";
            *digit = Code(enc[pos + 1]) - offset;
            // Together with the test in the raw branch this leaves each digit one permitted form,
            // so a needless escape fails just as a missing one does.
            if (!DigitIsEscaped(*digit))
                return testing::AssertionFailure()
                    << "needless escape of " << *digit << " at " << pos;
            pos += 2;
        } else {
            *digit = code;
            if (DigitIsEscaped(*digit))
                return testing::AssertionFailure() << "raw escaped digit " << code << " at " << pos;
            pos += 1;
        }
        return testing::AssertionSuccess();
    };

    for (std::size_t i = 0; i < plain.size(); ++i) {
        int first = 0;
        int second = 0;
        if (auto r = readDigit(kFirst, &first); !r)
            return r << " (group " << i << ", first digit)";
        if (auto r = readDigit(kSecond, &second); !r)
            return r << " (group " << i << ", second digit)";
        // An odd password sum puts the low digit first. For digits read as 3 and then 5 the value
        // is 5 * base + 3 when odd and 3 * base + 5 when even.
        const int value = odd ? second * base + first : first * base + second;
        const int expected
            = CodeValue(static_cast<unsigned char>(plain[i]), i, length, passwordSum);
        if (value != expected)
            return testing::AssertionFailure()
                << "group " << i << " holds " << value << ", code value is " << expected;
    }

    const std::string_view body(enc.data(), pos);
    const std::size_t rest = enc.size() - pos;
    int stored = 0;
    if (rest == 1) {
        stored = Code(enc[pos]);
        if (CheckIsEscaped(stored))
            return testing::AssertionFailure() << "raw check " << stored;
    } else if (rest == 2) {
        // The marker of the check carries the parity of the password sum, which is how
        // DecipherText can turn down a password of the other parity.
        if (Code(enc[pos]) != (odd ? kSecond : kFirst))
            return testing::AssertionFailure() << "check marker " << Code(enc[pos]);
        stored = Code(enc[pos + 1]) - offset;
        if (!CheckIsEscaped(stored))
            return testing::AssertionFailure() << "needless escape of check " << stored;
    } else {
        return testing::AssertionFailure() << rest << " characters after the groups";
    }
    // The check is taken over the bytes as written, markers and shifted values included, but
    // without its own one or two bytes.
    if (stored != CheckValue(body))
        return testing::AssertionFailure()
            << "check " << stored << " for a body of " << CheckValue(body);

    // The steps above judge digit values; this loop judges the bytes actually written, including
    // value + offset, which could land on a code the text must not hold.
    for (char ch : enc) {
        const int code = Code(ch);
        if (code < 32 || code == 127 || code == 152 || code == 160)
            return testing::AssertionFailure() << "forbidden code " << code;
    }
    return testing::AssertionSuccess();
}

TEST(Cipher, RoundTripAndLayoutOverRandomTexts)
{
    for (const Sample& s : RandomSamples(20240611, 600)) {
        SCOPED_TRACE(testing::Message()
            << "length " << s.plain.size() << ", password length " << s.password.size());
        const std::string enc = EncipherText(s.plain, s.password);
        const std::size_t n = s.plain.size();
        // Each character gives two digits of one or two bytes, and the check adds one or two more:
        // a text of 3 takes 7 to 14 bytes.
        EXPECT_GE(enc.size(), 2 * n + 1);
        EXPECT_LE(enc.size(), 4 * n + 2);
        EXPECT_EQ(enc.find('\n'), std::string::npos);
        EXPECT_TRUE(HasEncipheredLayout(enc, s.plain, s.password));
        EXPECT_TRUE(IsEnciphered(enc));

        // Set to the opposite of what is expected, so the test fails if DecipherText leaves it
        // untouched.
        bool checkFailed = true;
        EXPECT_EQ(DecipherText(enc, s.password, &checkFailed), s.plain);
        EXPECT_FALSE(checkFailed);
    }
}

TEST(Cipher, EveryCodeRoundTripsUnderEveryPasswordLength)
{
    std::string all;
    for (int c = 1; c <= 255; ++c)
        all += static_cast<char>(c);
    // In the run of codes above, 13 is followed by 14, so the pair CR LF occurs only in this tail.
    all += "\r\nline two\r\n";
    std::mt19937 rng(7);
    for (std::size_t length = 6; length <= 10; ++length) {
        for (bool odd : { false, true }) {
            const std::string password = PasswordOfParity(rng, length, odd);
            SCOPED_TRACE(testing::Message() << "password length " << length << ", odd " << odd);
            const std::string enc = EncipherText(all, password);
            EXPECT_TRUE(HasEncipheredLayout(enc, all, password));
            EXPECT_EQ(DecipherText(enc, password), all);
        }
    }
}

// The check escapes values up to 32, the digits only those below 32: a check value of 32 gets
// a marker, a digit of 32 stays a raw blank.
TEST(Cipher, CheckOf32IsEscapedButDigitOf32IsNot)
{
    std::mt19937 rng(32);
    bool foundEscapedCheck = false;
    bool foundRawBlankDigit = false;
    // Searches until both cases have turned up. The bound makes a cipher that never produces one
    // of them fail at the end instead of looping for ever.
    for (int tries = 0; tries < 200000 && !(foundEscapedCheck && foundRawBlankDigit); ++tries) {
        const std::string plain
            = RandomText(rng, std::uniform_int_distribution<std::size_t>(3, 30)(rng));
        const std::string password = RandomPassword(rng, 6 + tries % 5);
        const std::string enc = EncipherText(plain, password);
        // The byte before the last tells the length of the check: a marker there means two bytes,
        // anything else one. Reading it stays in bounds, as 3 characters give at least 7 bytes.
        const std::string body = enc.substr(0,
            enc.size()
                - (Code(enc[enc.size() - 2]) == kFirst || Code(enc[enc.size() - 2]) == kSecond
                        ? 2
                        : 1));
        if (CheckValue(body) == 32) {
            foundEscapedCheck = true;
            EXPECT_EQ(enc.size(), body.size() + 2);
            EXPECT_EQ(Code(enc[enc.size() - 2]), IsOdd(password) ? kSecond : kFirst);
            EXPECT_EQ(Code(enc.back()), 32 + EscapeOffset());
            EXPECT_EQ(DecipherText(enc, password), plain);
        }
        if (body.find(' ') != std::string::npos) {
            foundRawBlankDigit = true;
            EXPECT_TRUE(HasEncipheredLayout(enc, plain, password));
            EXPECT_EQ(DecipherText(enc, password), plain);
        }
    }
    EXPECT_TRUE(foundEscapedCheck);
    EXPECT_TRUE(foundRawBlankDigit);
}

TEST(Cipher, EncipheringTwiceNeedsTwoStepsInReverseOrder)
{
    std::mt19937 rng(2);
    for (const Sample& s : RandomSamples(99, 150)) {
        const std::string second = RandomPassword(rng, 6 + rng() % 5);
        const std::string once = EncipherText(s.plain, s.password);
        // The first result has at least 7 bytes, long enough to be enciphered again. One decipher
        // of twice gives as many characters as once has bytes, more than the plain text has, so a
        // single step cannot undo both.
        const std::string twice = EncipherText(once, second);
        EXPECT_TRUE(IsEnciphered(twice));
        EXPECT_EQ(DecipherText(twice, second), once);
        EXPECT_EQ(DecipherText(DecipherText(twice, second), s.password), s.plain);
        // The first password alone never gets back to the plain text.
        EXPECT_NE(DecipherText(twice, s.password), s.plain);
    }
}

struct UnchangedCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the list.
    const char* name;
    std::size_t textLength;
    std::size_t passwordLength;
};

class CipherLeavesUnchanged : public testing::TestWithParam<UnchangedCase>
{
};

TEST_P(CipherLeavesUnchanged, WithoutReport)
{
    const UnchangedCase& c = GetParam();
    std::mt19937 rng(static_cast<unsigned>(c.textLength * 31 + c.passwordLength));
    for (int k = 0; k < 50; ++k) {
        const std::string text = RandomText(rng, c.textLength);
        const std::string password = RandomPassword(rng, c.passwordLength);
        EXPECT_EQ(EncipherText(text, password), text);
        bool checkFailed = true;
        EXPECT_EQ(DecipherText(text, password, &checkFailed), text);
        EXPECT_FALSE(checkFailed);
        // Also for a text that is enciphered under a valid password.
        const std::string enc = EncipherText(text, RandomPassword(rng, 8));
        // The call before has cleared it, so it is set again. For texts under 3 characters enc is
        // the text itself; the longer ones are really enciphered, and the unusable password must
        // leave them alone.
        checkFailed = true;
        EXPECT_EQ(DecipherText(enc, password, &checkFailed), enc);
        EXPECT_FALSE(checkFailed);
    }
}

// Each case breaks one limit and keeps the other, so it is clear which length stops the cipher: 5
// and 11 lie just outside 6 to 10, and texts of 0 to 2 go with valid passwords.
INSTANTIATE_TEST_SUITE_P(Cipher, CipherLeavesUnchanged,
    testing::Values(UnchangedCase { "PasswordOf5", 20, 5 },
        UnchangedCase { "PasswordOf11", 20, 11 }, UnchangedCase { "EmptyPassword", 20, 0 },
        UnchangedCase { "EmptyText", 0, 8 }, UnchangedCase { "TextOf1", 1, 6 },
        UnchangedCase { "TextOf2", 2, 10 }),
    [](const testing::TestParamInfo<UnchangedCase>& info) { return info.param.name; });

TEST(Cipher, NoTextShorterThan3IsEnciphered)
{
    EXPECT_FALSE(IsEnciphered(""));
    for (int a = 0; a < 256; ++a) {
        EXPECT_FALSE(IsEnciphered(std::string(1, static_cast<char>(a))));
        for (int b = 0; b < 256; ++b) {
            // Braces make a string of these two characters; parentheses would take the first as a
            // count.
            const std::string two { static_cast<char>(a), static_cast<char>(b) };
            ASSERT_FALSE(IsEnciphered(two)) << a << " " << b;
        }
    }
}

TEST(Cipher, WrongParityMarkerIsReported)
{
    std::mt19937 rng(5);
    for (bool encipherOdd : { false, true }) {
        int found = 0;
        for (int tries = 0; tries < 20000 && found < 20; ++tries) {
            const std::string password = PasswordOfParity(rng, 6 + tries % 5, encipherOdd);
            const std::string plain = RandomText(rng, RandomLength(rng));
            const std::string enc = EncipherText(plain, password);
            const int beforeLast = Code(enc[enc.size() - 2]);
            if (beforeLast != kFirst && beforeLast != kSecond)
                continue; // check not escaped: no marker to catch a wrong password by
            ++found;
            // Any accepted length will do, only the parity has to differ. The body and its check
            // are intact, so the marker is the sole reason for the report.
            const std::string other = PasswordOfParity(rng, 6 + rng() % 5, !encipherOdd);
            bool checkFailed = false;
            EXPECT_EQ(DecipherText(enc, other, &checkFailed), enc);
            EXPECT_TRUE(checkFailed);
        }
        EXPECT_EQ(found, 20);
    }
}

TEST(Cipher, WrongPasswordPastTheCheckGarblesWithoutReport)
{
    std::mt19937 rng(6);
    for (const Sample& s : RandomSamples(17, 200)) {
        const std::string enc = EncipherText(s.plain, s.password);
        const int beforeLast = Code(enc[enc.size() - 2]);
        const bool escaped = beforeLast == kFirst || beforeLast == kSecond;
        // Same parity passes any marker; a raw check passes any parity.
        const std::string other = escaped ? PasswordOfParity(rng, 6 + rng() % 5, IsOdd(s.password))
                                          : RandomPassword(rng, 6 + rng() % 5);
        // By chance the same password, which would give the right text and so is not the case
        // under test.
        if (other == s.password)
            continue;
        bool checkFailed = true;
        const std::string out = DecipherText(enc, other, &checkFailed);
        // The check rests on the body's bytes and the parity, not on the rest of the password, so
        // nothing is reported although the text is wrong.
        EXPECT_FALSE(checkFailed);
        EXPECT_EQ(out.size(), s.plain.size()); // the groups do not depend on the password
    }
}

TEST(Cipher, PlainTextsFailTheCheckAndComeBackUnchanged)
{
    int reported = 0;
    for (const Sample& s : RandomSamples(3, 500)) {
        bool checkFailed = false;
        const std::string out = DecipherText(s.plain, s.password, &checkFailed);
        // A random text may pass the check by chance and is then deciphered like any other.
        // IsEnciphered knows no password, so DecipherText may still report such a text for its
        // marker.
        if (!IsEnciphered(s.plain)) {
            EXPECT_TRUE(checkFailed);
            ++reported;
        }
        if (checkFailed) {
            EXPECT_EQ(out, s.plain);
        }
    }
    EXPECT_GT(reported, 450);
}

TEST(Cipher, DamagedBodyFailsTheCheck)
{
    std::mt19937 rng(13);
    int broken = 0;
    for (const Sample& s : RandomSamples(41, 400)) {
        const std::string enc = EncipherText(s.plain, s.password);
        const int beforeLast = Code(enc[enc.size() - 2]);
        const std::size_t bodyLength
            = enc.size() - (beforeLast == kFirst || beforeLast == kSecond ? 2 : 1);
        // Any byte but the last of the body: changing that one could turn it into a marker
        // and move the boundary between body and check.
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, bodyLength - 2)(rng);
        std::string damaged = enc;
        // Flipping the lowest bit moves the code by exactly one, 64 to 65 or 65 to 64, so the byte
        // is sure to differ.
        damaged[at] = static_cast<char>(Code(damaged[at]) ^ 1);
        const bool checkChanged = CheckValue(std::string_view(damaged).substr(0, bodyLength))
            != CheckValue(std::string_view(enc).substr(0, bodyLength));
        // A short body adds every byte with a weight the check modulus does not divide.
        if (bodyLength < static_cast<std::size_t>(CheckThreshold())) {
            EXPECT_TRUE(checkChanged) << "byte " << at << " of " << bodyLength;
        }
        // In a long body the check does not read every byte, and damage to one it skips goes
        // unnoticed; such samples prove nothing here.
        if (!checkChanged)
            continue;
        ++broken;
        EXPECT_FALSE(IsEnciphered(damaged));
        bool checkFailed = false;
        EXPECT_EQ(DecipherText(damaged, s.password, &checkFailed), damaged);
        EXPECT_TRUE(checkFailed);
    }
    EXPECT_GT(broken, 100);
}

// Finds which bytes the check reads by changing them one at a time and watching whether its value
// moves. Below the threshold each byte must count; from the threshold on some must, and equally
// many at each length.
TEST(CipherCheck, ShortBodiesAddEveryByteLongOnesAFixedSample)
{
    std::mt19937 rng(23);
    const auto threshold = static_cast<std::size_t>(CheckThreshold());
    std::set<std::size_t> sampleCounts;
    // Runs well beyond the threshold, so a sample that grew with the body would show up as a
    // second entry in sampleCounts.
    for (std::size_t m = 1; m <= 6 * threshold; ++m) {
        const std::string body = RandomText(rng, m);
        std::size_t counted = 0;
        for (std::size_t at = 0; at < m; ++at) {
            std::string changed = body;
            changed[at] = static_cast<char>(Code(changed[at]) ^ 1);
            if (CheckValue(changed) != CheckValue(body))
                ++counted;
            else if (m < threshold)
                ADD_FAILURE() << "byte " << at << " of a body of " << m << " does not count";
        }
        if (m >= threshold) {
            EXPECT_GT(counted, 0u) << m;
            sampleCounts.insert(counted);
        }
    }
    EXPECT_EQ(sampleCounts.size(), 1u);
}

TEST(CipherPasswordSum, MiddleCharacterIsAtLengthDiv2)
{
    std::mt19937 rng(29);
    for (std::size_t length = 6; length <= 10; ++length) {
        const std::string password = RandomPassword(rng, length);
        // Tries each pair of positions once. The middle index rounds down: 3 for lengths 6 and 7,
        // 4 for 8 and 9, 5 for 10.
        for (std::size_t a = 0; a < length; ++a) {
            for (std::size_t b = a + 1; b < length; ++b) {
                // Swapping equal characters gives the same password, so the sum could not change
                // even at the middle.
                if (password[a] == password[b])
                    continue;
                std::string swapped = password;
                std::swap(swapped[a], swapped[b]);
                // The first term is a plain sum; only the weighted middle character tells.
                const bool touchesMiddle = a == length / 2 || b == length / 2;
                EXPECT_EQ(PasswordSum(swapped) != PasswordSum(password), touchesMiddle)
                    << "length " << length << ", swap " << a << " and " << b;
            }
        }
    }
}

// Hand-made or damaged bodies that pass the check but end inside their last group: the
// complete groups are decoded, the cut one is dropped, nothing past the text is read.
TEST(Cipher, BodyCutInsideItsLastGroupIsSafe)
{
    // A plain enum, so that its values can index found, which needs a slot for each.
    enum Cut
    {
        AfterFirstDigit,
        InsideFirstDigit,
        InsideSecondDigit
    };
    std::mt19937 rng(31);
    int found[3] = { 0, 0, 0 };
    for (int tries = 0; tries < 50000; ++tries) {
        const std::string plain
            = RandomText(rng, std::uniform_int_distribution<std::size_t>(3, 80)(rng));
        const std::string password = RandomPassword(rng, 6 + tries % 5);
        const bool odd = IsOdd(password);
        const std::string enc = EncipherText(plain, password);
        const int beforeLast = Code(enc[enc.size() - 2]);
        const std::string body
            = enc.substr(0, enc.size() - (beforeLast == kFirst || beforeLast == kSecond ? 2 : 1));

        // Locate the start of the last group, then cut it in one of three ways.
        std::size_t groupStart = 0;
        std::size_t pos = 0;
        // Walks the groups as written: a first digit, then a second, each a byte longer when its
        // marker stands before it. After the loop groupStart is where the last group begins.
        for (std::size_t i = 0; i < plain.size(); ++i) {
            groupStart = pos;
            pos += Code(body[pos]) == kFirst ? 2 : 1;
            pos += Code(body[pos]) == kSecond ? 2 : 1;
        }
        const std::size_t firstLength = Code(body[groupStart]) == kFirst ? 2 : 1;
        const bool secondEscaped = Code(body[groupStart + firstLength]) == kSecond;
        // Each pair holds the kind of cut and the number of bytes to keep. For a last group at 10
        // with both digits escaped, the cuts keep 12, 11 and 13 bytes.
        std::vector<std::pair<Cut, std::size_t>> cuts
            = { { AfterFirstDigit, groupStart + firstLength } };
        if (firstLength == 2)
            cuts.push_back({ InsideFirstDigit, groupStart + 1 });
        if (secondEscaped)
            cuts.push_back({ InsideSecondDigit, groupStart + firstLength + 1 });

        for (const auto& [cut, keep] : cuts) {
            std::string text = body.substr(0, keep);
            // Writes a fresh check for the shortened body, with the marker this password calls
            // for, so the text gets past the check and the cut reaches the decoding.
            AppendCheck(text, odd);
            const int lastKept = Code(text[keep - 1]);
            if (text.size() == keep + 1 && (lastKept == kFirst || lastKept == kSecond))
                continue; // a raw check after a cut marker: the parse takes that marker as its own
            ASSERT_TRUE(IsEnciphered(text));
            ++found[cut];
            // An exact-size heap copy, so reading past its end shows under the address sanitizer.
            const std::vector<char> exact(text.begin(), text.end());
            bool checkFailed = true;
            const std::string out
                = DecipherText(std::string(exact.begin(), exact.end()), password, &checkFailed);
            EXPECT_FALSE(checkFailed);
            EXPECT_EQ(out, plain.substr(0, plain.size() - 1)) << "cut " << cut;
        }
    }
    // Each kind must have occurred; the two inside a digit depend on escaped digits turning up in
    // a last group.
    EXPECT_GT(found[AfterFirstDigit], 0);
    EXPECT_GT(found[InsideFirstDigit], 0);
    EXPECT_GT(found[InsideSecondDigit], 0);
}

// A decipher the windows use: every failure told apart, and only a plain text kept.
TEST(DecipherChecked, GivesThePlainTextBackAndToldEachFailureApart)
{
    // Holds a tab and a line break, control codes that must not get the right password judged
    // wrong.
    const std::string plain = "first line\r\n\tsecond line";
    const std::string enciphered = EncipherText(plain, "secret1");
    const Deciphered right = DecipherChecked(enciphered, "secret1");
    EXPECT_EQ(right.Result, DecipherResult::Plain);
    EXPECT_EQ(right.Text, plain);

    EXPECT_EQ(DecipherChecked(enciphered, "short").Result, DecipherResult::PasswordLength);
    EXPECT_EQ(DecipherChecked(enciphered, "elevenchars").Result, DecipherResult::PasswordLength);
    EXPECT_EQ(DecipherChecked("plain text", "secret1").Result, DecipherResult::CheckFailed);
    // DecipherText hands back so short a text without reporting a failure; DecipherChecked must
    // still call it failed.
    EXPECT_EQ(DecipherChecked("ab", "secret1").Result, DecipherResult::CheckFailed);
    // On failure the text is empty, so a caller cannot show the input as if it had been
    // deciphered.
    EXPECT_TRUE(DecipherChecked("plain text", "secret1").Text.empty());
}

TEST(DecipherChecked, AWrongPasswordThatPassesTheCheckIsToldByItsControlCharacters)
{
    // Wrong passwords that get past the check mostly give a text with control characters:
    // each of those is told wrong, and none comes back as the plain text.
    const std::string plain = "The capital of France is Paris";
    const std::string enciphered = EncipherText(plain, "secret1");
    int toldWrong = 0;
    int pastTheCheck = 0;
    for (int i = 0; i < 200; ++i) {
        // Always 9 characters, wrong1000 to wrong1199, so none is turned down for its length and a
        // result past the check is either WrongPassword or Plain.
        const std::string password = "wrong" + std::to_string(1000 + i);
        const Deciphered result = DecipherChecked(enciphered, password);
        const std::string garbled = DecipherText(enciphered, password);
        if (result.Result != DecipherResult::CheckFailed)
            ++pastTheCheck;
        if (result.Result == DecipherResult::WrongPassword) {
            EXPECT_TRUE(HoldsControlCharacters(garbled));
            ++toldWrong;
        }
        // A garbled text without control characters cannot be told from a real one and comes back
        // as Plain; the test asks only that it is not the true text.
        if (result.Result == DecipherResult::Plain) {
            EXPECT_FALSE(HoldsControlCharacters(result.Text));
            EXPECT_NE(result.Text, plain);
        }
    }
    EXPECT_GT(pastTheCheck, 50);
    // More than 80 percent in whole numbers: of 100 past the check 81 must be told wrong, since
    // 800 > 800 fails.
    EXPECT_GT(toldWrong * 10, pastTheCheck * 8);
}

TEST(HoldsControlCharacters, AllowsTabsAndLineBreaksOnly)
{
    // The last three bytes lie above 31 and must pass; read as signed char, 0xA0 and 0x98 would be
    // negative and look like control codes.
    EXPECT_FALSE(HoldsControlCharacters("a\tb\r\nc\nd\re \xA0\x98\x7F"));
    for (int code = 0; code < 32; ++code) {
        if (code == '\t' || code == '\r' || code == '\n')
            continue;
        EXPECT_TRUE(HoldsControlCharacters(std::string("ab") + static_cast<char>(code))) << code;
    }
}

TEST(CanEncipher, NeedsThreeCharacters)
{
    EXPECT_FALSE(CanEncipher(""));
    EXPECT_FALSE(CanEncipher("ab"));
    EXPECT_TRUE(CanEncipher("abc"));
    // Exactly what the cipher takes: a shorter text would come back plain.
    EXPECT_EQ(EncipherText("ab", "secret1"), "ab");
    EXPECT_NE(EncipherText("abc", "secret1"), "abc");
}

TEST(Cipher, FailureMessageText)
{
    // STREQ compares the characters; EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(DecipherFailedMessage, "Текст не является закодированным либо код испорчен");
    EXPECT_STREQ(WrongPasswordMessage, "Неверный пароль");
}

} // namespace
