#include "cli/ProgressMeter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace zweifisch {

namespace {

constexpr std::int64_t MiB = 1024 * 1024;
constexpr std::int64_t GiB = 1024 * MiB;

// A C stream whose bytes can be read back afterwards: a binary file in the
// temporary folder, which every system has (unlike a memory stream).
class TCapturedStream {
public:
    TCapturedStream()
        : FPath(std::filesystem::temp_directory_path() /
                ("zweifisch-progress-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)))),
          FFile(std::fopen(FPath.string().c_str(), "w+b")) {}
    ~TCapturedStream() {
        std::fclose(FFile);
        std::filesystem::remove(FPath);
    }
    TCapturedStream(const TCapturedStream&) = delete;
    TCapturedStream& operator=(const TCapturedStream&) = delete;

    std::FILE* File() const { return FFile; }

    std::string Written() const {
        std::fflush(FFile);
        std::rewind(FFile);
        std::string written;
        for (int c = std::fgetc(FFile); c != EOF; c = std::fgetc(FFile)) {
            written += static_cast<char>(c);
        }
        return written;
    }

private:
    std::filesystem::path FPath;
    std::FILE* FFile;
};

TEST(ProgressMeterTest, TheLineSaysWhatIsKnown) {
    struct Case {
        std::int64_t Done, Total;
        std::optional<double> Rate, Left;
        std::string Line;
    };
    const std::vector<Case> cases = {
        {512 * MiB, 2 * GiB, 185.0 * MiB, 12.0,
         " 25 % 512,0 MiB von 2,0 GiB, 185 MiB/s, noch etwa 12 s"},
        {0, 2 * GiB, std::nullopt, std::nullopt, "  0 % 0 B von 2,0 GiB"},
        {2 * GiB, 2 * GiB, 200.0 * MiB, 0.0, "100 % 2,0 GiB von 2,0 GiB, 200 MiB/s"},
        // A pipe of unknown length: bytes and speed only.
        {700 * MiB, -1, 90.0 * MiB, 3.0, "700,0 MiB, 90 MiB/s"},
        {700 * MiB, -1, std::nullopt, std::nullopt, "700,0 MiB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TProgressMeter::Line(c.Done, c.Total, c.Rate, c.Left), c.Line) << c.Line;
    }
}

// The meter draws on its first report and then at most every quarter of a
// second, each line over the last one; Finish draws the whole run's average
// speed and ends the line.
TEST(ProgressMeterTest, RedrawsAFewTimesASecondAndEndsWithTheAverage) {
    const TCapturedStream out;
    ASSERT_NE(out.File(), nullptr);
    double now = 100.0;
    {
        TProgressMeter meter(true, 40 * MiB, out.File(), [&] { return now; });
        for (const auto& [seconds, done] : std::vector<std::pair<double, std::int64_t>>{
                 {0.0, MiB}, {0.1, 2 * MiB}, {0.5, 10 * MiB}, {0.6, 11 * MiB}, {1.0, 20 * MiB}}) {
            now = 100.0 + seconds;
            meter.Update(done);
        }
        now = 102.0;
        meter.Update(40 * MiB);
        meter.Finish();
    }
    EXPECT_EQ(out.Written(), "\r  2 % 1,0 MiB von 40,0 MiB"
                             "\r 25 % 10,0 MiB von 40,0 MiB, 20 MiB/s, noch etwa 2 s"
                             "\r 50 % 20,0 MiB von 40,0 MiB, 20 MiB/s, noch etwa 1 s"
                             "\r100 % 40,0 MiB von 40,0 MiB, 20 MiB/s" +
                                 std::string(15, ' ') + // over the longer line before
                                 "\r100 % 40,0 MiB von 40,0 MiB, 20 MiB/s\n");
}

TEST(ProgressMeterTest, SilentWhenOffOrWithoutWork) {
    for (const bool enabled : {false, true}) {
        const TCapturedStream out;
        ASSERT_NE(out.File(), nullptr);
        {
            TProgressMeter meter(enabled, 100, out.File(), [] { return 0.0; });
            if (!enabled) {
                meter.Update(50);
            }
        }
        EXPECT_EQ(out.Written(), "") << enabled;
    }
}

} // namespace

} // namespace zweifisch
