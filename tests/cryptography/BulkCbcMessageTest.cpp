#include "cryptography/BulkCbcMessage.h"

#include "algorithms/BulkBlocks.h"
#include "cryptography/HelperThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zweifisch {

namespace {

// A stand-in for the block cipher that counts its calls (from any thread) and
// the calls still running; the first call takes a while, so that a helper is
// still at work when its owner goes on. What it makes of the bytes does not
// matter here.
class TCountingCbc final : public IBlockCodecCbc {
public:
    TCountingCbc() = default;
    TCountingCbc(const TCountingCbc&) = delete;
    TCountingCbc& operator=(const TCountingCbc&) = delete;
    virtual ~TCountingCbc() = default;

    void EncryptCbc(std::uint8_t*, const std::uint8_t*, std::uint8_t*, std::size_t) override {
        Call();
    }
    void DecryptCbc(std::uint8_t*, const std::uint8_t*, std::uint8_t*, std::size_t) override {
        Call();
    }

    std::atomic<int> Calls{0};
    std::atomic<int> Running{0};

private:
    void Call() {
        ++Running;
        if (Calls++ == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        --Running;
    }
};

// Long enough for a decryption to be shared with the helper.
constexpr std::size_t SharedBytes = std::size_t{1} << 20;

struct TMessageRun {
    TCountingCbc cipher;
    std::optional<THelperThread> helper;
    std::optional<TBulkCbcMessage> message;
    std::vector<std::uint8_t> buffer;

    TMessageRun(TDirection direction, bool withHelper, std::size_t length) : buffer(64 + length) {
        if (withHelper) {
            helper.emplace();
        }
        message.emplace(cipher, direction, helper ? &*helper : nullptr);
    }
    void Process(bool last, const std::function<void()>& underWay) {
        const std::uint8_t* out = nullptr;
        std::size_t outLength = 0;
        message->Process(buffer.data() + 64, buffer.size() - 64, last, out, outLength, underWay);
    }
};

// underWay comes once per buffer that has blocks to run, and before this
// thread does any of their work: on a shared run only the helper has been at
// the cipher by then.
TEST(BulkCbcMessage, UnderWayComesOnceAndBeforeThisThreadWorks) {
    struct Case {
        TDirection direction;
        bool withHelper;
        std::size_t length;
        bool last;
    };
    const Case cases[] = {
        {TDirection::Encrypt, false, SharedBytes, false},
        {TDirection::Encrypt, false, 1000, true},
        {TDirection::Decrypt, false, SharedBytes, false},
        {TDirection::Decrypt, true, 4096, false},
        {TDirection::Decrypt, true, SharedBytes, false},
        {TDirection::Decrypt, true, SharedBytes + 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.direction == TDirection::Encrypt ? "encrypt" : "decrypt")
                     << (c.withHelper ? " with helper, " : ", ") << c.length
                     << (c.last ? " bytes, last" : " bytes"));
        TMessageRun run(c.direction, c.withHelper, c.length);
        const bool shared = c.withHelper && c.length == SharedBytes;
        int calls = 0;
        run.Process(c.last, [&] {
            ++calls;
            if (!shared) {
                EXPECT_EQ(run.cipher.Calls.load(), 0);
                return;
            }
            // The helper has its share: it reaches the cipher without this
            // thread.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (run.cipher.Calls.load() == 0 && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::yield();
            }
            EXPECT_GT(run.cipher.Calls.load(), 0);
        });
        EXPECT_EQ(calls, 1);
    }
}

// What underWay throws on a shared run comes out of Process once the helper
// is done with the run (it works on pieces that live in Process's frame).
TEST(BulkCbcMessage, FailureOfUnderWayOnASharedRunWaitsForTheHelper) {
    TMessageRun run(TDirection::Decrypt, true, SharedBytes);
    EXPECT_THROW(run.Process(false, [] { throw std::runtime_error("Schreiben fehlgeschlagen"); }),
                 std::runtime_error);
    EXPECT_EQ(run.cipher.Running.load(), 0);
    // The helper is free for the next run.
    int calls = 0;
    run.Process(false, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

} // namespace

} // namespace zweifisch
