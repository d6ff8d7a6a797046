// Twofish speed: our cipher against libgcrypt's hand-written amd64 Twofish,
// measured in the same run. Benchmarks only; the program never links libgcrypt.
// With ZWEIFISCH_CPU_LEVEL set, libgcrypt is held to the same instruction
// set as we are (bench/twofish_levels.sh runs every level).
#include "ciphers/Twofish.h"
#include "ciphers/TwofishAlgorithm.h"
#include "cryptography/CBC.h"
#include "cryptography/StreamToBlockAdapter.h"
#include "platform/ProcessorLevel.h"

#include "gcrypt_level.h"

#include <benchmark/benchmark.h>
#include <gcrypt.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace zweifisch {

namespace {

constexpr std::size_t MiB = 1 << 20;

// Byte i is the low eight bits of i * 131 + 7; i = 1 gives 138.
std::vector<std::uint8_t> Pattern(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
    return bytes;
}

// Constructed once, on the first OpenGcrypt call. By then main has already run
// RestrictGcryptToLevel, which has to precede libgcrypt's initialisation.
struct Gcrypt {
    Gcrypt() {
        gcry_check_version(nullptr);
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    }
};

gcry_cipher_hd_t OpenGcrypt(int mode, std::size_t keyBytes) {
    static Gcrypt init;
    gcry_cipher_hd_t handle = nullptr;
    // A 16-byte key selects the 128-bit Twofish and every other length the 256-bit one; the
    // callers pass 16 or 32.
    gcry_cipher_open(&handle, keyBytes == 16 ? GCRY_CIPHER_TWOFISH128 : GCRY_CIPHER_TWOFISH, mode,
                     0);
    const auto key = Pattern(keyBytes);
    gcry_cipher_setkey(handle, key.data(), keyBytes);
    return handle;
}

void Ours_BlockEncrypt(benchmark::State& state) {
    twofish::KeySchedule schedule;
    const auto key = Pattern(32);
    twofish::ExpandKey(schedule, key.data(), 32);
    auto block = Pattern(16);
    // The block is encrypted in place, so each iteration's input is the previous output and the
    // calls cannot overlap.
    for (auto _ : state) {
        twofish::EncryptBlock(schedule, block.data(), block.data());
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(state.iterations() * 16);
}
BENCHMARK(Ours_BlockEncrypt);

void Ours_BlockDecrypt(benchmark::State& state) {
    twofish::KeySchedule schedule;
    const auto key = Pattern(32);
    twofish::ExpandKey(schedule, key.data(), 32);
    auto block = Pattern(16);
    for (auto _ : state) {
        twofish::DecryptBlock(schedule, block.data(), block.data());
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(state.iterations() * 16);
}
BENCHMARK(Ours_BlockDecrypt);

void Gcrypt_BlockEncrypt(benchmark::State& state) {
    // ECB on a single block does no chaining work, the nearest match to our one-block call.
    gcry_cipher_hd_t handle = OpenGcrypt(GCRY_CIPHER_MODE_ECB, 32);
    auto block = Pattern(16);
    for (auto _ : state) {
        gcry_cipher_encrypt(handle, block.data(), 16, nullptr, 0);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(state.iterations() * 16);
    gcry_cipher_close(handle);
}
BENCHMARK(Gcrypt_BlockEncrypt);

void Gcrypt_BlockDecrypt(benchmark::State& state) {
    gcry_cipher_hd_t handle = OpenGcrypt(GCRY_CIPHER_MODE_ECB, 32);
    auto block = Pattern(16);
    for (auto _ : state) {
        gcry_cipher_decrypt(handle, block.data(), 16, nullptr, 0);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(state.iterations() * 16);
    gcry_cipher_close(handle);
}
BENCHMARK(Gcrypt_BlockDecrypt);

void Ours_KeySetup(benchmark::State& state) {
    const auto keyBytes = static_cast<std::size_t>(state.range(0));
    const auto key = Pattern(keyBytes);
    twofish::KeySchedule schedule;
    // Re-expands into the same schedule each time; the Args cover the three key lengths Twofish
    // allows.
    for (auto _ : state) {
        twofish::ExpandKey(schedule, key.data(), keyBytes);
        benchmark::DoNotOptimize(&schedule);
    }
}
BENCHMARK(Ours_KeySetup)->Arg(16)->Arg(24)->Arg(32);

void Gcrypt_KeySetup(benchmark::State& state) {
    const auto keyBytes = static_cast<std::size_t>(state.range(0));
    gcry_cipher_hd_t handle = OpenGcrypt(GCRY_CIPHER_MODE_CBC, keyBytes);
    const auto key = Pattern(keyBytes);
    for (auto _ : state) {
        // Re-keys the one open handle, so opening and closing it stay out of the measured time.
        gcry_cipher_setkey(handle, key.data(), keyBytes);
        benchmark::DoNotOptimize(handle);
    }
    gcry_cipher_close(handle);
}
BENCHMARK(Gcrypt_KeySetup)->Arg(16)->Arg(32); // libgcrypt has no 192-bit Twofish

using CbcRun = void (*)(const twofish::KeySchedule&, std::uint8_t*, const std::uint8_t*,
                        std::uint8_t*, std::size_t);

// One mebibyte through one of our CBC routines, in place.
template <CbcRun Run> void OursCbc1MiB(benchmark::State& state) {
    twofish::KeySchedule schedule;
    const auto key = Pattern(32);
    twofish::ExpandKey(schedule, key.data(), 32);
    auto data = Pattern(MiB);
    std::uint8_t chain[16] = {};
    for (auto _ : state) {
        // MiB / 16 is 65,536 blocks per call. chain starts at zero, and the same array is passed
        // to every call.
        Run(schedule, chain, data.data(), data.data(), MiB / 16);
        // Makes the in-place writes count as done, so the loop cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(MiB));
}
// Name gives the template instances readable names in the report.
BENCHMARK(OursCbc1MiB<twofish::EncryptCbc>)->Name("Ours_CbcEncrypt1MiB");
BENCHMARK(OursCbc1MiB<twofish::EncryptCbcPortable>)->Name("Ours_CbcEncryptPortable1MiB");
BENCHMARK(OursCbc1MiB<twofish::DecryptCbc>)->Name("Ours_CbcDecrypt1MiB");
// The code that processors without the vector instructions run.
BENCHMARK(OursCbc1MiB<twofish::DecryptCbcPortable>)->Name("Ours_CbcDecryptPortable1MiB");

void Gcrypt_CbcEncrypt1MiB(benchmark::State& state) {
    gcry_cipher_hd_t handle = OpenGcrypt(GCRY_CIPHER_MODE_CBC, 32);
    std::uint8_t iv[16] = {};
    // The IV is set once; libgcrypt's handle then carries the chain from each call into the next.
    gcry_cipher_setiv(handle, iv, 16);
    auto data = Pattern(MiB);
    for (auto _ : state) {
        gcry_cipher_encrypt(handle, data.data(), MiB, nullptr, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(MiB));
    gcry_cipher_close(handle);
}
BENCHMARK(Gcrypt_CbcEncrypt1MiB);

void Gcrypt_CbcDecrypt1MiB(benchmark::State& state) {
    gcry_cipher_hd_t handle = OpenGcrypt(GCRY_CIPHER_MODE_CBC, 32);
    std::uint8_t iv[16] = {};
    gcry_cipher_setiv(handle, iv, 16);
    auto data = Pattern(MiB);
    for (auto _ : state) {
        gcry_cipher_decrypt(handle, data.data(), MiB, nullptr, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(MiB));
    gcry_cipher_close(handle);
}
BENCHMARK(Gcrypt_CbcDecrypt1MiB);

// Ours and libgcrypt on the same mebibyte in turns, the order swapped every
// time, each turn timed on its own (processor time). On a shared machine the speed of both
// changes with what else runs; a pair of turns sees nearly the same
// conditions, so the median of the pairs' ratios is steadier than a ratio
// of separate medians. Counters: the medians of both speeds (MiB/s) and of
// the ratio ours/libgcrypt in speed (above 1: we are faster).
template <CbcRun Ours> void Race(benchmark::State& state, bool encrypting) {
    twofish::KeySchedule schedule;
    const auto key = Pattern(32);
    twofish::ExpandKey(schedule, key.data(), 32);
    // Both sides use the same 32-byte Pattern key and work on the same buffer in place, so each
    // turn processes what the turn before left.
    gcry_cipher_hd_t handle = OpenGcrypt(GCRY_CIPHER_MODE_CBC, 32);
    std::uint8_t iv[16] = {};
    gcry_cipher_setiv(handle, iv, 16);
    auto data = Pattern(MiB);
    std::uint8_t chain[16] = {};
    // Processor time of this thread: time taken by other programs between
    // two turns does not count.
    const auto timed = [](auto&& run) {
        timespec start{}, end{};
        // Thread processor time as seconds in a double. Start 1.9 s and end 2.1 s give 1 + 1e-9 *
        // (100,000,000 - 900,000,000) = 0.2.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        run();
        benchmark::ClobberMemory();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        return static_cast<double>(end.tv_sec - start.tv_sec) +
               1e-9 * static_cast<double>(end.tv_nsec - start.tv_nsec);
    };
    const auto ours = [&] { Ours(schedule, chain, data.data(), data.data(), MiB / 16); };
    const auto theirs = [&] {
        if (encrypting)
            gcry_cipher_encrypt(handle, data.data(), MiB, nullptr, 0);
        else
            gcry_cipher_decrypt(handle, data.data(), MiB, nullptr, 0);
    };
    std::vector<double> oursSeconds, theirSeconds, ratios;
    for (auto _ : state) {
        // The pair count decides the order: pairs 0, 2, 4 run ours first, and pairs 1, 3, 5 run
        // libgcrypt first.
        const bool oursFirst = oursSeconds.size() % 2 == 0;
        // first is computed before second, so the turn named first really runs first.
        const double first = oursFirst ? timed(ours) : timed(theirs);
        const double second = oursFirst ? timed(theirs) : timed(ours);
        oursSeconds.push_back(oursFirst ? first : second);
        theirSeconds.push_back(oursFirst ? second : first);
        // Their time over ours equals our speed over theirs: 3 ms against 2 ms gives 1.5.
        ratios.push_back(theirSeconds.back() / oursSeconds.back());
    }
    // Takes the vector by value, so nth_element does not reorder the stored times. With an even
    // count it picks the upper middle value, e.g. index 2 of 4.
    const auto median = [](std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    // One turn is one MiB, so 1 over the median seconds is MiB/s: 0.002 s gives 500.
    state.counters["ours_MiBps"] = 1 / median(oursSeconds);
    state.counters["gcrypt_MiBps"] = 1 / median(theirSeconds);
    state.counters["ratio"] = median(ratios);
    state.counters["pairs"] = static_cast<double>(ratios.size());
    gcry_cipher_close(handle);
}

void Race_CbcDecrypt1MiB(benchmark::State& state) {
    Race<twofish::DecryptCbc>(state, false);
}
// Runs for at least three seconds, giving many pairs to take the median over.
BENCHMARK(Race_CbcDecrypt1MiB)->MinTime(3);

void Race_CbcEncrypt1MiB(benchmark::State& state) {
    Race<twofish::EncryptCbc>(state, true);
}
BENCHMARK(Race_CbcEncrypt1MiB)->MinTime(3);

// Takes whatever is written and keeps nothing, so that only the cipher and
// the adapter are measured.
class TSink : public TStream {
public:
    // Reads nothing, accepts every write whole and reports position 0 on every seek.
    std::int64_t Read(void*, std::int64_t) override { return 0; }
    std::int64_t Write(const void*, std::int64_t count) override { return count; }
    std::int64_t Seek(std::int64_t, TSeekOrigin) override { return 0; }
};

// 1 MiB through the stream-to-block adapter bound to Twofish and CBC, fed as
// the codec feeds it: pieces of state.range(0) bytes.
void Adapter(benchmark::State& state, bool encrypting) {
    TStreamToBlock_Adapter cipher(std::make_shared<TTwoFish>(), std::make_shared<TCBC>());
    const auto seedBytes = Pattern(32);
    TMemoryStream seed;
    seed.WriteBuffer(seedBytes.data(), 32);
    // The key is derived from a 32-byte seed stream, once, outside the timed loop.
    auto key = cipher.GenerateKey(seed);
    const auto pieceBytes = static_cast<std::size_t>(state.range(0));
    const auto data = Pattern(MiB + 8); // a nonce ahead of the body when decrypting
    TMemoryStream piece;
    // Sized once; each step copies the next pieceBytes of the pattern into it.
    piece.SetSize(static_cast<std::int64_t>(pieceBytes));
    TSink sink;
    for (auto _ : state) {
        if (encrypting) {
            auto engine = cipher.Start_Encrypt(*key, sink);
            // 1024 and 65,536 both divide MiB, so the last copy ends exactly at byte MiB, after
            // 1,024 or 16 pieces.
            for (std::size_t offset = 0; offset < MiB; offset += pieceBytes) {
                std::memcpy(piece.Memory(), data.data() + offset, pieceBytes);
                engine->Encrypt(piece);
            }
            engine->End_Encrypt();
        } else {
            auto engine = cipher.Start_Decrypt(*key, sink);
            // The 8 leading bytes go in as a piece of their own, then the piece is sized back up
            // for the body.
            piece.SetSize(8);
            std::memcpy(piece.Memory(), data.data(), 8);
            engine->Decrypt(piece);
            piece.SetSize(static_cast<std::int64_t>(pieceBytes));
            // The body runs from 8 to MiB + 8, so the last copy ends at the vector's end.
            for (std::size_t offset = 8; offset < MiB + 8; offset += pieceBytes) {
                std::memcpy(piece.Memory(), data.data() + offset, pieceBytes);
                engine->Decrypt(piece);
            }
            engine->End_Decrypt();
        }
    }
    // The 8 nonce bytes are not counted.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(MiB));
}

void Ours_AdapterCbcEncrypt1MiB(benchmark::State& state) {
    Adapter(state, true);
}
// Small and large pieces show how much the adapter's per-call cost adds.
BENCHMARK(Ours_AdapterCbcEncrypt1MiB)->Arg(1024)->Arg(64 * 1024);

void Ours_AdapterCbcDecrypt1MiB(benchmark::State& state) {
    Adapter(state, false);
}
BENCHMARK(Ours_AdapterCbcDecrypt1MiB)->Arg(1024)->Arg(64 * 1024);

} // namespace

} // namespace zweifisch

// Uses its own main instead of BENCHMARK_MAIN, so that libgcrypt is restricted before any
// benchmark initialises it.
int main(int argc, char** argv) {
    using namespace zweifisch;
    const TProcessorLevel level = ProcessorLevel();
    benchmark::AddCustomContext("processor_level", std::string(ProcessorLevelName(level)));
    // Records what RestrictGcryptToLevel switched off; for a level name it does not know, the text
    // is "nothing".
    benchmark::AddCustomContext("libgcrypt_switched_off",
                                RestrictGcryptToLevel(ProcessorLevelName(level).data()));
    benchmark::Initialize(&argc, argv);
    // Unknown command-line flags end the run with status 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
