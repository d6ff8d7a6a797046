// What the tool does with the output it is given: the kinds of target, the
// permission bits of what it writes, runs that race for one name, standard
// output that is the input or cannot be written, and the messages for files
// that cannot be read or written.

#include "CliRunner.h"
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace zweifisch {

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Makes the always-full character device in the folder; false without the
// privilege to make device nodes.
bool MakeFullDevice(const std::string& path) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
}

class CliOutputTest : public testing::Test {
protected:
    void SetUp() override {
        WriteFile(Folder / "pw", "Geheim-42\n");
        WriteFile(Folder / "in", "some data");
    }
    ScratchFolder Folder;
};

// Target kinds, with and without --force: what the tool says and what is
// there afterwards. A link stays a link; the file it names is what is written.
TEST_F(CliOutputTest, TargetKindsWithAndWithoutForce) {
    enum class Kind { Regular, Missing, Link, DanglingLink, Fifo, Device, Folder };
    struct Case {
        Kind What;
        const char* Name;
        bool Existing; // refused without --force as existing
        bool Special;  // refused always
    };
    const std::vector<Case> cases = {
        {Kind::Regular, "regular", true, false}, {Kind::Missing, "missing", false, false},
        {Kind::Link, "link", true, false},       {Kind::DanglingLink, "dangling", true, false},
        {Kind::Fifo, "fifo", false, true},       {Kind::Device, "device", false, true},
        {Kind::Folder, "folder", false, true},
    };
    for (const Case& c : cases) {
        for (bool force : {false, true}) {
            const bool posixKind =
                c.What != Kind::Regular && c.What != Kind::Missing && c.What != Kind::Folder;
            if (posixKind && CliIsWindowsProgram()) {
                continue; // symbolic links, FIFOs and device nodes are POSIX premises
            }
            ScratchFolder folder;
            WriteFile(folder / "pw", "Geheim-42\n");
            WriteFile(folder / "in", "some data");
            std::filesystem::create_directory(folder / "elsewhere");
            const std::string named = folder / "elsewhere/file";
            switch (c.What) {
            case Kind::Regular:
                WriteFile(folder / "out", "old");
                break;
            case Kind::Missing:
                break;
            case Kind::Link:
                WriteFile(named, "old");
                std::filesystem::create_symlink("elsewhere/file", folder / "out");
                break;
            case Kind::DanglingLink:
                std::filesystem::create_symlink("elsewhere/file", folder / "out");
                break;
            case Kind::Fifo:
                ASSERT_EQ(::mkfifo((folder / "out").c_str(), 0600), 0);
                break;
            case Kind::Device:
                if (!MakeFullDevice(folder / "out")) {
                    continue;
                }
                break;
            case Kind::Folder:
                std::filesystem::create_directory(folder / "out");
                break;
            }
            const auto before = folder.Names();
            std::vector<std::string> arguments = {"encrypt", "--password-file", "pw", "in", "out"};
            if (force) {
                arguments.insert(arguments.begin() + 1, "--force");
            }
            CliResult result = RunCli(folder, arguments);
            const bool written = !c.Special && (force || !c.Existing);
            const std::string shown = std::string(c.Name) + (force ? " forced" : "");
            EXPECT_EQ(result.Status, written ? 0 : 1) << shown;
            if (c.Special) {
                EXPECT_EQ(result.Err, "zweifisch-cli: Datei out ist keine gewöhnliche Datei!\n")
                    << shown;
            } else if (!written) {
                EXPECT_EQ(result.Err, "zweifisch-cli: Datei out ist bereits vorhanden "
                                      "(--force ersetzt sie)\n")
                    << shown;
            } else {
                EXPECT_EQ(result.Err, "") << shown;
            }
            const bool isLink = c.What == Kind::Link || c.What == Kind::DanglingLink;
            const std::string file = isLink ? named : folder / "out";
            if (written) {
                EXPECT_EQ(ReadFile(file).size(), 9U + 8U) << shown;
            } else if (c.What == Kind::Regular || c.What == Kind::Link) {
                EXPECT_EQ(ReadFile(file), "old") << shown;
            }
            if (isLink) {
                EXPECT_TRUE(std::filesystem::is_symlink(folder / "out")) << shown;
            }
            auto after = before;
            if (written && c.What == Kind::Missing) {
                after.insert("out");
            }
            EXPECT_EQ(folder.Names(), after) << shown;
            if (c.What == Kind::Folder) {
                EXPECT_TRUE(std::filesystem::is_empty(folder / "out")) << shown;
            }
        }
    }
}

// A new file gets the input's bits less the umask (standard input counts as
// 0666), as cp gives them; a replaced file keeps its own.
TEST_F(CliOutputTest, PermissionBits) {
    SKIP_FOR_WINDOWS_PROGRAM("mode bits and the umask");
    struct Case {
        std::string Umask;
        std::optional<mode_t> Input; // bits of the input file; none: standard input
        std::optional<mode_t> Old;   // bits of an existing output
        mode_t Expected;
    };
    const std::vector<Case> cases = {
        {"022", 0600, {}, 0600},   {"022", 0644, {}, 0644}, {"077", 0644, {}, 0600},
        {"022", {}, {}, 0644},     {"077", {}, {}, 0600},   {"002", {}, {}, 0664},
        {"022", 0644, 0600, 0600}, {"077", {}, 0640, 0640},
    };
    for (const Case& c : cases) {
        ::unlink((Folder / "out").c_str());
        if (c.Input) {
            ::chmod((Folder / "in").c_str(), *c.Input);
        }
        if (c.Old) {
            WriteFile(Folder / "out", "old");
            ::chmod((Folder / "out").c_str(), *c.Old);
        }
        CliResult result = RunShell(
            Folder, "umask " + c.Umask + " && \"$CLI\" encrypt --force --password-file pw " +
                        (c.Input ? std::string("in") : std::string("- < in")) + " out");
        EXPECT_EQ(result.Status, 0) << result.Err;
        EXPECT_EQ(ModeOf(Folder / "out"), c.Expected)
            << std::oct << "umask " << c.Umask << " input " << (c.Input ? *c.Input : 0) << " old "
            << (c.Old ? *c.Old : 0);
    }
}

// Two runs that write the same new output at the same time, without
// --force: exactly one succeeds, the other says the name is taken, and the
// file is the winner's whole output.
TEST_F(CliOutputTest, TwoRunsForOneNewNameOneWins) {
    SKIP_FOR_WINDOWS_PROGRAM("FIFOs as inputs");
    WriteFile(Folder / "a", std::string(100000, 'a'));
    WriteFile(Folder / "b", std::string(100000, 'b'));
    CliResult result = RunShell(Folder, R"(
        mkfifo fa fb
        "$CLI" encrypt --password-file pw fa out 2> err-a & pa=$!
        "$CLI" encrypt --password-file pw fb out 2> err-b & pb=$!
        # Opening a FIFO for writing waits for its reader: once both are
        # open, both runs have found the name free.
        exec 3> fa 4> fb
        cat a >&3
        cat b >&4
        exec 3>&- 4>&-
        wait $pa; sa=$?
        wait $pb; sb=$?
        echo "$sa $sb"
        cat err-a err-b
        rm fa fb err-a err-b)");
    EXPECT_TRUE(result.Out == "0 1\nzweifisch-cli: Datei out ist bereits vorhanden!\n" ||
                result.Out == "1 0\nzweifisch-cli: Datei out ist bereits vorhanden!\n")
        << result.Out << result.Err;
    EXPECT_EQ(ReadFile(Folder / "out").size(), 100008U);
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"pw", "in", "a", "b", "out"}));
}

// Standard output that is the input file would feed the output back in.
TEST_F(CliOutputTest, StandardOutputThatIsTheInputIsRefused) {
    if (CliIsWindowsProgram()) {
        // GetFileInformationByHandle fails under wine for the standard handles
        // it makes from Linux descriptors, so the Windows program cannot tell.
        GTEST_SKIP() << "wine: no identity of inherited standard handles";
    }
    struct Case {
        std::string Line;
        std::string Says;
    };
    const std::vector<Case> cases = {
        {"\"$CLI\" encrypt --password-file pw in - >> in",
         "zweifisch-cli: Datei in ist zugleich Quelle und Ziel!\n"},
        {"\"$CLI\" encrypt --password-file pw ./in - >> in",
         "zweifisch-cli: Datei ./in ist zugleich Quelle und Ziel!\n"},
        {"\"$CLI\" decrypt --password-file pw - - < in >> in",
         "zweifisch-cli: die Standardausgabe ist zugleich die Standardeingabe\n"},
    };
    for (const Case& c : cases) {
        CliResult result = RunShell(Folder, c.Line);
        EXPECT_EQ(result.Status, 1) << c.Line;
        EXPECT_EQ(result.Err, c.Says) << c.Line;
        EXPECT_EQ(ReadFile(Folder / "in"), "some data") << c.Line;
    }
}

// A failed write of standard output is a failure, with one line saying why.
TEST_F(CliOutputTest, FailedWriteOfStandardOutputFails) {
    SKIP_FOR_WINDOWS_PROGRAM("a device node as standard output");
    if (!MakeFullDevice(Folder / "full")) {
        GTEST_SKIP() << "device nodes need privileges";
    }
    const std::string says = "zweifisch-cli: die Standardausgabe kann nicht geschrieben werden: "
                             "kein Speicherplatz mehr auf dem Datenträger\n";
    for (const std::string& line :
         {std::string("\"$CLI\" --help > full"), std::string("\"$CLI\" genpass > full"),
          std::string("\"$CLI\" encrypt --password-file pw in - > full")}) {
        CliResult result = RunShell(Folder, line);
        EXPECT_EQ(result.Status, 1) << line;
        EXPECT_EQ(result.Err.substr(result.Err.find("zweifisch-cli:")), says) << line;
    }
}

// Names reach the terminal with their control characters escaped, and a
// folder as input is called a folder.
TEST_F(CliOutputTest, MessagesShowNamesSafely) {
    std::filesystem::create_directory(Folder / "dir");
    struct Case {
        std::string Input;
        std::string Says;
    };
    const std::vector<Case> cases = {
        {"a\x1b[31mb", "Datei a\\x1b[31mb existiert nicht!"},
        {"two\nlines", "Datei two\\nlines existiert nicht!"},
        {"c1\xc2\x9b"
         "x",
         "Datei c1\\u009bx existiert nicht!"},
        {"Größe\t", "Datei Größe\\t existiert nicht!"},
        {"rtl\xe2\x80\xaetxt.exe", "Datei rtl\\u202etxt.exe existiert nicht!"},
        {"csi\x9b"
         "2J",
         "Dateiname ist kein gültiges UTF-8: csi\\x9b2J"},
        {"dir", "Datei dir ist ein Verzeichnis!"},
    };
    for (const Case& c : cases) {
        // A Windows program gets its arguments as UTF-16: a byte that is no
        // UTF-8 never reaches it as such.
        if (CliIsWindowsProgram() && ToUtf8(FromUtf8(c.Input)) != c.Input) {
            continue;
        }
        CliResult result = RunCli(Folder, {"encrypt", "--password-file", "pw", c.Input, "out"});
        EXPECT_EQ(result.Status, 1) << c.Says;
        EXPECT_EQ(result.Err, "zweifisch-cli: " + c.Says + "\n");
    }
}

// An output that can hold no file is refused before the password is read,
// with the whole name: a folder's name ending in "/", a name part too long
// for the file system.
TEST_F(CliOutputTest, OutputsThatCanHoldNoFileAreRefused) {
    std::filesystem::create_directory(Folder / "dir");
    const std::string longName = std::string(256, 'n') + ".enc";
    struct Case {
        std::string Output;
        std::string Says;
    };
    const std::vector<Case> cases = {
        {"dir/", "Datei dir/ ist ein Verzeichnis!"},
        {"neu/", "Datei neu/ ist ein Verzeichnis!"},
        {longName,
         "Datei " + longName + " hat einen Namensteil, der für das Dateisystem zu lang ist!"},
    };
    for (const Case& c : cases) {
        CliResult result = RunCli(Folder, {"encrypt", "--password-file", "pw", "in", c.Output});
        EXPECT_EQ(result.Status, 1) << c.Output;
        EXPECT_EQ(result.Err, "zweifisch-cli: " + c.Says + "\n");
    }
    EXPECT_TRUE(std::filesystem::is_empty(Folder / "dir"));
}

// Files that cannot be read or written: the message is German and names the
// file as given, never the output's private one.
TEST_F(CliOutputTest, FileErrorsNameTheUsersFiles) {
    WriteFile(Folder / "big", std::string(200000, 'x'));
    struct Case {
        std::string Line;
        std::string Says;
        bool NeedsUser; // runs as another user, which only root can arrange
    };
    const std::string asUser = "setpriv --reuid=4321 --regid=4321 --clear-groups ";
    const std::vector<Case> cases = {
        {"ulimit -f 64; \"$CLI\" encrypt --password-file pw big sub/out",
         "Datei sub/out kann nicht geschrieben werden: Datei zu groß", false},
        {"ulimit -f 64; \"$CLI\" encrypt --password-file pw - sub/out < big",
         "Datei sub/out kann nicht geschrieben werden: Datei zu groß", false},
        {"\"$CLI\" encrypt --password-file pw in no-such-folder/out",
         "Im Verzeichnis no-such-folder kann keine Datei angelegt werden: Datei oder "
         "Verzeichnis nicht gefunden",
         false},
        {asUser + "\"$CLI\" encrypt --password-file pw in closed/out",
         "Im Verzeichnis closed kann keine Datei angelegt werden: Zugriff verweigert", true},
        {asUser + "\"$CLI\" encrypt --password-file pw secret sub/out",
         "Datei secret kann nicht gelesen werden: Zugriff verweigert", true},
    };
    std::filesystem::create_directory(Folder / "sub");
    std::filesystem::create_directory(Folder / "closed");
    WriteFile(Folder / "secret", "secret");
    ::chmod((Folder / "secret").c_str(), 0600);
    ::chmod(Folder.Path().c_str(), 0755);
    ::chmod((Folder / "pw").c_str(), 0644);
    ::chmod((Folder / "big").c_str(), 0644);
    ::chmod((Folder / "in").c_str(), 0644);
    ::chmod((Folder / "sub").c_str(), 0777);
    ::chmod((Folder / "closed").c_str(), 0555);
    for (const Case& c : cases) {
        if (c.NeedsUser && ::geteuid() != 0) {
            continue;
        }
        // RLIMIT_FSIZE (ulimit -f) and other users' rights are POSIX premises.
        if ((c.NeedsUser || c.Line.rfind("ulimit", 0) == 0) && CliIsWindowsProgram()) {
            continue;
        }
        CliResult result = RunShell(Folder, c.Line);
        EXPECT_EQ(result.Status, 1) << c.Line;
        EXPECT_EQ(result.Err, "zweifisch-cli: " + c.Says + "\n") << c.Line;
        EXPECT_TRUE(std::filesystem::is_empty(Folder / "sub")) << c.Line;
        EXPECT_TRUE(std::filesystem::is_empty(Folder / "closed")) << c.Line;
    }
}

// A full disk: a small file system of its own in the scratch folder.
TEST_F(CliOutputTest, FullDiskNamesTheTargetInGerman) {
    WriteFile(Folder / "big", std::string(300000, 'x'));
    std::filesystem::create_directory(Folder / "small");
    CliResult result = RunShell(Folder, R"(
        mount -t tmpfs -o size=64k zweifisch-test small 2> mount-err || exit 77
        "$CLI" encrypt --password-file pw big small/out
        echo "status $?"
        "$CLI" decrypt --password-file pw - small/out < big
        echo "status $?"
        ls -A small
        umount small)");
    if (result.Status == 77) {
        GTEST_SKIP() << "mounting a small file system needs privileges";
    }
    const std::string says = "zweifisch-cli: Datei small/out kann nicht geschrieben werden: "
                             "kein Speicherplatz mehr auf dem Datenträger\n";
    EXPECT_EQ(result.Out, "status 1\nstatus 1\n");
    EXPECT_EQ(result.Err, says + says);
}

} // namespace

// Another user plants the output's name in a shared folder before
// "decrypt --force": the plaintext goes to the runner alone. Planter 4321,
// runner root or 4322; the links name the runner's own file "victim".
TEST_F(CliOutputTest, PlantedTargetsWithForce) {
    SKIP_FOR_WINDOWS_PROGRAM("other users, modes and links");
    if (::geteuid() != 0) {
        GTEST_SKIP() << "other users need root";
    }
    const std::string planter = "setpriv --reuid=4321 --regid=4321 --clear-groups ";
    const std::string other = "setpriv --reuid=4322 --regid=4322 --clear-groups ";
    struct Case {
        const char* Name;
        std::string Plant;  // shell line run in the folder before the run
        std::string Runner; // prefix that runs the tool as another user
        int Status;
        std::string Says;      // on standard error
        std::string Published; // the file that holds the plaintext
        unsigned Owner;
        unsigned Mode;
        std::string Unchanged; // a file that must keep "old"
    };
    const std::string foreignLink = "Datei shared/out.txt ist ein symbolischer Link eines anderen "
                                    "Benutzers in einem gemeinsam beschreibbaren Verzeichnis und "
                                    "wird nicht verfolgt!";
    const std::vector<Case> cases = {
        {"own file", "cp victim shared/out.txt && chmod 640 shared/out.txt", "", 0, "",
         "shared/out.txt", 0, 0640, "victim"},
        {"foreign 0666 file",
         planter + "sh -c 'echo planted > shared/out.txt && chmod 666 shared/out.txt'", "", 0, "",
         "shared/out.txt", 0, 0600, "victim"},
        {"foreign link in a sticky folder", planter + "ln -s ../victim shared/out.txt", "", 1,
         "zweifisch-cli: " + foreignLink + "\n", "", 0, 0, "victim"},
        {"own link in a sticky folder", "ln -s ../victim shared/out.txt", "", 0, "", "victim", 0,
         0640, ""},
        {"hard link to own file", "ln victim shared/out.txt", "", 0, "", "shared/out.txt", 0, 0640,
         "victim"},
        {"foreign 0666 file, another user runs",
         "chmod 1777 open && " + planter +
             "sh -c 'echo planted > open/out.txt && chmod 666 open/out.txt' && chmod 777 open",
         other, 0, "", "open/out.txt", 4322, 0600, ""},
    };
    const std::string ciphertext = Folder / "in.enc";
    ASSERT_EQ(RunCli(Folder, {"encrypt", "--password-file", "pw", "in", "in.enc"}).Status, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScratchFolder folder;
        WriteFile(folder / "pw", "Geheim-42\n");
        std::filesystem::copy_file(ciphertext, folder / "in.enc");
        WriteFile(folder / "victim", "old");
        ::chmod((folder / "victim").c_str(), 0640);
        ::chmod(folder.Path().c_str(), 0755);
        for (const char* name : {"pw", "in.enc"}) {
            ::chmod((folder / name).c_str(), 0644);
        }
        for (const char* shared : {"shared", "open"}) {
            std::filesystem::create_directory(folder / shared);
            ::chmod((folder / shared).c_str(), 01777);
        }
        ASSERT_EQ(RunShell(folder, c.Plant).Status, 0);
        const std::string output =
            c.Published == "open/out.txt" ? "open/out.txt" : "shared/out.txt";
        const CliResult result = RunShell(
            folder, c.Runner + "\"$CLI\" decrypt --force --password-file pw in.enc " + output);
        EXPECT_EQ(result.Status, c.Status);
        EXPECT_EQ(result.Err, c.Says);
        if (!c.Unchanged.empty()) {
            EXPECT_EQ(ReadFile(folder / c.Unchanged), "old");
        }
        if (c.Published.empty()) {
            EXPECT_TRUE(std::filesystem::is_symlink(folder / "shared/out.txt"));
            continue;
        }
        EXPECT_EQ(ReadFile(folder / c.Published), "some data");
        struct stat info {};
        ASSERT_EQ(::stat((folder / c.Published).c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, c.Owner);
        EXPECT_EQ(info.st_mode & 07777, c.Mode);
        // The planter cannot read what was decrypted.
        EXPECT_NE(RunShell(folder, planter + "cat " + c.Published).Status, 0);
    }
}

} // namespace zweifisch
