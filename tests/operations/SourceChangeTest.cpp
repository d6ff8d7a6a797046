#include "operations/FileOperation.h"
#include "operations/OperationTexts.h"
#include "operations/UserFacingError.h"
#include "platform/TextEncoding.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

namespace zweifisch {

namespace {

// Larger than the buffers the work reads ahead, so that the first report
// comes while most of the source is still unread.
constexpr std::size_t Length = 6U << 20;

struct TChangeCase {
    const char* Name;
    std::function<void(const std::string& source)> Change;
};

const std::vector<TChangeCase> ChangeCases = {
    {"truncated",
     [](const std::string& source) { std::filesystem::resize_file(PathOf(source), 1000); }},
    {"grown",
     [](const std::string& source) {
         std::ofstream(PathOf(source), std::ios::binary | std::ios::app) << "more";
     }},
    {"rewritten in place, same size",
     [](const std::string& source) {
         std::fstream file(PathOf(source), std::ios::binary | std::ios::in | std::ios::out);
         file.seekp(static_cast<std::streamoff>(Length) - 10);
         file << "0123456789";
         file.close();
         // A clock that counts in coarse steps still sees the change.
         std::filesystem::last_write_time(PathOf(source),
                                          std::filesystem::last_write_time(PathOf(source)) +
                                              std::chrono::seconds(2));
     }},
#ifndef _WIN32
    {"replaced under its name",
     [](const std::string& source) {
         WriteFile(source + ".new", SomeBytes(Length, 9));
         std::filesystem::rename(PathOf(source + ".new"), PathOf(source));
     }},
#endif
};

// The source changes while the run is held at its first progress report:
// the run fails with a message naming the source, and the old target stays
// byte for byte, with nothing else left in the folder.
TEST(SourceChangeTest, ASourceChangedDuringTheWorkIsNamedAndNothingIsWritten) {
    for (const bool encrypt : {true, false}) {
        for (const TChangeCase& c : ChangeCases) {
            SCOPED_TRACE(std::string(c.Name) + (encrypt ? " encrypt" : " decrypt"));
            ScratchFolder folder;
            const std::string source = folder / "source";
            const std::string target = folder / "target";
            WriteFile(source, SomeBytes(Length, 7));
            WriteFile(target, "the old target");
            bool changed = false;
            auto progress = [&](std::int64_t done) {
                if (done > 0 && !changed) {
                    changed = true;
                    c.Change(source);
                }
            };
            RecordingDialogs dialogs(true);
            try {
                const TDirection direction = encrypt ? TDirection::Encrypt : TDirection::Decrypt;
                RunOperation(direction,
                             TFilePair::FromSourceAndTarget(direction, Text(source), Text(target)),
                             u"Kennwort", dialogs, progress);
                ADD_FAILURE() << "the change went unnoticed";
            } catch (const SourceChangedError& error) {
                EXPECT_EQ(FromUtf8(error.what()), SourceChangedText(Text(source)));
            } catch (const std::exception& error) {
                ADD_FAILURE() << "another error: " << error.what();
            }
            EXPECT_TRUE(changed);
            EXPECT_EQ(ReadFile(target), "the old target");
            EXPECT_EQ(folder.Names(), (std::set<std::string>{"source", "target"}));
        }
    }
}

// A source left alone is not taken for a changed one, at any size around
// the buffers' edges.
TEST(SourceChangeTest, AnUnchangedSourceRunsThrough) {
    for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{1} << 20,
                                     (std::size_t{1} << 20) + 1, Length}) {
        ScratchFolder folder;
        WriteFile(folder / "source", SomeBytes(length, 3));
        RecordingDialogs dialogs(true);
        EXPECT_TRUE(RunOperation(TDirection::Encrypt,
                                 {Text(folder / "source"), Text(folder / "target")}, u"Kennwort",
                                 dialogs))
            << length;
        EXPECT_EQ(ReadFile(folder / "target").size(), length == 0 ? 0 : length + 8) << length;
    }
}

} // namespace

} // namespace zweifisch
