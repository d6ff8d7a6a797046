/*
 * Tests Base64 encoding from a stream and decoding into a stream through two string helpers.
 * Encode writes the text into a memory stream and encodes it. Decode decodes into a fresh memory
 * stream and returns everything it holds. The cases cover the RFC 4648 vectors, all 256 byte
 * values, incomplete groups and padding, decoding at a non-zero destination position, the decode
 * table, and a caller-supplied alphabet.
 */
#include "utilities/Base64.h"
#include "platform/MemoryStream.h"

#include <gtest/gtest.h>

#include <string>

namespace zweifisch {

namespace {

std::string Encode(const std::string& plain) {
    TMemoryStream source;
    source.Write(plain.data(), static_cast<std::int64_t>(plain.size()));
    const TBytes text = Stream_to_Base64(source);
    return {text.begin(), text.end()};
}

std::string Decode(const std::string& text) {
    TMemoryStream out;
    Base64_to_stream({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, out);
    // Returns the whole content of out, Memory() over Size(), whatever its position is after
    // decoding.
    return {reinterpret_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size())};
}

} // namespace

TEST(Base64, Rfc4648VectorsBothWays) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, text] : vectors) {
        EXPECT_EQ(Encode(plain), text);
        EXPECT_EQ(Decode(text), plain);
    }
}

TEST(Base64, AllByteValuesRoundTripAndUseTheWholeAlphabet) {
    std::string plain;
    for (int i = 0; i < 256; ++i) {
        plain.push_back(static_cast<char>(255 - i));
    }
    const std::string text = Encode(plain);
    // Each 3 input bytes give 4 characters, rounded up. For 256 bytes that is (256 + 2) / 3 = 86
    // groups, so 344 characters.
    EXPECT_EQ(text.size(), 4 * ((plain.size() + 2) / 3));
    // '+' and '/' are the alphabet's indices 62 and 63, so finding them shows the top of the
    // alphabet is reached.
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(Decode(text), plain);
}

TEST(Base64, DecodingReadsWholeGroupsAtTheDestinationsPosition) {
    // Of the 6 characters, only the full group "Zm9v" is decoded; the 2 left over give nothing,
    // and so does a lone 3-character group.
    EXPECT_EQ(Decode("Zm9vYg"), "foo"); // incomplete last group is not read
    EXPECT_EQ(Decode("Zm9"), "");
    // "Zg=A" yields one byte, and decoding carries on with the next group "Zm9v".
    EXPECT_EQ(Decode("Zg=AZm9v"), "ffoo"); // "=" ends its group only
    TMemoryStream out;
    out.Write("12345", 5);
    // With the position at 1, the 3 decoded bytes overwrite "234" and leave the outer "1" and "5".
    out.SetPosition(1);
    const std::string text = "Zm9v";
    Base64_to_stream({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, out);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Memory()), 5), "1foo5");
}

TEST(Base64, DecodeTableAndOwnAlphabet) {
    const auto& table = Base64DecodeTable();
    EXPECT_EQ(table['A'], 0);
    EXPECT_EQ(table['/'], 63);
    // Both the padding sign and characters outside the standard alphabet map to 255.
    EXPECT_EQ(table['='], 255);
    EXPECT_EQ(table['-'], 255);
    std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    TMemoryStream source;
    // 0xFB 0xFF is 11111011 11111111, which splits into 111110 (62), 111111 (63) and 1111 padded
    // to 111100 (60). With this alphabet those give '-', '_', '8', plus one '='.
    source.Write("\xFB\xFF", 2);
    const TBytes text =
        Stream_to_Base64(source, {reinterpret_cast<const std::uint8_t*>(alphabet.data()), 64});
    EXPECT_EQ(std::string(text.begin(), text.end()), "-_8=");
}

} // namespace zweifisch
