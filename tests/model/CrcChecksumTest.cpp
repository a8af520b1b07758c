/*
 * Tests CRC-32 checksums of byte arrays and files, the BinaryFileStream that reads a file for
 * them, and VerifyCatalogueChecksum, which compares a catalogue file's checksum with the last line
 * of apache.dll in the same folder. Pattern builds test bytes of any length, and FileCrc pairs a
 * stream with Crc32. Each checksum is compared as FormatChecksum text, so the tests fix both the
 * value and its rendering. The fixture gives each catalogue test a small catalogue, its checksum
 * text and a fresh temporary folder.
 */
#include "support/CatalogueKit.h"

#include "model/CatalogueChecksum.h"
#include "model/BinaryFileStream.h"
#include "model/Crc32.h"
#include "platform/ModelError.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace corvale::crc_checksum_test {
namespace {

using test::TempProgramFolder;

// Bytes that are not all alike, so that a skipped or doubled block shows.
std::string Pattern(std::size_t size)
{
    // Byte i is (i * 31 + 7) & 0xFF; for example, i = 0 gives 7, i = 1 gives 38, and i = 9 gives
    // 286 & 0xFF = 30.
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    return bytes;
}

// SetFile raises ModelError 53 when the path is no regular file, so this helper throws instead of
// returning a value for a bad path.
std::int32_t FileCrc(const std::string& path)
{
    BinaryFileStream stream;
    stream.SetFile(path);
    return Crc32().GetFileCrc32(stream);
}

// Expected values come from an independent CRC-32 implementation.
TEST(Crc32, KnownValuesOfArraysAndFiles)
{
    // hex is FormatChecksum's text: upper case, no leading zeros, and "0" for zero.
    struct Case {
        const char* what;
        std::string bytes;
        const char* hex;
    };
    // The sizes 8191, 8192, 8193 and 16384 sit one byte either side of 8192 and at twice it, so a
    // file read in 8192-byte pieces is tested at its block edges.
    const std::vector<Case> cases = {
        {"empty", "", "0"},
        {"check string", "123456789", "CBF43926"},
        {"below 0x10000000", "catalogue-259", "57446A"},
        {"below 0x00100000", "catalogue-5041", "9B4AA"},
        {"one block less one", Pattern(8191), "38959B3"},
        {"one block", Pattern(8192), "2EB8EEA8"},
        {"one block and one", Pattern(8193), "9445E91A"},
        {"two blocks", Pattern(16384), "5E37537"},
    };
    TempProgramFolder home;
    const Crc32 crc;
    for (const Case& c : cases) {
        // Each case is checked from memory and again from a file, so the array path and the stream
        // path must agree.
        EXPECT_EQ(FormatChecksum(crc.GetByteArrayCrc32(c.bytes)), c.hex) << c.what;
        home.Write("data.bin", c.bytes);
        EXPECT_EQ(FormatChecksum(FileCrc(home.PathOf("data.bin"))), c.hex) << c.what;
    }
    // CBF43926 has its top bit set, so the int32 result is negative, yet FormatChecksum above
    // still printed it as unsigned hex.
    EXPECT_LT(crc.GetByteArrayCrc32("123456789"), 0) << "values from 0x80000000 up are held negative";
}

TEST(BinaryFileStream, DeliversTheFileOnceThenAnswersZero)
{
    TempProgramFolder home;
    home.Write("a.bin", Pattern(16384));
    home.Write("b.bin", "xyz");
    BinaryFileStream stream;
    stream.SetFile(home.PathOf("a.bin"));
    EXPECT_EQ(stream.File(), home.PathOf("a.bin"));
    // Length gives the whole size before anything is read.
    EXPECT_EQ(stream.Length(), 16384);

    std::vector<char> buffer(8192);
    EXPECT_EQ(stream.Read(buffer, 8192), 8192);
    EXPECT_EQ(std::string(buffer.data(), 8192), Pattern(16384).substr(0, 8192));
    // A request for 10000 bytes into an 8192-byte buffer is capped at the buffer's size.
    EXPECT_EQ(stream.Read(buffer, 10000), 8192) << "never more than the buffer holds";
    EXPECT_EQ(std::string(buffer.data(), 8192), Pattern(16384).substr(8192));
    // Past the end, Read keeps returning 0 rather than failing.
    EXPECT_EQ(stream.Read(buffer, 8192), 0);
    EXPECT_EQ(stream.Read(buffer, 8192), 0);

    // A second SetFile on the same stream switches files and starts again at byte 0.
    stream.SetFile(home.PathOf("b.bin"));
    EXPECT_EQ(stream.Length(), 3);
    EXPECT_EQ(stream.Read(buffer, 2), 2);
    EXPECT_EQ(stream.Read(buffer, 8192), 1);
    EXPECT_EQ(buffer[0], 'z');
    EXPECT_EQ(stream.Read(buffer, 8192), 0);
}

TEST(BinaryFileStream, RaisesFileNotFoundForNoRegularFile)
{
    TempProgramFolder home;
    home.Write("a.bin", "abc");
    std::filesystem::create_directories(home.PathOf("folder"));
    // A missing file, a missing folder, a file used as a folder, a folder and an empty path all
    // give the same error.
    for (const std::string& path : {home.PathOf("missing.bin"), home.PathOf("missing/a.bin"),
                                    home.PathOf("a.bin/below"), home.PathOf("folder"), std::string()}) {
        BinaryFileStream stream;
        try {
            stream.SetFile(path);
            ADD_FAILURE() << "opened " << path;
        } catch (const ModelError& error) {
            EXPECT_EQ(error.Number(), 53u) << path;
            EXPECT_EQ(error.Source(), "Corvale.File");
            EXPECT_EQ(error.Description(), "File not found");
        }
        std::vector<char> buffer(16);
        // A failed open leaves no file open, so Read gives 0.
        EXPECT_EQ(stream.Read(buffer, 16), 0) << "nothing is open after a failed open";
    }
}

TEST(BinaryFileStream, AFileThatShrinksAfterOpeningIsNeverTakenAsWhole)
{
    TempProgramFolder home;
    home.Write("a.bin", Pattern(16384));
    BinaryFileStream stream;
    stream.SetFile(home.PathOf("a.bin"));
    // The length taken at open stays 16384 while only 100 bytes remain, so the checksum must raise
    // error 62 rather than return the CRC of the shorter file.
    std::filesystem::resize_file(home.PathOf("a.bin"), 100);
    try {
        Crc32().GetFileCrc32(stream);
        ADD_FAILURE() << "a checksum of 100 bytes passed for one of 16384";
    } catch (const ModelError& error) {
        EXPECT_EQ(error.Number(), 62u);
    }
}

class CatalogueChecksum : public ::testing::Test {
protected:
    const std::string catalogue = test::SmallCatalogue();
    const std::string hex = test::ChecksumText(catalogue);
    TempProgramFolder home;
};

TEST_F(CatalogueChecksum, OnlyTheTrimmedLastLineCounts)
{
    home.Write("Corvale.dll", catalogue);
    // The value needs a letter, or the lower-case case would equal the upper-case one.
    ASSERT_NE(hex.find_first_of("ABCDEF"), std::string::npos) << hex;
    std::string lower = hex;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    struct Case {
        const char* what;
        std::string checksumFile;
        bool expected;
    };
    // Only the last line counts, and only CR ends a line. For example, "old\n" + hex + "\n" has no
    // CR, so it is one line holding LF characters and does not match. Only spaces are trimmed, and
    // the text must match exactly: upper case, with no leading zero and no 0x.
    const std::vector<Case> cases = {
        {"bare value", hex, true},
        {"value and CRLF", hex + "\r\n", true},
        {"value and CR", hex + "\r", true},
        {"blanks around", "   " + hex + "  \r\n", true},
        {"earlier lines ignored", "FFFFFFFF\r\nnot a checksum\r\n" + hex + "\r\n", true},
        {"earlier lines with CR only", "x\ry\r" + hex, true},
        {"empty file", "", false},
        {"empty last line", hex + "\r\n\r\n", false},
        {"empty last line after CR", hex + "\r\r", false},
        {"blank last line", hex + "\r\n   ", false},
        {"value not last", hex + "\r\nFFFFFFFF\r\n", false},
        {"line feed alone ends no line", "old\n" + hex + "\n", false},
        {"a second line feed begins the line", "old\r\n\n" + hex, false},
        {"tab is no blank", "\t" + hex + "\r\n", false},
        {"leading zero", "0" + hex + "\r\n", false},
        {"lower case", lower + "\r\n", false},
        {"with 0x", "0x" + hex + "\r\n", false},
    };
    for (const Case& c : cases) {
        home.Write("apache.dll", c.checksumFile);
        EXPECT_EQ(VerifyCatalogueChecksum(home.PathOf("Corvale.dll")), c.expected) << c.what;
    }
}

TEST_F(CatalogueChecksum, MissingOrUnreadableFilesFail)
{
    EXPECT_FALSE(VerifyCatalogueChecksum(home.PathOf("Corvale.dll"))) << "neither file";

    home.Write("Corvale.dll", catalogue);
    EXPECT_FALSE(VerifyCatalogueChecksum(home.PathOf("Corvale.dll"))) << "no apache.dll";

    home.Write("apache.dll", hex + "\r\n");
    EXPECT_TRUE(VerifyCatalogueChecksum(home.PathOf("Corvale.dll")));
    // Spaces around the catalogue path are trimmed before it is opened.
    EXPECT_TRUE(VerifyCatalogueChecksum("  " + home.PathOf("Corvale.dll") + " ")) << "the path is trimmed";
    EXPECT_FALSE(VerifyCatalogueChecksum(home.PathOf("Other.dll"))) << "no catalogue";
    // A folder gives false rather than an exception.
    EXPECT_FALSE(VerifyCatalogueChecksum(home.Path())) << "a folder is no catalogue";

    home.Write("Corvale.dll", catalogue + " ");
    EXPECT_FALSE(VerifyCatalogueChecksum(home.PathOf("Corvale.dll"))) << "one byte more";

    home.Write("Corvale.dll", "");
    home.Write("apache.dll", "0\r\n");
    // An empty catalogue's CRC is 0, which FormatChecksum renders as "0".
    EXPECT_TRUE(VerifyCatalogueChecksum(home.PathOf("Corvale.dll"))) << "an empty catalogue checksums to 0";
}

// Each test reads the catalogue as it is now, whatever was tested before:
// bytes that part from the last ones anywhere, in any block, are seen.
TEST_F(CatalogueChecksum, EveryTestReadsTheCatalogueAsItIsNow)
{
    const std::string large = Pattern(200000);
    home.Write("apache.dll", test::ChecksumText(large) + "\r\n");
    std::string changedLate = large;
    // Flipping the low bit of byte 150000 changes a byte in the 19th 8192-byte piece (150000 /
    // 8192 is about 18.3), far past the first reads.
    changedLate[150000] = static_cast<char>(changedLate[150000] ^ 1);
    struct Case {
        const char* what;
        std::string bytes;
        bool expected;
    };
    // Changed and unchanged contents alternate, so a true after a false shows that no earlier
    // result or read is reused.
    const std::vector<Case> cases = {
        {"as checksummed", large, true},
        {"one byte changed in a later block", changedLate, false},
        {"as checksummed again", large, true},
        {"one byte less", large.substr(0, large.size() - 1), false},
        {"one byte more", large + "x", false},
        {"as checksummed once more", large, true},
    };
    for (const Case& c : cases) {
        home.Write("Corvale.dll", c.bytes);
        EXPECT_EQ(VerifyCatalogueChecksum(home.PathOf("Corvale.dll")), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace corvale::crc_checksum_test
