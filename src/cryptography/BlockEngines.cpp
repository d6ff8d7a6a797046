/*
 * Streams data through a block cipher in a chaining mode. ReadPiece cuts each input into chunks,
 * Collect gathers them into block-sized buffers and emits full blocks through a chain link made
 * from the IV, and Finish or the End_ methods settle the last partial block. The nonce engines
 * write or read a nonce that seeds the IV and hold back the last full block, so a ragged end can
 * use ciphertext stealing, or a byte-wise mode for messages shorter than a block. The no-nonce
 * engines pad block modes with 0x80 and zeros. Each End_ call resets the engine for the next
 * message.
 */
#include "cryptography/BlockEngines.h"

#include "cryptography/CFB8Bit.h"
#include "platform/Exception.h"
#include "platform/ScopeExit.h"
#include "utilities/StreamUtils.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

namespace zweifisch {

namespace {

// Bytes of a piece read and transformed at a time.
constexpr std::size_t ChunkBytes = 4096;
// The nonce is the IV's first bytes: 8, or the whole block for shorter blocks.
constexpr std::size_t NonceBytes = 8;

bool Has(TChainModeFlags flags, TChainModeFlag flag) {
    return flags.Contains(flag);
}

std::unique_ptr<TMemoryStream> BlockBuffer(std::size_t size) {
    auto buffer = std::make_unique<TMemoryStream>();
    buffer->SetSize(static_cast<std::int64_t>(size));
    return buffer;
}

} // namespace

// FBlockLen turns the cipher's block size from bits to bytes, so 128 bits give 16. FWork keeps
// FBlockLen bytes of room in front of each chunk, which Collect's fast path uses to place the
// held-back block right before the data.
TEncryptorDecryptor::TEncryptorDecryptor(std::shared_ptr<IBlockCipher> BlockCipher,
                                         std::shared_ptr<IBlockChainingModel> Chaining,
                                         TSymetricKey& Key, TStream& Emission, bool Encrypting)
    : FChaining(std::move(Chaining)),
      FBlockLen(static_cast<std::size_t>(BlockCipher->BlockSize() / 8)),
      FBlockCipher(std::move(BlockCipher)), FisEncrypting(Encrypting), FEmissionStream(&Emission),
      FKey(&Key) {
    FCodec = FBlockCipher->MakeBlockCodec(Key);
    FBuffer = BlockBuffer(FBlockLen);
    FEmitBuffer = BlockBuffer(FBlockLen);
    F2ndBuffer = BlockBuffer(FBlockLen);
    FWork.resize(FBlockLen + ChunkBytes);
    TakeFlagsFromMode();
}

TEncryptorDecryptor::~TEncryptorDecryptor() {
    Wipe(*FBuffer);
    Wipe(*FEmitBuffer);
    Wipe(*F2ndBuffer);
    Wipe(FIV);
    SecureZero(FWork.data(), FWork.size());
    if (FCodec)
        FCodec->Burn();
    ReleaseLink();
}

void TEncryptorDecryptor::TakeFlagsFromMode() {
    const TChainModeFlags flags = FChaining->ChainingFeatures();
    // The XOR with the data is done here, after the link, only for key-streaming modes that ask
    // for it. Byte-wise emission also needs a mode that uses an IV.
    FisAutoXOR = Has(flags, chKeyStreaming) && Has(flags, chAdapterXor);
    Fis8bitMode = Has(flags, chByteWise) && Has(flags, chKeyStreaming) && !Has(flags, chNoIV);
}

void TEncryptorDecryptor::ReleaseLink() {
    if (FChainState)
        FChainState->Burn();
    FChainState.reset();
    // FBulk points into the link, so it is cleared together with it.
    FBulk = nullptr;
}

void TEncryptorDecryptor::EnsureLink(IBlockChainingModel& Mode) {
    // The link is made once per message, from FIV as it is at that moment, so the IV must be in
    // place before the first block is emitted.
    if (FChainState)
        return;
    FChainState = FisEncrypting ? Mode.Chain_EncryptBlock(*FKey, FIV, FCodec)
                                : Mode.Chain_DecryptBlock(*FKey, FIV, FCodec);
    FBulk = dynamic_cast<IBulkChainLink*>(FChainState.get());
}

void TEncryptorDecryptor::Chained_Encrypt_Block(TMemoryStream& Plaintext,
                                                TMemoryStream& Ciphertext) {
    // The link reads and writes through the streams' positions, so both start at 0.
    Plaintext.SetPosition(0);
    Ciphertext.SetPosition(0);
    FChainState->Encrypt_Block(Plaintext, Ciphertext);
}

void TEncryptorDecryptor::Chained_Decrypt_Block(TMemoryStream& Plaintext,
                                                TMemoryStream& Ciphertext) {
    Plaintext.SetPosition(0);
    Ciphertext.SetPosition(0);
    FChainState->Decrypt_Block(Plaintext, Ciphertext);
}

std::shared_ptr<IBlockChainingModel> TEncryptorDecryptor::ShortNonKeyStreamingChainMode() {
    return std::make_shared<TCFB_8Bit>();
}

void TEncryptorDecryptor::Emit(TMemoryStream& Block, std::size_t Count) {
    std::uint8_t* source = Block.Memory();
    std::uint8_t* target = FEmitBuffer->Memory();
    // Byte-wise modes send each of the Count bytes through the link alone. Block modes always
    // transform a whole block, and only Count bytes of the result are written.
    if (Fis8bitMode) {
        for (std::size_t i = 0; i < Count; ++i) {
            if (FisEncrypting)
                FChainState->Encrypt_8bit(source[i], target[i]);
            else
                FChainState->Decrypt_8bit(target[i], source[i]);
        }
    } else if (FisEncrypting) {
        Chained_Encrypt_Block(Block, *FEmitBuffer);
    } else {
        Chained_Decrypt_Block(*FEmitBuffer, Block);
    }
    if (FisAutoXOR)
        XOR_Streams2(FEmitBuffer.get(), &Block);
    FEmissionStream->WriteBuffer(target, static_cast<std::int64_t>(Count));
}

void TEncryptorDecryptor::Emit_1stBuffer() {
    if (FLenBuffer > 0) {
        Emit(*FBuffer, FLenBuffer);
        FLenBuffer = 0;
    }
}

template <typename OnChunk> void TEncryptorDecryptor::ReadPiece(TStream& Piece, OnChunk onChunk) {
    Piece.SetPosition(0);
    std::int64_t count = Piece.Size();
    // Chunks land after FWork's first FBlockLen bytes, which stay free for Collect.
    std::uint8_t* chunk = FWork.data() + FBlockLen;
    while (count > 0) {
        const std::int64_t got =
            Piece.Read(chunk, std::min<std::int64_t>(count, static_cast<std::int64_t>(ChunkBytes)));
        // Stops early if the stream gives fewer bytes than its size said.
        if (got <= 0)
            break;
        count -= got;
        onChunk(chunk, static_cast<std::size_t>(got));
    }
}

void TEncryptorDecryptor::MoveFullBuffer() {
    // The collecting buffer is full: it becomes the held-back block, and the
    // block held back so far (if any) is written first.
    if (!FHoldsBack) {
        EnsureLink(*FChaining);
        Emit(*FBuffer);
    } else {
        if (Fis2ndBufferFull) {
            EnsureLink(*FChaining);
            Emit(*F2ndBuffer);
        }
        // Swapping pointers moves the full block into the held-back place without copying. The old
        // held-back buffer's bytes are overwritten, because FLenBuffer restarts at 0.
        std::swap(FBuffer, F2ndBuffer);
        Fis2ndBufferFull = true;
    }
    FLenBuffer = 0;
}

bool TEncryptorDecryptor::CanRunBlocks() {
    // The bulk run needs a held-back block, input aligned to a block, and a plain block mode whose
    // link offers IBulkChainLink.
    if (!FHoldsBack || !Fis2ndBufferFull || FLenBuffer != 0 || Fis8bitMode || FisAutoXOR)
        return false;
    EnsureLink(*FChaining);
    return FBulk != nullptr;
}

void TEncryptorDecryptor::RunBlocks(std::uint8_t* first, std::size_t blocks) {
    if (FisEncrypting)
        FBulk->Encrypt_Blocks(first, first, blocks);
    else
        FBulk->Decrypt_Blocks(first, first, blocks);
    FEmissionStream->WriteBuffer(first, static_cast<std::int64_t>(blocks * FBlockLen));
}

void TEncryptorDecryptor::Collect(std::uint8_t* data, std::size_t count) {
    const std::size_t L = FBlockLen;
    while (count > 0) {
        if (count >= L && CanRunBlocks()) {
            // The held-back block and the n - 1 blocks after it go through the
            // link in one run; the n-th block is held back in its place.
            const std::size_t n = count / L;
            // With L = 16 and a 4096-byte chunk, n = 256: the held-back block is copied into the
            // 16 bytes before data, 256 blocks run in place, and data's last block becomes the new
            // held-back one. The bytes before data must be writable, and FWork's front room
            // provides them for chunks from ReadPiece.
            std::uint8_t* run = data - L;
            std::memcpy(run, F2ndBuffer->Memory(), L);
            RunBlocks(run, n);
            // The run ends at data + (n - 1) * L, so the n-th block is still as it was read.
            std::memcpy(F2ndBuffer->Memory(), data + (n - 1) * L, L);
            FDataCount += static_cast<std::int64_t>(n * L);
            data += n * L;
            count -= n * L;
            continue;
        }
        // The slow path fills FBuffer. Leftovers, such as the last 4 bytes of a 4100-byte chunk,
        // wait there for the next chunk or for Finish.
        const std::size_t amount = std::min(L - FLenBuffer, count);
        std::memcpy(FBuffer->Memory() + FLenBuffer, data, amount);
        FLenBuffer += amount;
        FDataCount += static_cast<std::int64_t>(amount);
        data += amount;
        count -= amount;
        if (FLenBuffer == L) {
            // A full block means the message is at least one block long.
            FisShortMessage = false;
            MoveFullBuffer();
        }
    }
}

void TEncryptorDecryptor::StealCiphertext(std::size_t m) {
    // F2ndBuffer holds the last full block, FBuffer the m bytes after it; both
    // blocks of the final pair are chained from the same value S.
    const std::size_t L = FBlockLen;
    // The twin keeps the link's present state, so the second block of the pair is chained from the
    // same value S as the first. The scope guard burns it on every exit.
    std::unique_ptr<TBlockChainLink> twin = FChainState->Clone();
    const TScopeExit burnTwin([&twin] {
        if (twin)
            twin->Burn();
        twin.reset();
    });
    std::uint8_t* tail = FBuffer->Memory();
    std::uint8_t* emitted = FEmitBuffer->Memory();
    if (FisEncrypting) {
        Chained_Encrypt_Block(*F2ndBuffer, *FEmitBuffer); // X
        std::memcpy(tail + m, emitted + m, L - m);        // Y = Q + tail of X
        FBuffer->SetPosition(0);
        F2ndBuffer->SetPosition(0);
        twin->Encrypt_Block(*FBuffer, *F2ndBuffer); // Z
    } else {
        Chained_Decrypt_Block(*FEmitBuffer, *F2ndBuffer); // Y = D(Z) xor S
        std::memcpy(tail + m, emitted + m, L - m);        // X = head of X + tail of Y
        FBuffer->SetPosition(0);
        F2ndBuffer->SetPosition(0);
        twin->Decrypt_Block(*F2ndBuffer, *FBuffer); // P_k = D(X) xor S
    }
    // With L = 16 and m = 5, 16 + 5 = 21 bytes go out, as many as came in. Decryption writes the
    // full plaintext block first, then the m-byte tail.
    FEmissionStream->WriteBuffer(F2ndBuffer->Memory(), static_cast<std::int64_t>(L));
    FEmissionStream->WriteBuffer(emitted, static_cast<std::int64_t>(m));
}

void TEncryptorDecryptor::Finish() {
    if (FDataCount > 0) {
        std::shared_ptr<IBlockChainingModel> mode = FChaining;
        // A message that never filled a block has no held-back block to steal from, so a block
        // mode gives way to ShortNonKeyStreamingChainMode for it.
        if (FisShortMessage && !Has(mode->ChainingFeatures(), chKeyStreaming)) {
            mode = ShortNonKeyStreamingChainMode();
            const TChainModeFlags flags = mode->ChainingFeatures();
            Fis8bitMode = Has(flags, chByteWise) && Has(flags, chKeyStreaming);
        }
        const TChainModeFlags flags = mode->ChainingFeatures();
        // Recomputed for the mode actually used; ResetEngine restores both flags from the
        // configured mode.
        FisAutoXOR = Has(flags, chKeyStreaming) && Has(flags, chAdapterXor);
        EnsureLink(*mode);

        // The message ended on a block boundary, so the held-back block is the last one.
        if (FLenBuffer == 0) {
            assert(Fis2ndBufferFull);
            Emit(*F2ndBuffer);
        } else if (Has(flags, chKeyStreaming)) {
            if (Fis2ndBufferFull)
                Emit(*F2ndBuffer);
            Emit_1stBuffer();
        } else {
            assert(Fis2ndBufferFull);
            StealCiphertext(FLenBuffer);
        }
    }
}

void TEncryptorDecryptor::ResetEngine() {
    ZeroFillStream(*FBuffer);
    ZeroFillStream(*FEmitBuffer);
    ZeroFillStream(*F2ndBuffer);
    ZeroFillStream(FIV);
    SecureZero(FWork.data(), FWork.size());
    FCodec->Reset();
    FLenBuffer = 0;
    FDataCount = 0;
    Fis2ndBufferFull = false;
    FisShortMessage = true;
    ReleaseLink();
    TakeFlagsFromMode();
}

// Encryptor with nonce.

TNoncibleEncryptor::TNoncibleEncryptor(std::shared_ptr<IBlockCipher> BlockCipher,
                                       std::shared_ptr<IBlockChainingModel> Chaining,
                                       TSymetricKey& Key, TStream& CipherText,
                                       TSetMemStreamProc OnSetIV)
    : TEncryptorDecryptor(std::move(BlockCipher), std::move(Chaining), Key, CipherText, true),
      FCipherText(&CipherText), FIVSeedLen(std::min(FBlockLen, NonceBytes)),
      FOnSetIV(std::move(OnSetIV)) {
    FIV.SetSize(static_cast<std::int64_t>(FBlockLen));
}

TNoncibleEncryptor::~TNoncibleEncryptor() {
    Wipe(FNonce);
}

void TNoncibleEncryptor::WriteNonce() {
    FNonce.SetSize(static_cast<std::int64_t>(NonceBytes));
    RandomFillStream(&FNonce);
    ZeroFillStream(FIV);
    // Only the first FIVSeedLen nonce bytes seed the IV, and the rest stays zero: a 16-byte block
    // gets 8 random bytes and 8 zeros.
    std::memcpy(FIV.Memory(), FNonce.Memory(), FIVSeedLen);
    if (FOnSetIV)
        FOnSetIV(FIV);
    FCipherText->WriteBuffer(FIV.Memory(), static_cast<std::int64_t>(FIVSeedLen));
    Wipe(FNonce);
}

void TNoncibleEncryptor::Encrypt(TStream& Plaintext) {
    // An empty plaintext gives no chunk, so it writes neither nonce nor data.
    ReadPiece(Plaintext, [this](std::uint8_t* data, std::size_t count) {
        // The nonce goes out when the message's first byte arrives.
        if (FDataCount == 0)
            WriteNonce();
        Collect(data, count);
    });
}

void TNoncibleEncryptor::End_Encrypt() {
    // Finish comes before Reset, so the engine serves the next message with a fresh nonce.
    Finish();
    Reset();
}

void TNoncibleEncryptor::Reset() {
    ResetEngine();
    Wipe(FNonce);
}

// Decryptor with nonce.

TNoncibleDecryptor::TNoncibleDecryptor(std::shared_ptr<IBlockCipher> BlockCipher,
                                       std::shared_ptr<IBlockChainingModel> Chaining,
                                       TSymetricKey& Key, TStream& PlainText)
    : TEncryptorDecryptor(std::move(BlockCipher), std::move(Chaining), Key, PlainText, false),
      FPlainText(&PlainText), FIVSeedLen(std::min(FBlockLen, NonceBytes)) {}

void TNoncibleDecryptor::Decrypt(TStream& CipherText) {
    ReadPiece(CipherText, [this](std::uint8_t* data, std::size_t count) {
        // The first FIVSeedLen ciphertext bytes are the nonce. They may arrive split over several
        // chunks and are appended to FIV until complete; then FIV is brought up to the block
        // length.
        if (FIVSeedLen > 0) {
            const std::size_t take = std::min(FIVSeedLen, count);
            FIV.Seek(0, TSeekOrigin::soEnd);
            FIV.WriteBuffer(data, static_cast<std::int64_t>(take));
            FIVSeedLen -= take;
            data += take;
            count -= take;
            if (FIVSeedLen == 0 && FIV.Size() < static_cast<std::int64_t>(FBlockLen))
                FIV.SetSize(static_cast<std::int64_t>(FBlockLen));
        }
        Collect(data, count);
    });
}

void TNoncibleDecryptor::End_Decrypt() {
    Finish();
    Reset();
}

void TNoncibleDecryptor::Reset() {
    ResetEngine();
    Wipe(FIV);
    FIVSeedLen = std::min(FBlockLen, NonceBytes);
}

// No-nonce engines.

TNoNonceEncryptor::TNoNonceEncryptor(std::shared_ptr<IBlockCipher> BlockCipher,
                                     std::shared_ptr<IBlockChainingModel> Chaining,
                                     TSymetricKey& Key, TStream& CipherText)
    : TEncryptorDecryptor(std::move(BlockCipher), std::move(Chaining), Key, CipherText, true) {
    // This encryptor emits each full block at once and holds nothing back. Its link is made at
    // construction and again after each Reset.
    FHoldsBack = false;
    FIV.SetSize(static_cast<std::int64_t>(FBlockLen));
    EnsureLink(*FChaining);
}

void TNoNonceEncryptor::Encrypt(TStream& Plaintext) {
    ReadPiece(Plaintext, [this](std::uint8_t* data, std::size_t count) { Collect(data, count); });
}

void TNoNonceEncryptor::End_Encrypt() {
    if (FDataCount > 0) {
        if (!FChaining->ChainingFeatures().Contains(chKeyStreaming)) {
            // 0x80 and zeros up to the block boundary: a whole block when the
            // message ended on one.
            std::uint8_t padding[256] = {};
            // With L = 16 and 5 bytes waiting, count is 11: 0x80 and 10 zeros fill the block. With
            // none waiting, a whole block of padding goes out.
            const std::size_t count = FBlockLen - FLenBuffer;
            padding[0] = 0x80;
            Collect(padding, count);
        } else {
            Emit_1stBuffer();
        }
    }
    Reset();
}

void TNoNonceEncryptor::Reset() {
    ResetEngine();
    EnsureLink(*FChaining);
}

TNoNonceDecryptor::TNoNonceDecryptor(std::shared_ptr<IBlockCipher> BlockCipher,
                                     std::shared_ptr<IBlockChainingModel> Chaining,
                                     TSymetricKey& Key, TStream& PlainText)
    : TEncryptorDecryptor(std::move(BlockCipher), std::move(Chaining), Key, PlainText, false) {
    FIV.SetSize(static_cast<std::int64_t>(FBlockLen));
    EnsureLink(*FChaining);
}

void TNoNonceDecryptor::Decrypt(TStream& CipherText) {
    ReadPiece(CipherText, [this](std::uint8_t* data, std::size_t count) { Collect(data, count); });
}

void TNoNonceDecryptor::End_Decrypt() {
    if (FDataCount > 0) {
        // A ciphertext must end on a block boundary with its last block held back. The engine is
        // reset before the throw so it can be reused.
        if (FLenBuffer != 0 || !Fis2ndBufferFull) {
            Reset();
            throw Exception("Invalid ciphertext - block padding is corrupted.");
        }
        Chained_Decrypt_Block(*FEmitBuffer, *F2ndBuffer);
        const std::uint8_t* block = FEmitBuffer->Memory();
        std::size_t end = FBlockLen;
        // Scans back to the last 0x80, whatever lies after it. For "abcde", 0x80 and ten zeros,
        // end stops at 6 and 5 bytes are written.
        while (end > 0 && block[end - 1] != 0x80)
            --end;
        // end - 1 is the padding byte; nothing is written when there is none.
        if (end > 1)
            FEmissionStream->WriteBuffer(block, static_cast<std::int64_t>(end - 1));
    }
    Reset();
}

void TNoNonceDecryptor::Reset() {
    ResetEngine();
    EnsureLink(*FChaining);
}

} // namespace zweifisch
