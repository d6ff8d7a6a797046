#include "cryptography/BulkCbcMessage.h"

#include "cryptography/HelperThread.h"

#include "algorithms/BulkBlocks.h"
#include "platform/MemoryStream.h"
#include "platform/Wipe.h"
#include "utilities/StreamUtils.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>

namespace zweifisch {

namespace {

constexpr std::size_t BlockBytes = 16;
// Runs shorter than this are not worth a second thread.
constexpr std::size_t MinSplitBlocks = 4096;

// How a run shared by two threads is cut: each piece takes a quarter of what
// is left, so the pieces shrink towards the end of the run and the thread that
// finishes first waits for the other's last small piece only (measured on a
// 256 MiB file: the wait fell from about 35 to 10 ms, against 8 equal pieces
// per mebibyte). Pieces are whole multiples of PieceGrain blocks, the group
// size of the widest vector code, so that it takes them without a remainder.
constexpr std::size_t PieceGrain = 128;
constexpr std::size_t MinPieceBlocks = 2 * PieceGrain;
constexpr std::size_t MaxPieces = 64;

struct TPieces {
    std::array<std::size_t, MaxPieces + 1> Bounds{}; // piece i: [Bounds[i], Bounds[i + 1])
    std::size_t Count = 0;
};

TPieces CutRun(std::size_t blocks) {
    TPieces pieces;
    for (std::size_t at = 0; at < blocks; ++pieces.Count) {
        const std::size_t rest = blocks - at;
        std::size_t piece = std::max(rest / 4 / PieceGrain * PieceGrain, MinPieceBlocks);
        if (rest < piece + MinPieceBlocks || pieces.Count + 1 == MaxPieces) {
            piece = rest;
        }
        pieces.Bounds[pieces.Count] = at;
        at += piece;
    }
    pieces.Bounds[pieces.Count] = blocks;
    return pieces;
}

} // namespace

TBulkCbcMessage::TBulkCbcMessage(IBlockCodecCbc& cipher, TDirection direction,
                                 THelperThread* helper)
    : FCipher(cipher), FEncrypting(direction == TDirection::Encrypt), FHelper(helper) {}

TBulkCbcMessage::~TBulkCbcMessage() {
    SecureZero(FChain.data(), FChain.size());
    SecureZero(FCarry.data(), FCarry.size());
}

// The nonce: made and put in front of the output when encrypting, taken
// from the front of the input when decrypting.
void TBulkCbcMessage::Start(std::uint8_t*& data, std::size_t& length, std::uint8_t*& out) {
    FStarted = true;
    SecureZero(FChain.data(), FChain.size());
    if (FEncrypting) {
        TMemoryStream nonce;
        nonce.SetSize(static_cast<std::int64_t>(NonceBytes));
        RandomFillStream(&nonce);
        std::memcpy(FChain.data(), nonce.Memory(), NonceBytes);
        out = data - NonceBytes;
        std::memcpy(out, FChain.data(), NonceBytes);
    } else {
        std::memcpy(FChain.data(), data, NonceBytes);
        data += NonceBytes;
        length -= NonceBytes;
        out = data;
    }
}

void TBulkCbcMessage::Process(std::uint8_t* data, std::size_t length, bool last,
                              const std::uint8_t*& out, std::size_t& outLength,
                              const std::function<void()>& underWay) {
    data -= FCarryLength;
    std::memcpy(data, FCarry.data(), FCarryLength);
    length += FCarryLength;
    std::uint8_t* start = data;
    if (!FStarted && !FEncrypting && length < NonceBytes) {
        // Buffers smaller than the nonce: it is gathered first. A message
        // that ends before it is complete decrypts to nothing.
        FCarryLength = last ? 0 : length;
        std::memcpy(FCarry.data(), data, FCarryLength);
        out = start;
        outLength = 0;
        return;
    }
    if (!FStarted) {
        Start(data, length, start);
    }
    const auto header = static_cast<std::size_t>(data - start);
    out = start;
    if (!last) {
        // Keep back the last full block and what follows it.
        const std::size_t blocks = length >= BlockBytes ? length / BlockBytes - 1 : 0;
        RunBlocks(data, blocks, underWay);
        FCarryLength = length - blocks * BlockBytes;
        std::memcpy(FCarry.data(), data + blocks * BlockBytes, FCarryLength);
        outLength = header + blocks * BlockBytes;
        return;
    }
    const std::size_t blocks = length / BlockBytes;
    const std::size_t tail = length % BlockBytes;
    if (blocks == 0) {
        // Small buffers can leave less than a block for the end of the
        // message: it takes the short-message rule then.
        RunFeedbackBytes(data, length);
    } else if (tail == 0) {
        RunBlocks(data, blocks, underWay);
    } else {
        RunBlocks(data, blocks - 1, underWay);
        StealCiphertext(data + (blocks - 1) * BlockBytes, tail);
    }
    SecureZero(FCarry.data(), FCarry.size());
    FCarryLength = 0;
    outLength = header + length;
}

void TBulkCbcMessage::RunBlocks(std::uint8_t* blocks, std::size_t count,
                                const std::function<void()>& underWay) {
    const bool shared = !FEncrypting && FHelper != nullptr && count >= 2 * MinSplitBlocks;
    if (!shared && underWay) {
        underWay();
    }
    if (FEncrypting) {
        FCipher.EncryptCbc(FChain.data(), blocks, blocks, count);
        return;
    }
    if (!shared) {
        FCipher.DecryptCbc(FChain.data(), blocks, blocks, count);
        return;
    }
    // The run is cut into pieces that both threads take in turn, so that a
    // thread the system holds back leaves more to the other. Each piece is
    // chained from the ciphertext block before it, copied before any piece
    // is decrypted in place; the run's last ciphertext block is the chaining
    // value for what follows.
    const TPieces pieces = CutRun(count);
    std::array<std::array<std::uint8_t, 16>, MaxPieces> chains;
    chains[0] = FChain;
    for (std::size_t i = 1; i < pieces.Count; ++i) {
        std::memcpy(chains[i].data(), blocks + (pieces.Bounds[i] - 1) * BlockBytes, BlockBytes);
    }
    std::array<std::uint8_t, 16> next;
    std::memcpy(next.data(), blocks + (count - 1) * BlockBytes, BlockBytes);
    std::atomic<std::size_t> taken{0};
    const auto work = [&] {
        for (std::size_t i = taken++; i < pieces.Count; i = taken++) {
            std::uint8_t* at = blocks + pieces.Bounds[i] * BlockBytes;
            FCipher.DecryptCbc(chains[i].data(), at, at, pieces.Bounds[i + 1] - pieces.Bounds[i]);
        }
    };
    FHelper->Start(work);
    // The helper works on this frame's pieces: nothing may leave it before
    // the helper is done.
    std::exception_ptr failure;
    if (underWay) {
        try {
            underWay();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    work();
    FHelper->Wait();
    if (failure) {
        std::rethrow_exception(failure);
    }
    FChain = next;
}

void TBulkCbcMessage::RunFeedbackBytes(std::uint8_t* bytes, std::size_t count) {
    // 8-bit cipher feedback: the register starts as the chaining value and
    // takes in each ciphertext byte at its end. Its block is enciphered as
    // a one-block CBC run over zeros.
    std::array<std::uint8_t, 16> reg = FChain;
    std::array<std::uint8_t, 16> pad{};
    for (std::size_t i = 0; i < count; ++i) {
        std::array<std::uint8_t, 16> chain = reg;
        SecureZero(pad.data(), pad.size());
        FCipher.EncryptCbc(chain.data(), pad.data(), pad.data(), 1);
        const std::uint8_t in = bytes[i];
        bytes[i] = static_cast<std::uint8_t>(in ^ pad[0]);
        std::memmove(reg.data(), reg.data() + 1, BlockBytes - 1);
        reg[BlockBytes - 1] = FEncrypting ? bytes[i] : in;
        SecureZero(chain.data(), chain.size());
    }
    SecureZero(reg.data(), reg.size());
    SecureZero(pad.data(), pad.size());
}

void TBulkCbcMessage::StealCiphertext(std::uint8_t* last, std::size_t tail) {
    // last holds a whole block and tail bytes after it. Both blocks of the
    // pair are chained from the same value.
    std::array<std::uint8_t, 16> chain;
    std::array<std::uint8_t, 16> first;
    std::array<std::uint8_t, 16> second;
    std::memcpy(first.data(), last, BlockBytes);
    chain = FChain;
    if (FEncrypting) {
        FCipher.EncryptCbc(chain.data(), first.data(), first.data(), 1); // X
        second = first;
        std::memcpy(second.data(), last + BlockBytes, tail); // Q + the end of X
        chain = FChain;
        FCipher.EncryptCbc(chain.data(), second.data(), second.data(), 1); // Z
        std::memcpy(last, second.data(), BlockBytes);
        std::memcpy(last + BlockBytes, first.data(), tail);
    } else {
        FCipher.DecryptCbc(chain.data(), first.data(), first.data(), 1); // Q + the end of X
        second = first;
        std::memcpy(second.data(), last + BlockBytes, tail); // X
        chain = FChain;
        FCipher.DecryptCbc(chain.data(), second.data(), second.data(), 1); // P
        std::memcpy(last, second.data(), BlockBytes);
        std::memcpy(last + BlockBytes, first.data(), tail);
    }
    SecureZero(first.data(), first.size());
    SecureZero(second.data(), second.size());
    SecureZero(chain.data(), chain.size());
}

} // namespace zweifisch
