#pragma once

#include "algorithms/Direction.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace zweifisch {

class IBlockCodecCbc;
class THelperThread;

// The encrypted format, stated once here: a message of no bytes is stored as
// no bytes; any other message is an 8-byte nonce (random, fresh for every
// encryption) followed by the Twofish-CBC encryption of the message under the
// key the password gives, with the IV being the nonce followed by zeros, and
// no header, padding or check value. Messages shorter than a block are
// handled by the codec (src/cryptography/SimpleCodec); every message of at
// least one whole block is made or read here, buffer by buffer in place: an 8-byte nonce (the IV is
// the nonce followed by zeros), CBC over the blocks, and when the message does not end on a block
// boundary, the last full block P and the m bytes Q after it become the stolen pair: X = E(S xor
// P), Z = E(S xor (Q + the end of X)), written as Z and the first m bytes of X, with S the chaining
// value before P.
//
//
// Each buffer's whole blocks go to the block codec's CBC routine in one run.
// The last full block and any bytes after it are carried into the next
// buffer's headroom, since only the end of the source tells whether they
// form the stolen pair. Decryption of a run is split between this thread and
// a helper where there is one: CBC decryption of a block needs only the
// ciphertext block before it.
class TBulkCbcMessage {
public:
    static constexpr std::size_t NonceBytes = 8;

    // A nonce of 8 random bytes, chosen for each message.
    using TNonce = std::array<std::uint8_t, NonceBytes>;

    TBulkCbcMessage(IBlockCodecCbc& cipher, TDirection direction, THelperThread* helper);
    ~TBulkCbcMessage();

    TBulkCbcMessage(const TBulkCbcMessage&) = delete;
    TBulkCbcMessage& operator=(const TBulkCbcMessage&) = delete;

    // Free bytes a buffer must have in front of its data: the carried bytes
    // and the nonce go there.
    static constexpr std::size_t Headroom = 32 + NonceBytes;

    // Transforms the Length bytes at Data together with those carried over;
    // Last when the message ends with them. The output is OutLength bytes at
    // Out, within Data's headroom and Data. Any buffer size works; a message
    // whose body is shorter than a block takes 8-bit cipher feedback, as in
    // the codec. underWay, if the buffer has whole blocks to run, is called
    // once on this thread as soon as they are under way: when the helper has
    // taken its first share, or just before this thread starts on them alone.
    // Whatever it wakes (a writer, say) then finds both cores busy and takes
    // its turn from the two threads, instead of running while the helper
    // waits for the next buffer with its core idle.
    void Process(std::uint8_t* data, std::size_t length, bool last, const std::uint8_t*& out,
                 std::size_t& outLength, const std::function<void()>& underWay);

private:
    void Start(std::uint8_t*& data, std::size_t& length, std::uint8_t*& out);
    void RunBlocks(std::uint8_t* blocks, std::size_t count, const std::function<void()>& underWay);
    void StealCiphertext(std::uint8_t* last, std::size_t tail);
    void RunFeedbackBytes(std::uint8_t* bytes, std::size_t count);

    IBlockCodecCbc& FCipher;
    const bool FEncrypting;
    THelperThread* FHelper;
    bool FStarted = false;
    std::array<std::uint8_t, 16> FChain{};
    // Never more than one block and 15 bytes.
    std::array<std::uint8_t, 32> FCarry{};
    std::size_t FCarryLength = 0;
};

} // namespace zweifisch
