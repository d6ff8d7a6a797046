// Whole-file encryption and decryption of 256 MiB through the codec
// component, the way the program runs them (registry, codec, the three
// identifiers, Reset, Password, EncryptFile / DecryptFile), with the process's
// peak resident memory; and libgcrypt's bare Twofish-CBC over the same amount
// of data in memory as the yardstick.
#include "cryptography/Codec.h"

#include <benchmark/benchmark.h>
#include <gcrypt.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zweifisch {

namespace {

// 256 MiB is 268,435,456 bytes. The writer in Files covers it in exactly 256 slices of
// kSliceBytes, and every benchmark here reports this figure times the iteration count as bytes
// processed.
constexpr std::int64_t kFileBytes = 256LL * 1024 * 1024;
constexpr std::size_t kSliceBytes = 1024 * 1024;

double PeakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
}

// Byte i is the low eight bits of i * 131 + salt; for i = 2 and salt 0 that is 262 & 0xFF = 6.
std::vector<char> Slice(std::size_t n, unsigned salt) {
    std::vector<char> data(n);
    for (std::size_t i = 0; i < n; ++i) {
        data[i] = static_cast<char>((i * 131 + salt) & 0xFF);
    }
    return data;
}

// The files live for the whole run; the plaintext is written slice by slice
// so that making it does not raise the peak memory.
struct Files {
    std::filesystem::path folder;
    std::u16string plain, cipher, back;

    Files() {
        folder = std::filesystem::temp_directory_path() / "zweifisch-bench-codec";
        std::filesystem::create_directories(folder);
        // Widens each byte of the narrow path to one char16_t, the string form that the codec's
        // file calls take.
        const auto name = [&](const char* leaf) {
            const std::string s = (folder / leaf).string();
            return std::u16string(s.begin(), s.end());
        };
        plain = name("plain");
        cipher = name("cipher");
        back = name("back");
        std::ofstream out(folder / "plain", std::ios::binary | std::ios::trunc);
        for (std::int64_t written = 0; written < kFileBytes;
             written += static_cast<std::int64_t>(kSliceBytes)) {
            // written >> 20 is the slice index, 0 to 255, so each slice starts from a different
            // offset in the pattern.
            const auto slice = Slice(kSliceBytes, static_cast<unsigned>(written >> 20));
            out.write(slice.data(), static_cast<std::streamsize>(slice.size()));
        }
    }
    ~Files() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;
};

Files& TheFiles() {
    // Function-local static: the files are made on the first call from whichever codec benchmark
    // runs first, and its destructor removes the folder at program exit.
    static Files files;
    return files;
}

void RunThroughCodec(benchmark::State& state, bool encrypt) {
    Files& files = TheFiles();
    // Decryption needs a ciphertext. When the encryption benchmark has not left one, it is made
    // once here, outside the timed loop.
    if (!encrypt && !std::filesystem::exists(std::filesystem::path(files.folder / "cipher"))) {
        TCryptographicLibrary lib;
        TCodec codec;
        codec.SetCryptoLibrary(&lib);
        codec.SetStreamCipherId(u"native.StreamToBlock");
        codec.SetBlockCipherId(u"native.Twofish");
        codec.SetChainModeId(u"native.CBC");
        codec.SetPassword(u"Benchmark-Passwort");
        codec.EncryptFile(files.plain, files.cipher);
    }
    // Taken after the set-up. If the two counters come out equal, the timed runs stayed under the
    // peak reached before them.
    const double rssBefore = PeakRssMiB();
    for (auto _ : state) {
        // Library and codec are built anew in every iteration, so their set-up is part of the
        // measured time.
        TCryptographicLibrary lib;
        TCodec codec;
        codec.SetCryptoLibrary(&lib);
        codec.SetStreamCipherId(u"native.StreamToBlock");
        codec.SetBlockCipherId(u"native.Twofish");
        codec.SetChainModeId(u"native.CBC");
        codec.Reset();
        codec.SetPassword(u"Benchmark-Passwort");
        if (encrypt) {
            codec.EncryptFile(files.plain, files.cipher);
        } else {
            codec.DecryptFile(files.back, files.cipher);
        }
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
    state.counters["peak_rss_MiB"] = PeakRssMiB();
    state.counters["peak_rss_before_MiB"] = rssBefore;
}

void CodecEncryptFile256MiB(benchmark::State& state) {
    RunThroughCodec(state, true);
}
// Three fixed iterations against wall-clock time, since the file reads and writes are part of what
// is measured.
BENCHMARK(CodecEncryptFile256MiB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void CodecDecryptFile256MiB(benchmark::State& state) {
    RunThroughCodec(state, false);
}
BENCHMARK(CodecDecryptFile256MiB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The yardstick: libgcrypt's Twofish-CBC over 256 MiB in 1 MiB slices, in
// memory, no files, no ciphertext stealing.
void GcryptTwofishCbc256MiB(benchmark::State& state, bool encrypt) {
    gcry_check_version(nullptr);
    gcry_cipher_hd_t handle = nullptr;
    gcry_cipher_open(&handle, GCRY_CIPHER_TWOFISH, GCRY_CIPHER_MODE_CBC, 0);
    const std::vector<unsigned char> key(32, 0x42);
    const std::vector<unsigned char> iv(16, 0x24);
    gcry_cipher_setkey(handle, key.data(), key.size());
    // One 1 MiB buffer is processed in place 256 times per iteration, so the yardstick touches no
    // more memory than that buffer.
    auto buffer = Slice(kSliceBytes, 1);
    for (auto _ : state) {
        // Rewinding the IV starts each iteration's chain from the same value; within an iteration
        // the handle carries the CBC chain from one slice to the next.
        gcry_cipher_setiv(handle, iv.data(), iv.size());
        for (std::int64_t done = 0; done < kFileBytes;
             done += static_cast<std::int64_t>(kSliceBytes)) {
            if (encrypt) {
                gcry_cipher_encrypt(handle, buffer.data(), buffer.size(), nullptr, 0);
            } else {
                gcry_cipher_decrypt(handle, buffer.data(), buffer.size(), nullptr, 0);
            }
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    gcry_cipher_close(handle);
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
// Registers GcryptTwofishCbc256MiB/encrypt and /decrypt with the same timing settings as the codec
// benchmarks.
BENCHMARK_CAPTURE(GcryptTwofishCbc256MiB, encrypt, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(GcryptTwofishCbc256MiB, decrypt, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace

} // namespace zweifisch

BENCHMARK_MAIN();
