#pragma once

#include "algorithms/Component.h"
#include "cryptography/CryptographicLibrary.h"
#include "cryptography/SimpleCodec.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zweifisch {

// For tests: the engine behind a codec component.
class ICodec_TestAccess : public virtual IInterface {
public:
    virtual ICodec* GetCodecIntf() = 0;
};

// The component through which the program encrypts and decrypts. It names its
// algorithms by registry identifiers, holds the password, and hands every
// operation to its engine after making sure the engine has the algorithms and
// the key that the identifiers and the password call for. It also measures
// the work: bytes processed, expected total, duration and speed.
//
// The program's sequence for one file: make a registry and a codec, bind
// them (SetCryptoLibrary), set the three identifiers, Reset, SetPassword,
// then EncryptFile or DecryptFile (plaintext name first in both).
class TCodec final : public TQuon_BaseNonVisualComponent,
                     public ICodec_TestAccess,
                     public ICryptographicLibraryWatcher {
public:
    explicit TCodec(TQuon_BaseNonVisualComponent* AOwner = nullptr);
    ~TCodec() override;

    // Binding to a registry; the registry is not owned, and a codec hears
    // when it goes away.
    [[nodiscard]] TCryptographicLibrary* CryptoLibrary() const { return FLib; }
    void SetCryptoLibrary(TCryptographicLibrary* Value);

    [[nodiscard]] const std::u16string& StreamCipherId() const { return FStreamCipherId; }
    void SetStreamCipherId(const std::u16string& Value);
    [[nodiscard]] const std::u16string& BlockCipherId() const { return FBlockCipherId; }
    void SetBlockCipherId(const std::u16string& Value);
    [[nodiscard]] const std::u16string& ChainModeId() const { return FChainId; }
    void SetChainModeId(const std::u16string& Value);

    [[nodiscard]] const std::u16string& Password() const { return FPassword; }
    // Stores the password and derives the key at once when it can.
    void SetPassword(const std::u16string& Value);

    // The encoding long passwords are hashed in; the user's ANSI code page by default.
    [[nodiscard]] const TEncoding& Encoding() const { return *FEncoding; }
    void SetEncoding(const TEncoding& Value) { FEncoding = &Value; }

    TSymetricKey* Key();
    std::u16string Cipher();
    std::u16string ChainMode();
    [[nodiscard]] TCodecMode Mode() const { return FCodecObj->GetMode(); }
    [[nodiscard]] bool isUserAborted() const { return FCodecObj->GetAborted(); }
    void SetUserAborted(bool Value) { FCodecObj->SetAborted(Value); }
    [[nodiscard]] std::int64_t CountBytesProcessed() const { return FCountBytes; }
    [[nodiscard]] std::int64_t EstimatedWorkLoad() const { return FWorkLoad; }
    // Duration of the last completed operation, in days.
    [[nodiscard]] double Duration() const { return FDuration; }
    [[nodiscard]] unsigned AsymetricKeySizeInBits() const {
        return FCodecObj->GetAsymetricKeySizeInBits();
    }
    void SetAsymetricKeySizeInBits(unsigned Value) { FCodecObj->SetAsymetricKeySizeInBits(Value); }
    [[nodiscard]] TSymetricEncryptionOptionSet AdvancedOptions2() const {
        return FCodecObj->GetAdvancedOptions2();
    }
    void SetAdvancedOptions2(TSymetricEncryptionOptionSet Value);
    [[nodiscard]] TOnEncDecProgress OnProgress() const { return FCodecObj->GetOnProgress(); }
    void SetOnProgress(TOnEncDecProgress Value) { FCodecObj->SetOnProgress(std::move(Value)); }
    [[nodiscard]] TSetMemStreamProc OnSetIV() const { return FCodecObj->GetOnSetIV(); }
    void SetOnSetIV(TSetMemStreamProc Value) { FCodecObj->SetOnSetIV(std::move(Value)); }

    void EncryptFile(const std::u16string& Plaintext_FileName,
                     const std::u16string& CipherText_FileName);
    void DecryptFile(const std::u16string& Plaintext_FileName,
                     const std::u16string& CipherText_FileName);
    void EncryptStream(TStream& Plaintext, TStream& CipherText);
    void DecryptStream(TStream& Plaintext, TStream& CipherText);
    void EncryptString(const std::u16string& Plaintext, std::u16string& CipherText_Base64,
                       const TEncoding& AEncoding);
    void DecryptString(std::u16string& Plaintext, const std::u16string& CipherText_Base64,
                       const TEncoding& AEncoding);
    void EncryptAnsiString(const std::u16string& Plaintext, std::u16string& CipherText_Base64);
    void DecryptAnsiString(std::u16string& Plaintext, const std::u16string& CipherText_Base64);
    void Begin_EncryptMemory(TStream& CipherText);
    void EncryptMemory(const void* Plaintext, int PlaintextLen);
    void End_EncryptMemory();
    void Begin_DecryptMemory(TStream& Plaintext);
    void DecryptMemory(const void* CipherText, int CiphertextLen);
    void End_DecryptMemory();
    void InitFromKey(std::unique_ptr<TSymetricKey> Key);
    void InitFromStream(TStream& Store);
    void SaveKeyToStream(TStream* Store);
    bool isAsymetric();

    // Ends any message under way and clears the counters; the key stays.
    void Reset();
    // Forgets the message state and the cached algorithms; the key stays in
    // the engine only until the cache is made valid again.
    void Burn();
    // Throughput in KiB per second, -1 when it cannot be told.
    [[nodiscard]] int Speed() const;

    ICodec* GetCodecIntf() override;
    void ProgIdsChanged() override;

    // Written by the engine on every progress step.
    void SetCountBytesProcessed(std::int64_t Value) { FCountBytes = Value; }

protected:
    void Notification(TQuon_BaseNonVisualComponent* AComponent, TOperation Operation) override;

private:
    void SetIntfCached(bool Value);
    // The engine, with the algorithms and the key the identifiers and the
    // password call for.
    ICodec& Engine();
    // Runs work on the engine, timed, with WorkLoad as the expected total.
    template <typename Work> void Timed(std::int64_t WorkLoad, Work work);
    void ClearPassword();
    void BeginTiming();
    void EndTiming();

    std::u16string FPassword;
    std::unique_ptr<TSimpleCodec> FCodecObj;
    ICodec* FCodec;
    TCryptographicLibrary* FLib = nullptr;
    std::u16string FStreamCipherId;
    std::u16string FBlockCipherId;
    std::u16string FChainId;
    bool FIntfCached = false;
    std::int64_t FCountBytes = 0;
    std::int64_t FWorkLoad = 0;
    double FDuration = 0;
    const TEncoding* FEncoding;
    double FStartTime = 0;
    int FGenerateAsymetricKeyPairProgress_CountPrimalityTests = 0;
};

} // namespace zweifisch
