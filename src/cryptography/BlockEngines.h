#pragma once

#include "algorithms/BlockChaining.h"
#include "algorithms/BlockCipher.h"
#include "algorithms/BulkBlocks.h"
#include "algorithms/StreamCipher.h"
#include "algorithms/SymetricEncryptionOptions.h"
#include "platform/Bytes.h"
#include "platform/MemoryStream.h"

#include <cstdint>
#include <memory>

namespace zweifisch {

// The per-message engines of the stream-to-block adapter: they collect bytes
// into blocks, chain them through a link of the chaining mode and write the
// result. The encrypted format they make and read:
//
//   plaintext length N    ciphertext
//   0                     nothing
//   1 .. L-1              8-byte nonce, N bytes of 8-bit cipher feedback
//   k*L                   nonce, k chained blocks
//   k*L + m (k>=1, m>0)   nonce, k-1 chained blocks, Z, the first m bytes of X
//
// with IV = nonce followed by zeros, S the chaining value before the last
// full block P_k, X = E(S xor P_k), Y = the m last bytes Q followed by bytes
// m.. of X, and Z = E(S xor Y) (ciphertext stealing). The last full block is
// always held back until the next one is complete, so the final pair can be
// formed however the input was cut into pieces.
class TEncryptorDecryptor {
public:
    TEncryptorDecryptor(const TEncryptorDecryptor&) = delete;
    TEncryptorDecryptor& operator=(const TEncryptorDecryptor&) = delete;
    virtual ~TEncryptorDecryptor();

protected:
    // Start_EncDec: the common construction.
    TEncryptorDecryptor(std::shared_ptr<IBlockCipher> BlockCipher,
                        std::shared_ptr<IBlockChainingModel> Chaining, TSymetricKey& Key,
                        TStream& Emission, bool Encrypting);

    // Transforms the first Count bytes of Block (a whole block unless the mode
    // streams its key) and writes them.
    void Emit(TMemoryStream& Block, std::size_t Count);
    void Emit(TMemoryStream& Block) { Emit(Block, FBlockLen); }
    void Emit_1stBuffer();
    void Chained_Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext);
    void Chained_Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext);
    // The mode for messages shorter than one block when the chosen mode
    // cannot handle a partial block itself: 8-bit cipher feedback.
    static std::shared_ptr<IBlockChainingModel> ShortNonKeyStreamingChainMode();

    // Makes the chain link from FIV with Mode when there is none yet.
    void EnsureLink(IBlockChainingModel& Mode);
    // Collects count bytes at data into blocks, writing every full block
    // once the next one is complete (or at once when nothing is held back).
    // data must be preceded by one block of scratch space in FWork.
    void Collect(std::uint8_t* data, std::size_t count);
    // Reads a piece into FWork and hands each chunk to OnChunk.
    template <typename OnChunk> void ReadPiece(TStream& Piece, OnChunk onChunk);
    // The closing blocks: the last full block, the collected rest, or the
    // stolen pair. Then Reset.
    void Finish();
    // Back to the state right after the start.
    void ResetEngine();
    void ReleaseLink();

    std::shared_ptr<IBlockChainingModel> FChaining;
    std::unique_ptr<TMemoryStream> FEmitBuffer;
    std::unique_ptr<TMemoryStream> FBuffer;
    std::size_t FBlockLen;
    std::shared_ptr<IBlockCodec> FCodec;
    std::shared_ptr<IBlockCipher> FBlockCipher;
    std::size_t FLenBuffer = 0;
    std::unique_ptr<TBlockChainLink> FChainState;
    TMemoryStream FIV;
    std::int64_t FDataCount = 0;
    bool FisAutoXOR = false;
    bool Fis8bitMode = false;
    bool FisEncrypting;
    TStream* FEmissionStream;

    TSymetricKey* FKey;
    std::unique_ptr<TMemoryStream> F2ndBuffer;
    bool Fis2ndBufferFull = false;
    bool FisShortMessage = true;
    // Whether the last full block is held back for a final stolen pair.
    bool FHoldsBack = true;

private:
    void TakeFlagsFromMode();
    void MoveFullBuffer();
    bool CanRunBlocks();
    void RunBlocks(std::uint8_t* first, std::size_t blocks);
    void StealCiphertext(std::size_t m);

    // Pieces are read into FWork behind one block of scratch space, which lets
    // the held-back block be put right in front of the blocks that follow it
    // so that a whole run goes through the link in one call.
    TBytes FWork;
    IBulkChainLink* FBulk = nullptr;
};

// Encrypts one message at a time into the nonce-prefixed format.
class TNoncibleEncryptor : public TEncryptorDecryptor, public IStreamEncryptor {
public:
    TNoncibleEncryptor(std::shared_ptr<IBlockCipher> BlockCipher,
                       std::shared_ptr<IBlockChainingModel> Chaining, TSymetricKey& Key,
                       TStream& CipherText, TSetMemStreamProc OnSetIV);
    ~TNoncibleEncryptor() override;

    void Encrypt(TStream& Plaintext) override;
    void End_Encrypt() override;
    void Reset() override;

private:
    void WriteNonce();

    TStream* FCipherText;
    std::size_t FIVSeedLen;
    TMemoryStream FNonce;
    TSetMemStreamProc FOnSetIV;
};

// Reads the nonce-prefixed format back.
class TNoncibleDecryptor : public TEncryptorDecryptor, public IStreamDecryptor {
public:
    TNoncibleDecryptor(std::shared_ptr<IBlockCipher> BlockCipher,
                       std::shared_ptr<IBlockChainingModel> Chaining, TSymetricKey& Key,
                       TStream& PlainText);

    void Decrypt(TStream& CipherText) override;
    void End_Decrypt() override;
    void Reset() override;

private:
    TStream* FPlainText;
    // Nonce bytes still to be read from the ciphertext.
    std::size_t FIVSeedLen;
};

// For modes without an IV (ECB): a zero IV, no nonce, the link made at once,
// every block written as soon as it is full and the message padded with 0x80
// and zeros up to the next block boundary (a whole block when it ends on one).
class TNoNonceEncryptor : public TEncryptorDecryptor, public IStreamEncryptor {
public:
    TNoNonceEncryptor(std::shared_ptr<IBlockCipher> BlockCipher,
                      std::shared_ptr<IBlockChainingModel> Chaining, TSymetricKey& Key,
                      TStream& CipherText);

    void Encrypt(TStream& Plaintext) override;
    void End_Encrypt() override;
    void Reset() override;
};

// The mirror image: holds back the last block, and at the end removes the
// padding from it ("Invalid ciphertext - block padding is corrupted." when
// the ciphertext is not a whole number of blocks).
class TNoNonceDecryptor : public TEncryptorDecryptor, public IStreamDecryptor {
public:
    TNoNonceDecryptor(std::shared_ptr<IBlockCipher> BlockCipher,
                      std::shared_ptr<IBlockChainingModel> Chaining, TSymetricKey& Key,
                      TStream& PlainText);

    void Decrypt(TStream& CipherText) override;
    void End_Decrypt() override;
    void Reset() override;
};

} // namespace zweifisch
