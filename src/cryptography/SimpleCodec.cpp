/*
 * Encrypts and decrypts with a password over a selected stream cipher, which may adapt a block
 * cipher and chaining mode. Init, InitFromKey or InitFromStream turns a password or stored key
 * into FKey and moves the mode from cmUnitialized to cmIdle. Begin_* starts an encryptor or
 * decryptor, EncryptMemory and DecryptMemory feed it in pieces, and End_* finishes it and returns
 * to cmIdle with the key kept. Encryption puts random salt in front for ciphers that want it, and
 * decryption routes output through FDesalination. Stream, file and string calls all run this same
 * Begin, feed and End sequence, and a progress handler may abort it.
 */
#include "cryptography/SimpleCodec.h"

#include "cryptography/Codec.h"
#include "cryptography/CryptographicLibrary.h"
#include "cryptography/PasswordHasher.h"
#include "platform/Bytes.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/ScopeExit.h"
#include "utilities/Base64.h"
#include "utilities/RandomStream.h"
#include "utilities/StreamUtils.h"

#include <algorithm>
#include <span>

namespace zweifisch {

namespace {

// Bytes of salt the engine puts before a message for ciphers that want one.
constexpr int SaltBytes = 8;

// Every refusal message reads "TSimpleCodec.<operation> - <reason>".
[[noreturn]] void Refuse(const char* operation, const char* reason) {
    throw Exception(std::string("TSimpleCodec.") + operation + " - " + reason);
}

// The seed-length rule: the length L wanted for a seed of n bytes, with the
// admissible range. L is -1 when the cipher takes no seed.
struct TSeedSize {
    // L equals n when n is admissible, and Init then seeds with the raw password bytes.
    int L;
    int Min;
    int Max;
};

// For example, with Min 16 and Max 32: 40 gives 32, 8 gives 16 and 20 gives 20.
int ClampTo(int n, int Min, int Max) {
    if (n > Max) {
        return Max;
    }
    if (n < Min) {
        return Min;
    }
    return n;
}

// A declared range clamps n into it; otherwise the fixed size s is both the wanted length and the
// only admissible one. For example, with range 16..32 and n = 20, L is 20 (raw bytes); with a
// fixed s of 16 and n = 20, L is 16 and the hash path is used.
TSeedSize CalculateOutputSeedSize(IStreamCipher& cipher, int n) {
    const int s = cipher.SeedByteSize();
    if (s == -1) {
        return {-1, -1, -1};
    }
    if (const auto range = DeclaredSeedRange(&cipher)) {
        return {ClampTo(n, range->FMin, range->FMax), range->FMin, range->FMax};
    }
    return {s, s, s};
}

} // namespace

TSimpleCodec::TSimpleCodec()
    : FSender(this), FPasswordHasherObject(MakePasswordHasher()),
      FPasswordHasher(FPasswordHasherObject.get()) {}

// Burn runs while the hasher still exists, because Burn calls FPasswordHasher->Burn; the hasher is
// released only afterwards.
TSimpleCodec::~TSimpleCodec() {
    try {
        Burn(true);
    } catch (...) { // NOLINT(bugprone-empty-catch): a destructor must not throw
    }
    FPasswordHasher = nullptr;
    FPasswordHasherObject.reset();
    Wipe(FBuffer);
}

// ---- selection ----------------------------------------------------------

void TSimpleCodec::CheckSelectionChange(bool isSame) {
    // Assigning the object already selected is accepted in any mode.
    if (isSame) {
        return;
    }
    if (FMode == cmEncrypting || FMode == cmDecrypting) {
        Refuse("Init", "Cannot set Cipher whilst enc/decrypting.");
    }
    // Only an idle codec holds a key; an uninitialised one has nothing to burn.
    if (FMode == cmIdle) {
        // The key no longer fits the selection.
        Burn(true);
    }
    // A cipher specialised for the old selection must not serve the new one.
    FParameterizedStreamCipher.reset();
}

void TSimpleCodec::SetStreamCipher(const std::shared_ptr<IStreamCipher>& Value) {
    // The check runs before the assignment, so a refused change leaves the old selection in place.
    CheckSelectionChange(Value == FStreamCipher);
    FStreamCipher = Value;
}

void TSimpleCodec::SetBlockCipher(const std::shared_ptr<IBlockCipher>& Value) {
    CheckSelectionChange(Value == FBlockCipher);
    FBlockCipher = Value;
}

void TSimpleCodec::SetChainMode(const std::shared_ptr<IBlockChainingModel>& Value) {
    CheckSelectionChange(Value == FChainMode);
    FChainMode = Value;
}

void TSimpleCodec::SetAsymetricKeySizeInBits(unsigned Value) {
    if (Value == FAsymetricKeySizeInBits) {
        return;
    }
    if (FMode == cmEncrypting || FMode == cmDecrypting) {
        Refuse("AsymetricKeySizeInBits", "Cannot set parameter whilst enc/decrypting.");
    }
    // Unlike a cipher change, the specialised cipher is dropped here only through Burn, that is
    // only when idle.
    if (FMode == cmIdle) {
        Burn(true);
    }
    FAsymetricKeySizeInBits = Value;
}

void TSimpleCodec::SetAdvancedOptions2(TSymetricEncryptionOptionSet Value) {
    if (Value == FAdvancedOptions2) {
        return;
    }
    if (FMode == cmEncrypting || FMode == cmDecrypting) {
        Refuse("Init", "Cannot set Cipher whilst enc/decrypting.");
    }
    // Any non-empty set is refused, so only an empty set is ever stored; an idle key is kept.
    if (!Value.Empty()) {
        Refuse("SetAdvancedOptions2",
               "Advanced options are still in development and not yet available.");
    }
    FAdvancedOptions2 = Value;
    FParameterizedStreamCipher.reset();
}

void TSimpleCodec::SetEventSender(IInterface* Sender) {
    // A null sender restores the codec itself as the object that progress handlers receive.
    FSender = Sender != nullptr ? Sender : static_cast<ICodec*>(this);
}

bool TSimpleCodec::hasOnSetIVHandler(TSetMemStreamProc& Proc) {
    Proc = FOnSetIV;
    return static_cast<bool>(FOnSetIV);
}

void TSimpleCodec::MakeParameterizedStreamCipher() {
    // The specialised cipher is built at most once and stays until a selection change, Burn or
    // End_EncryptDecrypt resets it.
    if (FParameterizedStreamCipher != nullptr || FStreamCipher == nullptr) {
        return;
    }
    FParameterizedStreamCipher = FStreamCipher->Parameterize(static_cast<ICodec*>(this));
    // A null result means the cipher has no specialisation, so the plain cipher serves.
    if (FParameterizedStreamCipher == nullptr) {
        FParameterizedStreamCipher = FStreamCipher;
    }
}

std::u16string TSimpleCodec::GetCipherDisplayName(TCryptographicLibrary* /*Lib*/) {
    if (FStreamCipher == nullptr) {
        return {};
    }
    // Made for the call only when none exists yet.
    std::shared_ptr<IStreamCipher> specialised = FParameterizedStreamCipher;
    if (specialised == nullptr) {
        specialised = FStreamCipher->Parameterize(static_cast<ICodec*>(this));
        if (specialised == nullptr) {
            specialised = FStreamCipher;
        }
    }
    // The display name combines the specialised stream cipher with the block cipher, which may be
    // unset here.
    return TCryptographicLibrary::ComputeCipherDisplayName(specialised.get(), FBlockCipher.get());
}

bool TSimpleCodec::isAsymetric() {
    // Called for its side effect: the specialised cipher is cached for InitCheck's callers.
    MakeParameterizedStreamCipher();
    // Asymmetric stream ciphers need an engine interface that this program
    // does not have, so no selection can be asymmetric here.
    return false;
}

// ---- keys ---------------------------------------------------------------

void TSimpleCodec::PrepareForNewKey() {
    // An open message is closed first, and then the mode drops to cmUnitialized until a new key is
    // in place.
    if (FMode == cmEncrypting || FMode == cmDecrypting) {
        Reset();
    }
    FMode = cmUnitialized;
    FXtextCount = 0;
    if (FKey != nullptr) {
        FKey->Burn();
        FKey.reset();
    }
    FisUserAborted = false;
}

void TSimpleCodec::InitCheck() {
    PrepareForNewKey();
    if (isAsymetric()) {
        Refuse("Init", "Asymetric codecs are not initialized by string.");
    }
    // The old encryptor and decryptor were started with the previous key.
    FEnc.reset();
    FDec.reset();
}

void TSimpleCodec::SpreadHashIntoBuffer(int Min, int Max) {
    TMemoryStream& digest = FPasswordHasher->GetHashOutput();
    const std::int64_t digestLen = digest.Size();
    TBytes hash(digest.Memory(), digest.Memory() + digestLen);
    // The digest was copied into hash before the hasher is burnt, so the spreading reads the copy,
    // not hasher state.
    FPasswordHasher->Burn();
    if (digestLen == 0) {
        // A zero-length digest is refused, since the modulo below would otherwise divide by zero.
        Refuse("Init", "Hash failed.");
    }
    // The length is the digest length clamped to the range, not L. For example, with range 16..64
    // and n = 80, L is 64, yet a 20-byte SHA-1 digest gives 20 bytes.
    const int count = ClampTo(static_cast<int>(digestLen), Min, Max);
    // Cut a longer digest; repeat a shorter one from its first byte.
    FBuffer.SetSize(count);
    for (int i = 0; i < count; ++i) {
        // For example, a 20-byte digest spread to 32 bytes gives digest bytes 0..19 followed by
        // bytes 0..11.
        FBuffer.Memory()[i] = hash[static_cast<std::size_t>(i) % hash.size()];
    }
}

void TSimpleCodec::Init(const std::u16string& Key, const TEncoding& AEncoding) {
    if (Key.empty()) {
        // The refusal comes before any state changes, so the previous key survives an empty
        // password.
        Refuse("Init", "No password.");
    }
    InitCheck();
    MakeParameterizedStreamCipher();
    if (FParameterizedStreamCipher == nullptr) {
        // Nothing to make a key for; starting a message is refused later.
        FMode = FisUserAborted ? cmUnitialized : cmIdle;
        FisSalting = false;
        return;
    }
    // n is the password's size in UTF-16 bytes; "abc" gives 6.
    const int n = static_cast<int>(2 * Key.size());
    const TSeedSize size = CalculateOutputSeedSize(*FParameterizedStreamCipher, n);
    {
        // The seed and hasher state are wiped on every exit from this block, including when
        // GenerateKey throws.
        const TScopeExit burnSeed([this] {
            Wipe(FBuffer);
            FPasswordHasher->Burn();
        });

        Wipe(FBuffer);
        if (size.L == -1) {
            // The cipher takes no seed.
        } else if (size.L == n) {
            // The password itself: its UTF-16 code units, little-endian.
            FBuffer.SetSize(n);
            for (std::size_t i = 0; i < Key.size(); ++i) {
                // For example, 'A' (0x0041) becomes the bytes 41 00.
                FBuffer.Memory()[2 * i] = static_cast<std::uint8_t>(Key[i] & 0xFF);
                FBuffer.Memory()[2 * i + 1] = static_cast<std::uint8_t>(Key[i] >> 8);
            }
        } else {
            // AEncoding affects only this path; raw seeds are always UTF-16.
            FPasswordHasher->HashString(Key, AEncoding);
            SpreadHashIntoBuffer(size.Min, size.Max);
        }
        // The buffer is rewound so that GenerateKey reads the seed from its first byte.
        FBuffer.SetPosition(0);
        FKey = FParameterizedStreamCipher->GenerateKey(FBuffer);
    }
    FMode = FisUserAborted ? cmUnitialized : cmIdle;
    FisSalting = false;
}

void TSimpleCodec::InitA(const std::u16string& Key) {
    Init(Key, TEncoding::ANSI());
}

void TSimpleCodec::SaveKeyToStream(TStream* Store) {
    if (FKey != nullptr && Store != nullptr) {
        // Nothing is written when there is no key or no store.
        FKey->SaveToStream(*Store);
    }
}

void TSimpleCodec::InitFromKey(std::unique_ptr<TSymetricKey> Key) {
    PrepareForNewKey();
    MakeParameterizedStreamCipher();
    FEnc.reset();
    FDec.reset();
    // Ownership passes to the codec; the mode becomes idle even for a null key, and BeginMessage
    // then refuses.
    FKey = std::move(Key);
    FMode = cmIdle;
    FisSalting = false;
}

void TSimpleCodec::InitFromStream(TStream& Store) {
    PrepareForNewKey();
    MakeParameterizedStreamCipher();
    FEnc.reset();
    FDec.reset();
    if (FParameterizedStreamCipher != nullptr) {
        // A null loaded key, or no cipher at all, leaves FKey null while the mode is still idle.
        FKey = FParameterizedStreamCipher->LoadKeyFromStream(Store);
    }
    FMode = cmIdle;
    FisSalting = false;
}

// ---- state --------------------------------------------------------------

void TSimpleCodec::End_EncryptDecrypt() {
    if (FEnc != nullptr) {
        // The encryptor and decryptor are reset but kept, as is the key.
        FEnc->Reset();
    }
    if (FDec != nullptr) {
        FDec->Reset();
    }
    FMode = cmIdle;
    Wipe(FBuffer);
    FisSalting = false;
    // Dropping the specialised cipher makes the next BeginMessage rebuild it and discard the kept
    // encryptor and decryptor.
    FParameterizedStreamCipher.reset();
}

void TSimpleCodec::Reset() {
    if (FMode == cmUnitialized) {
        // Refused only before a key exists; from cmIdle it only clears the counters.
        Refuse("Init", "Reset when not intialized.");
    }
    End_EncryptDecrypt();
    FXtextCount = 0;
    FisUserAborted = false;
}

void TSimpleCodec::Burn(bool doIncludeBurnKey) {
    // A kept key returns the codec to idle; otherwise, or when uninitialised, the key is wiped and
    // the mode falls to cmUnitialized.
    if (FKey != nullptr && !doIncludeBurnKey && FMode != cmUnitialized) {
        FMode = cmIdle;
    } else {
        FMode = cmUnitialized;
        if (FKey != nullptr) {
            FKey->Burn();
            FKey.reset();
        }
    }
    FParameterizedStreamCipher.reset();
    FEnc.reset();
    FDec.reset();
    if (FPasswordHasher != nullptr) {
        FPasswordHasher->Burn();
    }
    FXtextCount = 0;
    FisUserAborted = false;
    Wipe(FBuffer);
    // The salt wrapper is detached from the caller's stream only if a decryption was routed
    // through it.
    if (FOutput == &FDesalination) {
        FDesalination.SetFreshwaterStream(nullptr);
        FDesalination.SetSaltVolume(SaltBytes);
    }
    FOutput = nullptr;
    FisSalting = false;
}

void TSimpleCodec::DoProgress() {
    // Once aborted, no further progress is reported.
    if (FisUserAborted) {
        return;
    }
    if (FCompOwner != nullptr) {
        FCompOwner->SetCountBytesProcessed(FXtextCount);
    }
    // A handler returning false sets the abort flag, which stops FeedMemory's loop and Pump and
    // makes EndMessage skip the closing part.
    if (FOnProgress && !FOnProgress(FSender, FXtextCount)) {
        FisUserAborted = true;
    }
}

bool TSimpleCodec::SaltingIsOn() const {
    if (FParameterizedStreamCipher == nullptr) {
        return false;
    }
    const TAlgorithmicFeatureSet f = FParameterizedStreamCipher->Features();
    // Salt is used unless the cipher is a compressor or converter or declares it needs none; with
    // no specialised cipher built, salting is off.
    return !f.Contains(afCompressor) && !f.Contains(afConverter) && !f.Contains(afDoesNotNeedSalt);
}

// ---- messages -----------------------------------------------------------

void TSimpleCodec::BeginMessage(TStream& Output, bool Encrypting) {
    const char* operation = Encrypting ? "Begin_EncryptMemory" : "Begin_DecryptMemory";
    // Only an idle codec may start, so an open message must end first.
    if (FMode != cmIdle) {
        Refuse(operation, "Wrong mode.");
    }
    const bool streamOk =
        FStreamCipher != nullptr && !FStreamCipher->Features().Contains(afNotImplementedYet);
    bool selectionOk = streamOk;
    // A block-adapter stream cipher also needs a usable block cipher and chaining mode.
    if (streamOk && FStreamCipher->Features().Contains(afBlockAdapter)) {
        selectionOk = FBlockCipher != nullptr && FChainMode != nullptr &&
                      !FBlockCipher->Features().Contains(afNotImplementedYet) &&
                      !FChainMode->Features().Contains(afNotImplementedYet);
    }
    if (!selectionOk) {
        Refuse(operation, "Algorithms not set.");
    }
    // The specialised cipher may have been dropped by End_EncryptDecrypt; rebuilding it
    // invalidates encryptors made from the old one.
    if (FParameterizedStreamCipher == nullptr) {
        MakeParameterizedStreamCipher();
        FEnc.reset();
        FDec.reset();
    }
    if (FKey == nullptr) {
        // Only a cipher whose key making gave nothing gets here.
        Refuse(operation, "Wrong mode.");
    }
    if (Encrypting) {
        FDec.reset();
        FOutput = &Output;
        // No salt is written here; FeedMemory puts it before the first non-empty data.
        FEnc = FParameterizedStreamCipher->Start_Encrypt(*FKey, Output);
        FMode = cmEncrypting;
    } else {
        FEnc.reset();
        FOutput = &Output;
        // The decryptor writes to FDesalination, which is given the salt size and the caller's
        // stream.
        if (SaltingIsOn()) {
            FDesalination.SetFreshwaterStream(&Output);
            FDesalination.SetSaltVolume(SaltBytes);
            FOutput = &FDesalination;
        }
        FDec = FParameterizedStreamCipher->Start_Decrypt(*FKey, *FOutput);
        FMode = cmDecrypting;
    }
    FXtextCount = 0;
    FisUserAborted = false;
    if (Encrypting) {
        FisSalting = false;
    }
}

void TSimpleCodec::Begin_EncryptMemory(TStream& CipherText) {
    BeginMessage(CipherText, true);
}

void TSimpleCodec::Begin_DecryptMemory(TStream& Plaintext) {
    BeginMessage(Plaintext, false);
}

void TSimpleCodec::FeedMemory(const void* Data, int Len, bool Encrypting) {
    // Data fed after an abort is silently ignored.
    if (FisUserAborted) {
        return;
    }
    if (FMode != (Encrypting ? cmEncrypting : cmDecrypting)) {
        Refuse(Encrypting ? "EncryptMemory" : "DecryptMemory", "Wrong mode.");
    }
    // FBuffer holds plaintext or ciphertext pieces, so it is wiped however this call leaves.
    const TScopeExit burnBuffer([this] { Wipe(FBuffer); });
    // This runs at most once per message: before any byte is counted and only for non-empty data.
    // The recursive call sends the salt through the same loop with FisSalting set, which blocks
    // re-entry and suppresses progress; the salt counts in FXtextCount.
    if (Encrypting && FXtextCount == 0 && Len > 0 && SaltingIsOn() && !FisSalting) {
        std::uint8_t salt[SaltBytes];
        TRandomStream::Instance().ReadBuffer(salt, SaltBytes);
        FisSalting = true;
        FeedMemory(salt, SaltBytes, true);
        FisSalting = false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(Data);
    // A negative length is treated as zero.
    int left = std::max(Len, 0);
    while (left > 0 && !FisUserAborted) {
        const int piece = std::min(left, PieceSize);
        // A longer earlier piece is wiped before the buffer shrinks, so its tail does not linger.
        if (FBuffer.Size() > piece) {
            Wipe(FBuffer);
        }
        FBuffer.SetSize(piece);
        std::copy_n(bytes, piece, FBuffer.Memory());
        FBuffer.SetPosition(0);
        if (Encrypting) {
            FEnc->Encrypt(FBuffer);
        } else {
            FDec->Decrypt(FBuffer);
        }
        bytes += piece;
        left -= piece;
        FXtextCount += piece;
        // Progress is reported between pieces only, never after the last one; Pump and EndMessage
        // report the final count.
        if (left > 0 && !(Encrypting && FisSalting)) {
            DoProgress();
        }
    }
}

void TSimpleCodec::EncryptMemory(const void* Plaintext, int PlaintextLen) {
    FeedMemory(Plaintext, PlaintextLen, true);
}

void TSimpleCodec::DecryptMemory(const void* CipherText, int CiphertextLen) {
    FeedMemory(CipherText, CiphertextLen, false);
}

void TSimpleCodec::EndMessage(bool Encrypting) {
    const TCodecMode own = Encrypting ? cmEncrypting : cmDecrypting;
    // Ending while idle does nothing, so a second End call is accepted.
    if (FMode == cmIdle) {
        return;
    }
    if (FMode != own) {
        Refuse(Encrypting ? "End_EncryptMemory" : "End_DecryptMemory", "Wrong mode.");
    }
    if (FisUserAborted) {
        // Abandoned: the output lacks the closing part.
        End_EncryptDecrypt();
        return;
    }
    if (Encrypting) {
        // The encryptor or decryptor finishes the message's output.
        FEnc->End_Encrypt();
    } else {
        FDec->End_Decrypt();
    }
    DoProgress();
    // Reset returns to cmIdle with the key kept, so another message can follow.
    Reset();
}

void TSimpleCodec::End_EncryptMemory() {
    EndMessage(true);
}

void TSimpleCodec::End_DecryptMemory() {
    EndMessage(false);
}

// ---- streams and files --------------------------------------------------

void TSimpleCodec::TransformStream(TCodecDirection Direction, TStream& Plaintext,
                                   TStream& CipherText) {
    // Pump always reads the plaintext when encrypting and the ciphertext when decrypting.
    if (Direction == TCodecDirection::Encrypt) {
        Pump(true, Plaintext, CipherText);
    } else {
        Pump(false, CipherText, Plaintext);
    }
}

void TSimpleCodec::Pump(bool encrypting, TStream& source, TStream& target) {
    // The whole source is read from position 0, wherever it was positioned.
    source.SetPosition(0);
    const std::int64_t z = source.Size();
    // For example, a 10-byte source is read in one 10-byte piece; an empty source gets a 1-byte
    // buffer whose first read returns 0.
    const int k = z >= PieceSize ? PieceSize : (z <= 1 ? 1 : static_cast<int>(z));
    TBytes work(static_cast<std::size_t>(k));
    BeginMessage(target, encrypting);
    std::int64_t r = 0;
    do {
        r = source.Read(work.data(), k);
        if (r == 0) {
            break;
        }
        FeedMemory(work.data(), static_cast<int>(r), encrypting);
        DoProgress();
    } while (r == k && !FisUserAborted);
    // This also runs after an abort, in which case it closes without the final part.
    EndMessage(encrypting);
}

void TSimpleCodec::EncryptStream(TStream& Plaintext, TStream& CipherText) {
    TransformStream(TCodecDirection::Encrypt, Plaintext, CipherText);
}

void TSimpleCodec::DecryptStream(TStream& Plaintext, TStream& CipherText) {
    TransformStream(TCodecDirection::Decrypt, Plaintext, CipherText);
}

void TSimpleCodec::TransformFile(TCodecDirection Direction,
                                 const std::u16string& Plaintext_FileName,
                                 const std::u16string& CipherText_FileName) {
    const bool encrypting = Direction == TCodecDirection::Encrypt;
    const char* operation = encrypting ? "EncryptFile" : "DecryptFile";
    // Both names are checked before any file is opened.
    if (Plaintext_FileName.empty()) {
        Refuse(operation, "plaintext filename parameter was empty.");
    }
    if (CipherText_FileName.empty()) {
        Refuse(operation, "ciphertext filename parameter was empty.");
    }
    const std::u16string& sourceName = encrypting ? Plaintext_FileName : CipherText_FileName;
    const std::u16string& targetName = encrypting ? CipherText_FileName : Plaintext_FileName;
    // The source is opened first, so that a missing or unreadable one leaves
    // no new empty output file behind.
    TFileStream source(sourceName, TFileMode::fmOpenRead);
    const bool existed = FileExists(targetName);
    // An existing target is opened and truncated in place rather than recreated.
    TFileStream target(targetName, existed ? TFileMode::fmOpenReadWrite : TFileMode::fmCreate);
    if (existed) {
        target.SetSize(0);
    }
    Pump(encrypting, source, target);
    // The stream's destructor cannot report a failed write; this can.
    target.Flush();
}

void TSimpleCodec::EncryptFile(const std::u16string& Plaintext_FileName,
                               const std::u16string& CipherText_FileName) {
    TransformFile(TCodecDirection::Encrypt, Plaintext_FileName, CipherText_FileName);
}

void TSimpleCodec::DecryptFile(const std::u16string& Plaintext_FileName,
                               const std::u16string& CipherText_FileName) {
    TransformFile(TCodecDirection::Decrypt, Plaintext_FileName, CipherText_FileName);
}

// ---- texts --------------------------------------------------------------

void TSimpleCodec::EncryptString(const std::u16string& Plaintext, std::u16string& CipherText_Base64,
                                 const TEncoding& AEncoding) {
    TMemoryStream cipherText;
    Begin_EncryptMemory(cipherText);
    const TBytes plainBytes = AEncoding.GetBytes(Plaintext);
    // Empty text feeds nothing, so it also gets no salt.
    if (!plainBytes.empty()) {
        EncryptMemory(plainBytes.data(), static_cast<int>(plainBytes.size()));
    }
    End_EncryptMemory();
    // An aborted run gives an empty result rather than partial ciphertext.
    if (FisUserAborted) {
        CipherText_Base64.clear();
        return;
    }
    // The check uses the unspecialised FStreamCipher. For a cipher supporting IisBase64Converter
    // the bytes are decoded with AEncoding directly; for any other cipher they are Base64-encoded
    // first.
    if (Supports<IisBase64Converter>(FStreamCipher) != nullptr) {
        CipherText_Base64 = AEncoding.GetString(
            std::span<const std::uint8_t>(cipherText.Memory(), cipherText.Size()));
    } else {
        const TBytes base64 = Stream_to_Base64(cipherText);
        CipherText_Base64 = AEncoding.GetString(base64);
    }
}

void TSimpleCodec::DecryptString(std::u16string& Plaintext, const std::u16string& CipherText_Base64,
                                 const TEncoding& AEncoding) {
    const TBytes text = AEncoding.GetBytes(CipherText_Base64);
    TMemoryStream cipherText;
    // This mirrors EncryptString: the text is either taken as the ciphertext bytes or
    // Base64-decoded into them.
    if (Supports<IisBase64Converter>(FStreamCipher) != nullptr) {
        cipherText.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    } else {
        Base64_to_stream(text, cipherText);
    }
    TMemoryStream plainText;
    Begin_DecryptMemory(plainText);
    if (cipherText.Size() > 0) {
        DecryptMemory(cipherText.Memory(), static_cast<int>(cipherText.Size()));
    }
    End_DecryptMemory();
    // When decryption yields no bytes, Plaintext keeps its previous value rather than being
    // cleared.
    if (FisUserAborted) {
        Plaintext.clear();
    } else if (plainText.Size() > 0) {
        Plaintext = AEncoding.GetString(
            std::span<const std::uint8_t>(plainText.Memory(), plainText.Size()));
    }
}

void TSimpleCodec::EncryptAnsiString(const std::u16string& Plaintext,
                                     std::u16string& CipherText_Base64) {
    // The ANSI encoding converts the plaintext and also turns the Base64 bytes into text.
    EncryptString(Plaintext, CipherText_Base64, TEncoding::ANSI());
}

void TSimpleCodec::DecryptAnsiString(std::u16string& Plaintext,
                                     const std::u16string& CipherText_Base64) {
    DecryptString(Plaintext, CipherText_Base64, TEncoding::ANSI());
}

} // namespace zweifisch
