// SHA-1 of the hash engine against nettle, the buffered file stream under the
// block pipeline's 16-byte writes, and the random stream.
#include "hashes/SHA1.h"
#include "hashes/SimpleHash.h"
#include "platform/FileStream.h"
#include "utilities/RandomStream.h"

#include <benchmark/benchmark.h>
#include <nettle/sha1.h>

#include <filesystem>
#include <vector>

namespace zweifisch {

namespace {

// Byte i is the low eight bits of i * 131, so i = 2 gives 262 & 0xFF = 6.
std::vector<std::uint8_t> Data(std::size_t n) {
    std::vector<std::uint8_t> data(n);
    for (std::size_t i = 0; i < n; ++i) {
        data[i] = static_cast<std::uint8_t>(i * 131);
    }
    return data;
}

void Sha1Engine(benchmark::State& state) {
    const auto data = Data(static_cast<std::size_t>(state.range(0)));
    TSimpleHash hash;
    hash.SetHash(std::make_shared<TSHA1>());
    for (auto _ : state) {
        // Begin, update and end run in every iteration. The 64-byte case mostly measures the fixed
        // cost of one hash, the 1 MiB case its throughput.
        hash.Begin_Hash();
        hash.UpdateMemory(data.data(), static_cast<int>(data.size()));
        hash.End_Hash();
        // Reading a byte of the digest keeps the hashing from being optimised away.
        benchmark::DoNotOptimize(hash.GetHashOutput().Memory()[0]);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Sha1Engine)->Arg(64)->Arg(1 << 20);

void Sha1Nettle(benchmark::State& state) {
    const auto data = Data(static_cast<std::size_t>(state.range(0)));
    std::uint8_t digest[SHA1_DIGEST_SIZE];
    for (auto _ : state) {
        sha1_ctx context;
        // Same steps as the engine case: fresh context, one update, digest.
        sha1_init(&context);
        sha1_update(&context, data.size(), data.data());
        sha1_digest(&context, sizeof digest, digest);
        benchmark::DoNotOptimize(digest[0]);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Sha1Nettle)->Arg(64)->Arg(1 << 20);

void FileStreamWrite16(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "zweifisch-bench-write.bin";
    const auto data = Data(16);
    // 32 MiB, written as 2,097,152 calls of 16 bytes. The file is created anew in each iteration,
    // and the final Flush is inside the timed region.
    const std::int64_t total = 32 << 20;
    for (auto _ : state) {
        TFileStream file(path.string(), TFileMode::fmCreate);
        for (std::int64_t done = 0; done < total; done += 16) {
            file.WriteBuffer(data.data(), 16);
        }
        file.Flush();
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * total);
}
BENCHMARK(FileStreamWrite16)->Unit(benchmark::kMillisecond);

void FileStreamRead1024(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "zweifisch-bench-read.bin";
    const std::int64_t total = 32 << 20;
    {
        const auto block = Data(1 << 20);
        TFileStream file(path.string(), TFileMode::fmCreate);
        for (int i = 0; i < 32; ++i) {
            file.WriteBuffer(block.data(), static_cast<std::int64_t>(block.size()));
        }
    }
    std::vector<std::uint8_t> piece(1024);
    for (auto _ : state) {
        TFileStream file(path.string(), TFileMode::fmOpenRead);
        // The size is a multiple of 1024, so this stops after 32,768 full reads, at the first
        // short read.
        while (file.Read(piece.data(), 1024) == 1024) {
        }
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * total);
}
BENCHMARK(FileStreamRead1024)->Unit(benchmark::kMillisecond);

void RandomStreamRead8(benchmark::State& state) {
    TRandomStream random;
    std::uint8_t nonce[8];
    for (auto _ : state) {
        // No bytes-processed figure is set, so the result is time per 8-byte read.
        random.Read(nonce, 8);
        benchmark::DoNotOptimize(nonce[0]);
    }
}
BENCHMARK(RandomStreamRead8);

} // namespace

} // namespace zweifisch

BENCHMARK_MAIN();
