/*
 * A component wrapped around a TSimpleCodec engine. Setting the library, an identifier or the
 * advanced options only marks the cached algorithms invalid. The next call that needs the engine
 * goes through Engine, which looks the three algorithms up in the library and derives the key from
 * the stored password. Work calls are timed with BeginTiming and EndTiming, and Speed turns the
 * work load and elapsed time into KiB per second.
 */
#include "cryptography/Codec.h"

#include "platform/Clock.h"
#include "platform/Wipe.h"
#include "utilities/StreamUtils.h"

#include <cmath>

namespace zweifisch {

// FCodec is a non-owning alias of FCodecObj. The rest of the file calls the engine through it, and
// the destructor clears it before freeing the object.
TCodec::TCodec(TQuon_BaseNonVisualComponent* AOwner)
    : TQuon_BaseNonVisualComponent(AOwner), FCodecObj(std::make_unique<TSimpleCodec>()),
      FCodec(FCodecObj.get()), FEncoding(&TEncoding::ANSI()), FStartTime(Now()) {
    FCodecObj->SetEventSender(static_cast<ICodec_TestAccess*>(this));
    FCodecObj->SetCompOwner(this);
}

TCodec::~TCodec() {
    // The engine is burned and the codec unbound before the password is wiped. Any exception is
    // swallowed, so the wipe still runs.
    try {
        FCodec->Burn(true);
        SetCryptoLibrary(nullptr);
    } catch (...) { // NOLINT(bugprone-empty-catch): a destructor must not throw
    }
    FCodec = nullptr;
    FCodecObj.reset();
    ClearPassword();
}

// ---- binding and identifiers -------------------------------------------

void TCodec::SetCryptoLibrary(TCryptographicLibrary* Value) {
    if (Value == FLib) {
        return;
    }
    if (FLib != nullptr) {
        // FLib is cleared before the old library is told, so during those calls the codec already
        // reads as unbound.
        TCryptographicLibrary* old = FLib;
        FLib = nullptr;
        old->DegisterWatcher(this);
        old->RemoveFreeNotification(this);
    }
    // The cache is invalidated before FLib changes, so the old library's algorithms are dropped
    // and the new ones are looked up lazily.
    SetIntfCached(false);
    FLib = Value;
    if (FLib != nullptr) {
        FLib->FreeNotification(this);
        FLib->RegisterWatcher(this);
    }
}

void TCodec::SetStreamCipherId(const std::u16string& Value) {
    if (Value != FStreamCipherId) {
        SetIntfCached(false);
        FStreamCipherId = Value;
    }
}

void TCodec::SetBlockCipherId(const std::u16string& Value) {
    if (Value != FBlockCipherId) {
        SetIntfCached(false);
        FBlockCipherId = Value;
    }
}

void TCodec::SetChainModeId(const std::u16string& Value) {
    if (Value != FChainId) {
        SetIntfCached(false);
        FChainId = Value;
    }
}

void TCodec::SetAdvancedOptions2(TSymetricEncryptionOptionSet Value) {
    // The cache is dropped only on a real change, but the options are always written through to
    // the engine.
    if (!(Value == FCodecObj->GetAdvancedOptions2())) {
        SetIntfCached(false);
    }
    FCodecObj->SetAdvancedOptions2(Value);
}

void TCodec::ProgIdsChanged() {
    SetIntfCached(false);
}

void TCodec::Notification(TQuon_BaseNonVisualComponent* AComponent, TOperation Operation) {
    TQuon_BaseNonVisualComponent::Notification(AComponent, Operation);
    // Only the removal of the bound library matters here; the codec then drops its algorithms and
    // unbinds.
    if (Operation == TOperation::opRemove && AComponent != nullptr && AComponent == FLib) {
        SetIntfCached(false);
        SetCryptoLibrary(nullptr);
    }
}

void TCodec::SetIntfCached(bool Value) {
    // Passing the same value returns at once, so Engine's repeated SetIntfCached(true) costs
    // nothing once the cache is valid.
    if (Value == FIntfCached) {
        return;
    }
    FIntfCached = Value;
    // All three algorithms are cleared first. They are refilled only when validating with a bound
    // library.
    FCodec->SetStreamCipher(nullptr);
    FCodec->SetBlockCipher(nullptr);
    FCodec->SetChainMode(nullptr);
    if (FIntfCached && FLib != nullptr) {
        FCodec->SetStreamCipher(FLib->StreamCipherIntfc(FStreamCipherId));
        FCodec->SetBlockCipher(FLib->BlockCipherIntfc(FBlockCipherId));
        FCodec->SetChainMode(FLib->BlockChainingModelIntfc(FChainId));
        // A key is derived only for a symmetric setup with a stream cipher and a non-empty
        // password.
        if (FCodec->GetStreamCipher() != nullptr && !FPassword.empty() && !FCodec->isAsymetric()) {
            FCodec->Init(FPassword, *FEncoding);
        }
    }
}

// ---- password -------------------------------------------------------------

void TCodec::ClearPassword() {
    Wipe(FPassword);
    FPassword.clear();
}

void TCodec::SetPassword(const std::u16string& Value) {
    // Self-assignment is skipped so that ClearPassword does not wipe the very value being set.
    if (&Value != &FPassword) {
        ClearPassword();
        FPassword = Value;
    }
    // Validating the cache derives the key itself; if the cache is already valid, the key is
    // derived here instead.
    if (!FIntfCached) {
        SetIntfCached(true);
    } else if (!FPassword.empty() && FCodec->GetStreamCipher() != nullptr &&
               !FCodec->isAsymetric()) {
        FCodec->Init(FPassword, *FEncoding);
    }
}

// ---- timing -----------------------------------------------------------------

void TCodec::BeginTiming() {
    FCountBytes = 0;
    FStartTime = Now();
}

void TCodec::EndTiming() {
    FDuration = Now() - FStartTime;
}

int TCodec::Speed() const {
    const TCodecMode mode = FCodecObj->GetMode();
    // While a message is under way the time so far is used; otherwise the last completed duration
    // is used.
    const double duration =
        (mode == cmEncrypting || mode == cmDecrypting) ? Now() - FStartTime : FDuration;
    if (!(duration > 0)) {
        return -1;
    }
    // Durations are in days. For example, 1,048,576 bytes in one second (1/86400 day) give 1048576
    // / (1/86400 × 86400 × 1024) = 1024 KiB/s.
    const double kibPerSecond = static_cast<double>(FWorkLoad) / (duration * 86400.0 * 1024.0);
    if (!std::isfinite(kibPerSecond) || kibPerSecond > 2147483647.0) {
        return -1;
    }
    return static_cast<int>(std::lround(kibPerSecond));
}

// ---- work -------------------------------------------------------------------

ICodec& TCodec::Engine() {
    SetIntfCached(true);
    return *FCodec;
}

template <typename Work> void TCodec::Timed(std::int64_t WorkLoad, Work work) {
    // The engine is prepared before timing starts, so algorithm lookup and key derivation are not
    // counted. BeginTiming zeroes the byte count before the work load is set.
    ICodec& engine = Engine();
    BeginTiming();
    FWorkLoad = WorkLoad;
    work(engine);
    EndTiming();
}

// Both directions count the bytes they read: the plaintext when encrypting,
// the ciphertext when decrypting.
void TCodec::EncryptFile(const std::u16string& Plaintext_FileName,
                         const std::u16string& CipherText_FileName) {
    Timed(FileSize(Plaintext_FileName),
          [&](ICodec& engine) { engine.EncryptFile(Plaintext_FileName, CipherText_FileName); });
}

void TCodec::DecryptFile(const std::u16string& Plaintext_FileName,
                         const std::u16string& CipherText_FileName) {
    Timed(FileSize(CipherText_FileName),
          [&](ICodec& engine) { engine.DecryptFile(Plaintext_FileName, CipherText_FileName); });
}

void TCodec::EncryptStream(TStream& Plaintext, TStream& CipherText) {
    Timed(Plaintext.Size(), [&](ICodec& engine) { engine.EncryptStream(Plaintext, CipherText); });
}

void TCodec::DecryptStream(TStream& Plaintext, TStream& CipherText) {
    Timed(CipherText.Size(), [&](ICodec& engine) { engine.DecryptStream(Plaintext, CipherText); });
}

void TCodec::EncryptString(const std::u16string& Plaintext, std::u16string& CipherText_Base64,
                           const TEncoding& AEncoding) {
    Timed(static_cast<std::int64_t>(Plaintext.size()),
          [&](ICodec& engine) { engine.EncryptString(Plaintext, CipherText_Base64, AEncoding); });
}

void TCodec::DecryptString(std::u16string& Plaintext, const std::u16string& CipherText_Base64,
                           const TEncoding& AEncoding) {
    Timed(static_cast<std::int64_t>(CipherText_Base64.size()),
          [&](ICodec& engine) { engine.DecryptString(Plaintext, CipherText_Base64, AEncoding); });
}

void TCodec::EncryptAnsiString(const std::u16string& Plaintext, std::u16string& CipherText_Base64) {
    EncryptString(Plaintext, CipherText_Base64, TEncoding::ANSI());
}

void TCodec::DecryptAnsiString(std::u16string& Plaintext, const std::u16string& CipherText_Base64) {
    DecryptString(Plaintext, CipherText_Base64, TEncoding::ANSI());
}

// A message fed in pieces is timed from its beginning to its end; its length
// is not known in advance, so it sets no work load.
void TCodec::Begin_EncryptMemory(TStream& CipherText) {
    ICodec& engine = Engine();
    BeginTiming();
    engine.Begin_EncryptMemory(CipherText);
}

void TCodec::EncryptMemory(const void* Plaintext, int PlaintextLen) {
    Engine().EncryptMemory(Plaintext, PlaintextLen);
}

void TCodec::End_EncryptMemory() {
    Engine().End_EncryptMemory();
    EndTiming();
}

void TCodec::Begin_DecryptMemory(TStream& Plaintext) {
    ICodec& engine = Engine();
    BeginTiming();
    engine.Begin_DecryptMemory(Plaintext);
}

void TCodec::DecryptMemory(const void* CipherText, int CiphertextLen) {
    Engine().DecryptMemory(CipherText, CiphertextLen);
}

void TCodec::End_DecryptMemory() {
    Engine().End_DecryptMemory();
    EndTiming();
}

void TCodec::InitFromKey(std::unique_ptr<TSymetricKey> Key) {
    Engine().InitFromKey(std::move(Key));
}

void TCodec::InitFromStream(TStream& Store) {
    Engine().InitFromStream(Store);
    // The key now comes from the stream, so the password is wiped; otherwise a later cache rebuild
    // would derive a different key from it.
    ClearPassword();
}

void TCodec::SaveKeyToStream(TStream* Store) {
    Engine().SaveKeyToStream(Store);
}

bool TCodec::isAsymetric() {
    return Engine().isAsymetric();
}

TSymetricKey* TCodec::Key() {
    return Engine().GetKey();
}

std::u16string TCodec::Cipher() {
    return Engine().GetCipherDisplayName(FLib);
}

std::u16string TCodec::ChainMode() {
    return TCryptographicLibrary::ComputeChainDisplayName(Engine().GetChainMode().get());
}

ICodec* TCodec::GetCodecIntf() {
    return &Engine();
}

// ---- other --------------------------------------------------------------

void TCodec::Reset() {
    FGenerateAsymetricKeyPairProgress_CountPrimalityTests = 0;
    // An engine that was never initialised is left alone.
    if (FCodec->GetMode() != cmUnitialized) {
        FCodec->Reset();
    }
    FCountBytes = 0;
    FWorkLoad = 0;
}

void TCodec::Burn() {
    // The engine's message state is burned before the cached algorithms are dropped, and every
    // counter and timing value returns to zero.
    FCodec->Burn(false);
    SetIntfCached(false);
    FCountBytes = 0;
    FWorkLoad = 0;
    FDuration = 0;
    FStartTime = 0;
}

} // namespace zweifisch
