/*
 * Drives the zweifisch-cli program end to end through the shell, each test working in its own
 * scratch folder, and checks exit statuses, the exact text on standard output and error, and the
 * files left behind. Encrypted output is checked against the reference implementation of the
 * format in both directions, so the tool must be able to decrypt what the reference encrypts and
 * the reference must be able to decrypt what the tool encrypts. Usage errors must exit with 2 and
 * failures with 1, each with a single line on standard error. A separate suite kills running
 * encryptions with signals and checks that no output or temporary file is left.
 */
#include "CliRunner.h"

#include "support/FormatReference.h"
#include "version/Version.h"

#include <gtest/gtest.h>

#include <regex>

#include <sys/stat.h>

namespace zweifisch {

namespace {

// Copies the characters of a string into reference::Bytes, so that the tool's output can be passed
// to and compared with the reference functions.
reference::Bytes AsBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Compares big contents without printing them.
testing::AssertionResult SameContent(const std::string& actual, const std::string& expected) {
    if (actual == expected) {
        return testing::AssertionSuccess();
    }
    // Only the two sizes are reported, for example "contents differ: 300008 bytes instead of
    // 300000", so a mismatch in a megabyte of data does not flood the test log.
    return testing::AssertionFailure()
           << "contents differ: " << actual.size() << " bytes instead of " << expected.size();
}

// Turns both byte vectors into strings and uses the string overload, so both overloads give the
// same message.
testing::AssertionResult SameContent(const reference::Bytes& actual,
                                     const reference::Bytes& expected) {
    return SameContent(std::string(actual.begin(), actual.end()),
                       std::string(expected.begin(), expected.end()));
}

// Each test gets a fresh folder. SetUp writes pw with a trailing newline, and because the tool
// drops one line end, the password in every test is Geheim-42, which matches
// reference::Utf16Seed(u"Geheim-42").
class CliTest : public testing::Test {
protected:
    void SetUp() override { WriteFile(Folder / "pw", "Geheim-42\n"); }
    ScratchFolder Folder;
};

TEST_F(CliTest, HelpExplainsEverythingAndSucceeds) {
    // The help is requested in four ways: the top-level option, the help command, --help after a
    // command and -h after a command. Each way must print the full text, naming every command,
    // option and the exit status section.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"help"}, {"encrypt", "--help"}, {"genpass", "-h"}}) {
        CliResult result = RunCli(Folder, arguments);
        EXPECT_EQ(result.Status, 0) << arguments[0];
        EXPECT_EQ(result.Err, "");
        for (const char* part : {"encrypt", "decrypt", "genpass", "--password-file", "--force",
                                 "--progress", "--no-progress", "--length", "Exit-Status"}) {
            EXPECT_NE(result.Out.find(part), std::string::npos) << part;
        }
    }
}

TEST_F(CliTest, VersionIsOneLineWithTheProjectVersion) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--version"}, {"encrypt", "--version", "in", "out"}}) {
        CliResult result = RunCli(Folder, arguments);
        EXPECT_EQ(result.Status, 0);
        EXPECT_EQ(result.Err, "");
        // The version line must be the only output, even when --version follows a command with
        // file names; the last check below shows that no file is written in that case.
        EXPECT_EQ(result.Out, std::string("zweifisch-cli ") + ZweifischVersion + "\n");
    }
    // Requires three dot-separated decimal numbers and nothing around them.
    EXPECT_TRUE(std::regex_match(ZweifischVersion, std::regex(R"([0-9]+\.[0-9]+\.[0-9]+)")))
        << ZweifischVersion;
    EXPECT_FALSE(std::filesystem::exists(Folder / "out"));
}

TEST_F(CliTest, WrongUsageExitsWithTwoAndOneLine) {
    WriteFile(Folder / "in", "data");
    struct Case {
        std::vector<std::string> Arguments;
        std::string Says;
    };
    // Each case pairs an argument list with a fragment of the expected message. The genpass
    // lengths 5 and 257 are rejected, as is 12x, which is not a plain number, while the genpass
    // test accepts 16, 20 and 32.
    const std::vector<Case> cases = {
        {{}, "Befehl fehlt"},
        {{"shred", "in", "out"}, "unbekannter Befehl \"shred\""},
        {{"encrypt", "--password-file", "pw", "in"}, "EINGABE und AUSGABE fehlen"},
        {{"encrypt", "--password-file", "pw", "in", "out", "more"}, "zu viele Dateinamen"},
        {{"encrypt", "--password", "Geheim", "in", "out"}, "nie auf der Befehlszeile"},
        {{"decrypt", "--verbose", "in", "out"}, "unbekannte Option --verbose"},
        {{"encrypt", "in", "out", "--password-file"}, "--password-file braucht einen Wert"},
        {{"encrypt", "--password-file", "pw", "--password-file", "pw", "in", "out"}, "doppelt"},
        {{"encrypt", "--force=yes", "--password-file", "pw", "in", "out"}, "nimmt keinen Wert"},
        {{"encrypt", "--progress", "--no-progress", "--password-file", "pw", "in", "out"},
         "schließen einander aus"},
        {{"encrypt", "in", "out"}, "--password-file DATEI fehlt"},
        {{"encrypt", "-", "out"}, "--password-file DATEI fehlt"},
        {{"genpass", "--length", "5"}, "--length erwartet"},
        {{"genpass", "--length", "257"}, "--length erwartet"},
        {{"genpass", "--length", "12x"}, "--length erwartet"},
        {{"genpass", "--length"}, "--length braucht einen Wert"},
        {{"genpass", "out"}, "keine Dateinamen"},
    };
    for (const Case& c : cases) {
        CliResult result = RunCli(Folder, c.Arguments);
        // Labels a failure with the last argument, or "(none)" for the empty call.
        std::string shown = c.Arguments.empty() ? "(none)" : c.Arguments.back();
        EXPECT_EQ(result.Status, 2) << shown;
        EXPECT_EQ(result.Out, "") << shown;
        // rfind starting at position 0 can only match at the start, so this checks that the
        // message begins with the program name.
        EXPECT_EQ(result.Err.rfind("zweifisch-cli: ", 0), 0U) << result.Err;
        EXPECT_NE(result.Err.find(c.Says), std::string::npos) << result.Err;
        // Exactly one newline means the message is exactly one line.
        EXPECT_EQ(std::count(result.Err.begin(), result.Err.end(), '\n'), 1) << result.Err;
    }
    EXPECT_FALSE(std::filesystem::exists(Folder / "out"));
}

TEST_F(CliTest, FailuresExitWithOneAndSayWhatIsWrong) {
    WriteFile(Folder / "in", "data");
    WriteFile(Folder / "existing", "keep me");
    WriteFile(Folder / "empty-pw", "\n");
    WriteFile(Folder / "latin1-pw", "Gr\xfc\xdf");
    struct Case {
        std::vector<std::string> Arguments;
        std::string Says;
    };
    // Each case must exit with 1 and print exactly the prefix, the message and one newline. The
    // padded name " missing " is expected to give a different message on Windows than on POSIX
    // systems.
    const std::vector<Case> cases = {
        {{"encrypt", "--password-file", "pw", "missing", "out"}, "Datei missing existiert nicht!"},
        // Windows cannot hold a name that ends in a blank, and says so.
        {{"decrypt", "--password-file", "pw", " missing ", "out"},
         CliIsWindowsProgram()
             ? "Datei  missing  hat einen unzulässigen Namen (Punkt oder Leerzeichen am Ende)!"
             : "Datei  missing  existiert nicht!"},
        {{"encrypt", "--password-file", "pw", "in", "existing"},
         "Datei existing ist bereits vorhanden (--force ersetzt sie)"},
        {{"encrypt", "--password-file", "pw", "-", "existing"},
         "Datei existing ist bereits vorhanden (--force ersetzt sie)"},
        {{"encrypt", "--password-file", "empty-pw", "in", "out"},
         "Ein leeres Kennwort ist nicht zulässig!"},
        {{"encrypt", "--password-file", "latin1-pw", "in", "out"},
         "Passwort ist kein gültiges UTF-8"},
        {{"encrypt", "--password-file", "no-such-pw", "in", "out"},
         "Passwortdatei no-such-pw nicht lesbar: Datei oder Verzeichnis nicht gefunden"},
        {{"encrypt", "--password-file", "pw", "in", "no-such-folder/out"},
         "Im Verzeichnis no-such-folder kann keine Datei angelegt werden: Datei oder Verzeichnis "
         "nicht gefunden"},
        {{"encrypt", "--force", "--password-file", "pw", "in", "./in"},
         "Datei ./in ist zugleich Quelle und Ziel!"},
    };
    for (const Case& c : cases) {
        // Standard input comes from in, so the cases that use "-" have data to read and are still
        // refused because of the existing target.
        CliResult result = RunCli(Folder, c.Arguments, "in");
        EXPECT_EQ(result.Status, 1) << c.Says;
        EXPECT_EQ(result.Err, "zweifisch-cli: " + c.Says + "\n") << c.Says;
    }
    // None of the failures, including the --force case where ./in names the input itself, may
    // change an existing file.
    EXPECT_EQ(ReadFile(Folder / "existing"), "keep me");
    EXPECT_EQ(ReadFile(Folder / "in"), "data");
    // Every failing case leaves the folder exactly as SetUp and this test left it, without a
    // partial output or temporary file.
    EXPECT_EQ(Folder.Names(),
              (std::set<std::string>{"in", "existing", "pw", "empty-pw", "latin1-pw"}));
}

TEST_F(CliTest, RoundTripThroughFilesForEveryLengthClass) {
    // The lengths test the empty input, values around 16 and 32, values around 1024 and one large
    // input. Each length also seeds SomeBytes, so every class gets different data.
    for (std::size_t length : {0U, 1U, 15U, 16U, 17U, 31U, 32U, 1023U, 1024U, 1025U, 300000U}) {
        const std::string plain = SomeBytes(length, static_cast<unsigned>(length));
        WriteFile(Folder / "plain", plain);
        // --force is needed because enc is left over from the previous length.
        ASSERT_EQ(
            RunCli(Folder, {"encrypt", "--force", "--password-file", "pw", "plain", "enc"}).Status,
            0);
        const std::string encrypted = ReadFile(Folder / "enc");
        // Nonempty output is exactly eight bytes longer than the input, for example 17 bytes
        // become 25, while an empty input gives an empty file.
        EXPECT_EQ(encrypted.size(), length == 0 ? 0 : length + 8);
        // An independent implementation of the format reads what the tool wrote.
        EXPECT_TRUE(
            SameContent(reference::Decrypt(reference::Utf16Seed(u"Geheim-42"), AsBytes(encrypted)),
                        AsBytes(plain)))
            << length;
        // back is also left over from the previous iteration, so decryption needs --force too.
        CliResult back =
            RunCli(Folder, {"decrypt", "--force", "--password-file", "pw", "enc", "back"});
        ASSERT_EQ(back.Status, 0) << back.Err;
        EXPECT_EQ(back.Err, "");
        EXPECT_TRUE(SameContent(ReadFile(Folder / "back"), plain)) << length;
    }
}

TEST_F(CliTest, ReadsWhatAnIndependentImplementationWrote) {
    const std::string plain = SomeBytes(4099);
    // A fixed nonce makes the reference ciphertext deterministic, and the tool must decrypt it
    // with only the password.
    const std::array<std::uint8_t, 8> nonce = {1, 2, 3, 4, 5, 6, 7, 8};
    reference::Bytes encrypted =
        reference::Encrypt(reference::Utf16Seed(u"Geheim-42"), nonce, AsBytes(plain));
    WriteFile(Folder / "enc", std::string(encrypted.begin(), encrypted.end()));
    ASSERT_EQ(RunCli(Folder, {"decrypt", "--password-file", "pw", "enc", "plain"}).Status, 0);
    EXPECT_TRUE(SameContent(ReadFile(Folder / "plain"), plain));
}

TEST_F(CliTest, RoundTripThroughPipesAndMixedEnds) {
    // 1000003 bytes is large enough to pass through the pipes in many reads.
    const std::string plain = SomeBytes(1000003);
    WriteFile(Folder / "plain", plain);
    struct Case {
        std::string Line;
        std::string Result;
    };
    // The four lines cover every way of connecting the two ends: pipe to pipe, file to standard
    // output, standard input to file, and a redirected file into a pipe.
    const std::vector<Case> cases = {
        {"cat plain | \"$CLI\" encrypt --password-file pw - - | "
         "\"$CLI\" decrypt --password-file pw - - > back",
         "back"},
        {"\"$CLI\" encrypt --password-file pw plain - > enc1 && "
         "\"$CLI\" decrypt --password-file pw enc1 back1",
         "back1"},
        {"\"$CLI\" encrypt --password-file pw plain enc2 && "
         "\"$CLI\" decrypt --password-file pw - back2 < enc2",
         "back2"},
        {"\"$CLI\" encrypt --password-file pw - enc3 < plain && "
         "cat enc3 | \"$CLI\" decrypt --password-file pw - - > back3",
         "back3"},
    };
    for (const Case& c : cases) {
        CliResult result = RunShell(Folder, c.Line);
        // For pipelines the shell reports only the last command's status, so the content
        // comparison below is what catches a failure earlier in the pipe.
        EXPECT_EQ(result.Status, 0) << c.Line << "\n" << result.Err;
        EXPECT_EQ(result.Err, "") << c.Line;
        EXPECT_TRUE(SameContent(ReadFile(Folder / c.Result), plain)) << c.Line;
    }
    // The ciphertexts written through standard output or from standard input must also be readable
    // by the reference.
    for (const char* name : {"enc1", "enc2", "enc3"}) {
        EXPECT_TRUE(SameContent(reference::Decrypt(reference::Utf16Seed(u"Geheim-42"),
                                                   AsBytes(ReadFile(Folder / name))),
                                AsBytes(plain)))
            << name;
    }
    // Empty standard input gives an empty ciphertext, as an empty file does.
    CliResult empty = RunShell(Folder, "\"$CLI\" encrypt --password-file pw - - < /dev/null");
    EXPECT_EQ(empty.Status, 0);
    EXPECT_EQ(empty.Out, "");
}

// One leading byte-order mark goes too: editors write one, and it is no part
// of the password.
TEST_F(CliTest, PasswordFileLosesExactlyOneLineEndAndOneByteOrderMark) {
    const std::string plain = SomeBytes(100);
    WriteFile(Folder / "plain", plain);
    struct Case {
        std::string Content;
        bool SameAsBare;
    };
    // Only one trailing "\n" or "\r\n" and one leading BOM are removed. A second newline, a
    // trailing blank, a lone "\r", a doubled BOM or a BOM at the end stay part of the password, so
    // decrypting with the bare password gives different bytes.
    const std::vector<Case> cases = {{"Geheim-42", true},
                                     {"Geheim-42\n", true},
                                     {"Geheim-42\r\n", true},
                                     {"Geheim-42\n\n", false},
                                     {"Geheim-42 ", false},
                                     {"Geheim-42\r", false},
                                     {"\xEF\xBB\xBFGeheim-42", true},
                                     {"\xEF\xBB\xBFGeheim-42\r\n", true},
                                     {"\xEF\xBB\xBF\xEF\xBB\xBFGeheim-42", false},
                                     {"Geheim-42\xEF\xBB\xBF", false}};
    for (const Case& c : cases) {
        WriteFile(Folder / "this-pw", c.Content);
        // The same enc is written in every case, so --force is required.
        ASSERT_EQ(
            RunCli(Folder, {"encrypt", "--force", "--password-file", "this-pw", "plain", "enc"})
                .Status,
            0);
        auto decrypted = reference::Decrypt(reference::Utf16Seed(u"Geheim-42"),
                                            AsBytes(ReadFile(Folder / "enc")));
        // When the password does not match, the reference still returns bytes, and those bytes
        // simply differ from plain.
        EXPECT_EQ(decrypted == AsBytes(plain), c.SameAsBare) << testing::PrintToString(c.Content);
    }
}

TEST_F(CliTest, UnicodePasswordsAreTakenAsUtf8) {
    // "Grüße" as UTF-8: five UTF-16 code units, so the seed is their bytes.
    WriteFile(Folder / "umlaut-pw", "Gr\xc3\xbc\xc3\x9f"
                                    "e");
    const std::string plain = SomeBytes(50);
    WriteFile(Folder / "plain", plain);
    // The password file is given no line end here, so the seed below is built from the five
    // characters alone.
    ASSERT_EQ(RunCli(Folder, {"encrypt", "--password-file", "umlaut-pw", "plain", "enc"}).Status,
              0);
    reference::Bytes seed = {'G', 0, 'r', 0, 0xFC, 0, 0xDF, 0, 'e', 0};
    EXPECT_TRUE(
        SameContent(reference::Decrypt(seed, AsBytes(ReadFile(Folder / "enc"))), AsBytes(plain)));
}

TEST_F(CliTest, ForceReplacesAndOnlyForce) {
    WriteFile(Folder / "plain", "new content");
    WriteFile(Folder / "enc", "old content");
    // Without --force the existing enc must be refused with status 1 and left untouched.
    CliResult refused = RunCli(Folder, {"encrypt", "--password-file", "pw", "plain", "enc"});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_EQ(ReadFile(Folder / "enc"), "old content");
    ::chmod((Folder / "enc").c_str(), 0600);
    CliResult forced =
        RunCli(Folder, {"encrypt", "--force", "--password-file", "pw", "plain", "enc"});
    EXPECT_EQ(forced.Status, 0) << forced.Err;
    EXPECT_TRUE(SameContent(
        reference::Decrypt(reference::Utf16Seed(u"Geheim-42"), AsBytes(ReadFile(Folder / "enc"))),
        AsBytes("new content")));
    // --force with nothing to replace just writes.
    EXPECT_EQ(
        RunCli(Folder, {"decrypt", "--force", "--password-file", "pw", "enc", "fresh"}).Status, 0);
    EXPECT_EQ(ReadFile(Folder / "fresh"), "new content");
    // Neither the replacement nor the fresh write may leave a temporary file in the folder.
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"plain", "enc", "fresh", "pw"}));
}

TEST_F(CliTest, ProgressGoesToStandardErrorOnlyWhenAsked) {
    // A 3 MiB input gives the progress display enough data to report before it finishes.
    WriteFile(Folder / "plain", SomeBytes(3 * 1024 * 1024));
    CliResult quiet = RunCli(Folder, {"encrypt", "--password-file", "pw", "plain", "enc1"});
    // Without --progress nothing is written to standard error.
    EXPECT_EQ(quiet.Err, "");
    CliResult shown =
        RunCli(Folder, {"encrypt", "--progress", "--password-file", "pw", "plain", "enc2"});
    EXPECT_EQ(shown.Status, 0);
    // The progress text goes to standard error and must reach "100 %"; standard output stays empty
    // because the ciphertext goes to a file.
    EXPECT_NE(shown.Err.find("100 %"), std::string::npos) << shown.Err;
    EXPECT_EQ(shown.Out, "");
}

TEST_F(CliTest, GenpassPrintsPasswordAndRating) {
    struct Case {
        std::vector<std::string> Arguments;
        std::size_t Length;
        std::string Alphabet;
    };
    const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string lower = "abcdefghijklmnopqrstuvwxyz";
    const std::string digits = "0123456789";
    // The options select the character classes. With no options, the result has length 16 and uses
    // uppercase letters and digits. --length is accepted both as a separate value and as
    // --length=32.
    const std::vector<Case> cases = {
        {{"genpass"}, 16, upper + digits},
        {{"genpass", "--length", "20", "--lower"}, 20, lower},
        {{"genpass", "--length=32", "--digits", "--special"},
         32,
         digits + "!\"#$%&()*+,-./:;<=>?@[\\]^_`{|}~"},
    };
    for (const Case& c : cases) {
        CliResult result = RunCli(Folder, c.Arguments);
        ASSERT_EQ(result.Status, 0);
        ASSERT_FALSE(result.Out.empty());
        EXPECT_EQ(result.Out.back(), '\n');
        // Removes the trailing newline, which leaves just the password.
        std::string password = result.Out.substr(0, result.Out.size() - 1);
        EXPECT_EQ(password.size(), c.Length) << password;
        EXPECT_EQ(password.find_first_not_of(c.Alphabet), std::string::npos) << password;
        // The strength rating is the only text on standard error and must be one of the five
        // German labels.
        EXPECT_TRUE(result.Err == "Sehr unsicher\n" || result.Err == "Unsicher\n" ||
                    result.Err == "Mittelmäßig\n" || result.Err == "Sicher\n" ||
                    result.Err == "Sehr sicher\n")
            << result.Err;
    }
}

} // namespace

namespace {

// A run ended by a signal, even one it cannot catch, leaves no trace in the
// output's folder and the old output as it was; while it runs, nothing of
// its output can be seen there.
TEST(CliSignalTest, KilledRunLeavesNothingBehind) {
    SKIP_FOR_WINDOWS_PROGRAM("signals, their exit statuses and FIFOs");
    struct Case {
        std::string Signal;
        int Status;
        std::string Input; // how the tool is given the FIFO
    };
    // The expected statuses follow the shell rule of 128 plus the signal number: 143 for TERM, 137
    // for KILL and 130 for INT. In some cases the shell opens the FIFO as standard input, and in
    // others the tool opens the FIFO by name.
    const std::vector<Case> cases = {{"TERM", 143, "- < input"},
                                     {"KILL", 137, "- < input"},
                                     {"KILL", 137, "input"},
                                     {"INT", 130, "input"}};
    for (const Case& c : cases) {
        // Each signal and input combination runs with an old out to be replaced (--force is given)
        // and with no out at all.
        for (bool old : {true, false}) {
            // A fresh folder per run keeps one run's leftovers from affecting the next.
            ScratchFolder folder;
            WriteFile(folder / "pw", "Geheim-42\n");
            if (old) {
                WriteFile(folder / "out", "old output");
            }
            // fd 3 holds the FIFO open for writing, so the tool never sees end of input and is
            // still running when the folder is listed and the signal is sent. wait then yields the
            // shell's status for the killed job.
            CliResult result = RunShell(folder, R"(
                mkfifo input
                "$CLI" encrypt --force --password-file pw )" +
                                                    c.Input + R"( out &
                pid=$!
                exec 3> input
                head -c 1000000 /dev/zero >&3
                sleep 0.3
                ls -A | tr '\n' ' '
                kill -)" + c.Signal + R"( "$pid"
                wait "$pid"
                echo "status $?"
                exec 3>&-
                rm input)");
            // The listing taken while the tool runs may show only the redirection files, the FIFO,
            // pw and the old out. For example, with old output and TERM the expected line is
            // ".stderr .stdout input out pw status 143".
            const std::string listed =
                old ? ".stderr .stdout input out pw " : ".stderr .stdout input pw ";
            EXPECT_EQ(result.Out, listed + "status " + std::to_string(c.Status) + "\n")
                << c.Signal << " " << c.Input << "\n"
                << result.Err;
            const std::set<std::string> left =
                old ? std::set<std::string>{"pw", "out"} : std::set<std::string>{"pw"};
            // RunShell deletes .stdout and .stderr and the script removes the FIFO, so only pw and
            // any old out may remain.
            EXPECT_EQ(folder.Names(), left);
            if (old) {
                EXPECT_EQ(ReadFile(folder / "out"), "old output");
            }
        }
    }
}

} // namespace

} // namespace zweifisch
