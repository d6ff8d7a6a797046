/*
 * Checks the plausibility test that decrypt runs on its output before anything is written. A real
 * PDF is encrypted once per test in SetUp. Each way of giving input and output is then decrypted
 * with the right password and with a wrong one. A wrong password must be refused with status 1 and
 * one fixed line, without creating or changing an output file, whenever the output's type is
 * known: from an output name ending in .pdf, or from --type when writing to standard output.
 * --no-check skips the test.
 */
#include "CliRunner.h"

#include <gtest/gtest.h>

namespace zweifisch {

namespace {

// The exact standard error line that the refusal cases expect.
const std::string Refusal = "zweifisch-cli: der entschlüsselte Inhalt passt nicht zu .pdf – "
                            "Kennwort falsch? Mit --no-check wird trotzdem entschlüsselt.\n";

class ContentCheckTest : public testing::Test {
protected:
    // Encrypting with the right password here gives every test the same Bericht-Crypted.pdf. The
    // ASSERT stops the test if that encryption fails.
    void SetUp() override {
        Pdf = ReadFile(std::string(ZWEIFISCH_TEST_DATA) + "/plausibility/Bericht.pdf");
        WriteFile(Folder / "Bericht.pdf", Pdf);
        WriteFile(Folder / "right", "Geheim-42\n");
        WriteFile(Folder / "wrong", "Falsch-17\n");
        ASSERT_EQ(RunCli(Folder, {"encrypt", "--password-file", "right", "Bericht.pdf",
                                  "Bericht-Crypted.pdf"})
                      .Status,
                  0);
    }
    ScratchFolder Folder;
    std::string Pdf;
};

// Every way in and out, with the right and a wrong password: a wrong one ends
// with status 1 and one line, and writes nothing; --no-check decrypts anyway.
TEST_F(ContentCheckTest, WrongPasswordFailsBeforeWritingUnlessNoCheck) {
    struct Case {
        const char* Line; // PW is replaced by the password file
        bool Checked;
    };
    // A case is checked when the output name ends in .pdf or --type is given with standard output.
    // It is unchecked when standard output is used without --type or when --no-check is given.
    const Case cases[] = {
        {"\"$CLI\" decrypt --password-file PW Bericht-Crypted.pdf out.pdf", true},
        {"\"$CLI\" decrypt --password-file PW - out.pdf < Bericht-Crypted.pdf", true},
        {"\"$CLI\" decrypt --password-file PW --type pdf Bericht-Crypted.pdf - > out.pdf", true},
        {"\"$CLI\" decrypt --password-file PW --type=.pdf - - < Bericht-Crypted.pdf > out.pdf",
         true},
        // Standard output has no name that tells a type.
        {"\"$CLI\" decrypt --password-file PW Bericht-Crypted.pdf - > out.pdf", false},
        {"\"$CLI\" decrypt --no-check --password-file PW Bericht-Crypted.pdf out.pdf", false},
        {"\"$CLI\" decrypt --no-check --password-file PW - out.pdf < Bericht-Crypted.pdf", false},
        {"\"$CLI\" decrypt --no-check --type pdf --password-file PW - - < Bericht-Crypted.pdf "
         "> out.pdf",
         false},
    };
    for (const Case& c : cases) {
        for (const std::string password : {"right", "wrong"}) {
            std::string line = c.Line;
            // Only the first "PW" is replaced, and each line contains exactly one.
            line.replace(line.find("PW"), 2, password);
            SCOPED_TRACE(line);
            const CliResult result = RunShell(Folder, line);
            // A refusal is expected only when a checked case meets the wrong password.
            const bool refused = c.Checked && password == "wrong";
            EXPECT_EQ(result.Status, refused ? 1 : 0);
            EXPECT_EQ(result.Err, refused ? Refusal : "");
            // Unchecked decryption with the wrong password still writes as many bytes as the PDF
            // has, but the bytes differ, as the next check shows.
            EXPECT_EQ(ReadFile(Folder / "out.pdf").size(), refused ? 0U : Pdf.size());
            EXPECT_EQ(ReadFile(Folder / "out.pdf") == Pdf, password == "right");
            // The shell creates out.pdf for a redirection; the tool itself never does.
            if (refused && line.find("> out.pdf") == std::string::npos) {
                EXPECT_FALSE(std::filesystem::exists(Folder / "out.pdf"));
            }
            // Removing the output lets the next run test again whether the tool itself creates
            // out.pdf.
            std::filesystem::remove(Folder / "out.pdf");
        }
    }
}

// The checked head goes through the codec before the rest, once: a file
// longer than the head comes back whole through every stream path.
TEST_F(ContentCheckTest, CheckedHeadIsDecryptedOnceWithTheRest) {
    std::string big = Pdf;
    // The byte pattern i * 7 % 251 grows the PDF to at least 300 KiB, well past the 64 KiB that
    // the help text names.
    for (int i = 0; big.size() < 300 * 1024; ++i) {
        big += static_cast<char>(i * 7 % 251);
    }
    WriteFile(Folder / "Gross.pdf", big);
    ASSERT_EQ(RunCli(Folder, {"encrypt", "--password-file", "right", "Gross.pdf", "g.pdf"}).Status,
              0);
    // Covers standard input to a named file, standard input to standard output with --type, and a
    // pipe to standard output.
    for (const char* line :
         {"\"$CLI\" decrypt --password-file right - out.pdf < g.pdf",
          "\"$CLI\" decrypt --password-file right --type pdf - - < g.pdf > out.pdf",
          "cat g.pdf | \"$CLI\" decrypt --password-file right --type pdf - - > out.pdf"}) {
        SCOPED_TRACE(line);
        const CliResult result = RunShell(Folder, line);
        EXPECT_EQ(result.Status, 0);
        EXPECT_EQ(result.Err, "");
        EXPECT_TRUE(ReadFile(Folder / "out.pdf") == big);
        std::filesystem::remove(Folder / "out.pdf");
    }
}

TEST_F(ContentCheckTest, RefusalKeepsAnOldOutputAsItWas) {
    WriteFile(Folder / "out.pdf", "alter Inhalt");
    // Even with --force, a refused decryption must leave the old file as it was.
    const CliResult result = RunCli(Folder, {"decrypt", "--force", "--password-file", "wrong",
                                             "Bericht-Crypted.pdf", "out.pdf"});
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Err, Refusal);
    EXPECT_EQ(ReadFile(Folder / "out.pdf"), "alter Inhalt");
    // The refusal leaves no temporary file behind.
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"Bericht.pdf", "Bericht-Crypted.pdf", "right",
                                                     "wrong", "out.pdf"}));
}

TEST_F(ContentCheckTest, CheckOptionsAreForDecryptionOnly) {
    // Misusing the check options is a usage error with status 2, even when the rest of the command
    // line is valid.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"encrypt", "--no-check", "--password-file", "right", "Bericht.pdf", "x.pdf"},
         "--no-check und --type gelten nur für decrypt"},
        {{"decrypt", "--type", "pdf", "--password-file", "right", "Bericht-Crypted.pdf", "x.pdf"},
         "--type gilt nur, wenn AUSGABE - (die Standardausgabe) ist"},
        {{"decrypt", "--type", "xyz", "--password-file", "right", "Bericht-Crypted.pdf", "-"},
         "--type: unbekannter Typ \"xyz\""},
        {{"decrypt", "--no-check=ja", "--password-file", "right", "Bericht-Crypted.pdf", "-"},
         "Option --no-check nimmt keinen Wert"},
    };
    for (const auto& [arguments, says] : cases) {
        const CliResult result = RunCli(Folder, arguments);
        EXPECT_EQ(result.Status, 2) << says;
        EXPECT_NE(result.Err.find(says), std::string::npos) << result.Err;
        EXPECT_EQ(result.Out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(Folder / "x.pdf"));
}

TEST_F(ContentCheckTest, HelpNamesTheCheckAndItsOptions) {
    const CliResult result = RunCli(Folder, {"--help"});
    // The help must name both options, the 64 KiB figure and the status that a refusal gives.
    for (const char* part : {"--no-check", "--type", "64 KiB", "Status 1"}) {
        EXPECT_NE(result.Out.find(part), std::string::npos) << part;
    }
}

} // namespace

} // namespace zweifisch
