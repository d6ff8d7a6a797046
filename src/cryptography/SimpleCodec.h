#pragma once

#include "algorithms/HashInterfaces.h"
#include "algorithms/Interfaces.h"
#include "platform/MemoryStream.h"
#include "platform/TextEncoding.h"
#include "utilities/DesalinationWriteStream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zweifisch {

class TCodec;
class TCryptographicLibrary;

// The engine's state.
enum TCodecMode { cmUnitialized, cmIdle, cmEncrypting, cmDecrypting };

// Which way a stream or file goes through the codec.
enum class TCodecDirection { Encrypt, Decrypt };

// Progress of an operation: true to go on, false to abort after the current piece.
using TOnEncDecProgress = std::function<bool(IInterface* Sender, std::int64_t CountBytesProcessed)>;
// Progress of asymmetric key generation; only asymmetric ciphers use it.
using TGenerateAsymetricKeyPairProgress =
    std::function<void(IInterface* Sender, int CountPrimalityTests, bool& doAbort)>;

// The engine's interface: selection, password to key, and running memory,
// streams, files and texts through the selected stream cipher.
class ICodec : public virtual IInterface {
public:
    virtual void SetStreamCipher(const std::shared_ptr<IStreamCipher>& Value) = 0;
    virtual void SetBlockCipher(const std::shared_ptr<IBlockCipher>& Value) = 0;
    virtual void SetChainMode(const std::shared_ptr<IBlockChainingModel>& Value) = 0;
    virtual TCodecMode GetMode() const = 0;
    virtual std::shared_ptr<IStreamCipher> GetStreamCipher() = 0;
    virtual std::shared_ptr<IBlockCipher> GetBlockCipher() = 0;
    virtual std::shared_ptr<IBlockChainingModel> GetChainMode() = 0;
    virtual TOnEncDecProgress GetOnProgress() const = 0;
    virtual void SetOnProgress(TOnEncDecProgress Value) = 0;
    virtual unsigned GetAsymetricKeySizeInBits() const = 0;
    virtual void SetAsymetricKeySizeInBits(unsigned Value) = 0;
    virtual TGenerateAsymetricKeyPairProgress GetAsymGenProgressEvent() const = 0;
    virtual void SetAsymGenProgressEvent(TGenerateAsymetricKeyPairProgress Value) = 0;
    // The current key, still owned by the engine; none without one.
    virtual TSymetricKey* GetKey() = 0;
    virtual std::u16string GetCipherDisplayName(TCryptographicLibrary* Lib) = 0;
    // Password to key; long passwords are hashed over their bytes in AEncoding.
    virtual void Init(const std::u16string& Key, const TEncoding& AEncoding) = 0;
    virtual void SaveKeyToStream(TStream* Store) = 0;
    virtual void InitFromStream(TStream& Store) = 0;
    // Adopts Key; the engine owns it from now on.
    virtual void InitFromKey(std::unique_ptr<TSymetricKey> Key) = 0;
    virtual void Reset() = 0;
    virtual void Burn(bool doIncludeBurnKey) = 0;
    virtual bool isAsymetric() = 0;
    virtual void Begin_EncryptMemory(TStream& CipherText) = 0;
    virtual void EncryptMemory(const void* Plaintext, int PlaintextLen) = 0;
    virtual void End_EncryptMemory() = 0;
    virtual void Begin_DecryptMemory(TStream& Plaintext) = 0;
    virtual void DecryptMemory(const void* CipherText, int CiphertextLen) = 0;
    virtual void End_DecryptMemory() = 0;
    virtual void EncryptStream(TStream& Plaintext, TStream& CipherText) = 0;
    // Output first, input second.
    virtual void DecryptStream(TStream& Plaintext, TStream& CipherText) = 0;
    virtual void EncryptFile(const std::u16string& Plaintext_FileName,
                             const std::u16string& CipherText_FileName) = 0;
    // Output first, input second.
    virtual void DecryptFile(const std::u16string& Plaintext_FileName,
                             const std::u16string& CipherText_FileName) = 0;
    virtual void EncryptString(const std::u16string& Plaintext, std::u16string& CipherText_Base64,
                               const TEncoding& AEncoding) = 0;
    virtual void DecryptString(std::u16string& Plaintext, const std::u16string& CipherText_Base64,
                               const TEncoding& AEncoding) = 0;
    virtual void EncryptAnsiString(const std::u16string& Plaintext,
                                   std::u16string& CipherText_Base64) = 0;
    virtual void DecryptAnsiString(std::u16string& Plaintext,
                                   const std::u16string& CipherText_Base64) = 0;
    virtual bool GetAborted() const = 0;
    virtual void SetAborted(bool Value) = 0;
    virtual TSymetricEncryptionOptionSet GetAdvancedOptions2() = 0;
    virtual void SetAdvancedOptions2(TSymetricEncryptionOptionSet Value) = 0;
    virtual TSetMemStreamProc GetOnSetIV() const = 0;
    virtual void SetOnSetIV(TSetMemStreamProc Value) = 0;
};

// The codec engine. It holds the selected algorithms, derives the key from a
// password, and drives the stream cipher's encryptor or decryptor in pieces
// of at most 1024 bytes, with progress, abort, and zeroing of every buffer
// that held secret material. Its creator owns it (interface references do not
// govern its life).
class TSimpleCodec final : public ICodec, public IEventOrigin, public IBlockCipherSelectorEx2 {
public:
    static constexpr int PieceSize = 1024;

    TSimpleCodec();
    ~TSimpleCodec() override;
    TSimpleCodec(const TSimpleCodec&) = delete;
    TSimpleCodec& operator=(const TSimpleCodec&) = delete;

    void SetStreamCipher(const std::shared_ptr<IStreamCipher>& Value) override;
    void SetBlockCipher(const std::shared_ptr<IBlockCipher>& Value) override;
    void SetChainMode(const std::shared_ptr<IBlockChainingModel>& Value) override;
    TCodecMode GetMode() const override { return FMode; }
    std::shared_ptr<IStreamCipher> GetStreamCipher() override { return FStreamCipher; }
    std::shared_ptr<IBlockCipher> GetBlockCipher() override { return FBlockCipher; }
    std::shared_ptr<IBlockChainingModel> GetChainMode() override { return FChainMode; }
    TOnEncDecProgress GetOnProgress() const override { return FOnProgress; }
    void SetOnProgress(TOnEncDecProgress Value) override { FOnProgress = std::move(Value); }
    unsigned GetAsymetricKeySizeInBits() const override { return FAsymetricKeySizeInBits; }
    void SetAsymetricKeySizeInBits(unsigned Value) override;
    TGenerateAsymetricKeyPairProgress GetAsymGenProgressEvent() const override {
        return FAsymGenProgressEvent;
    }
    void SetAsymGenProgressEvent(TGenerateAsymetricKeyPairProgress Value) override {
        FAsymGenProgressEvent = std::move(Value);
    }
    TSymetricKey* GetKey() override { return FKey.get(); }
    std::u16string GetCipherDisplayName(TCryptographicLibrary* Lib) override;
    void Init(const std::u16string& Key, const TEncoding& AEncoding) override;
    // Init with the platform's ANSI encoding.
    void InitA(const std::u16string& Key);
    void SaveKeyToStream(TStream* Store) override;
    void InitFromStream(TStream& Store) override;
    void InitFromKey(std::unique_ptr<TSymetricKey> Key) override;
    void Reset() override;
    void Burn(bool doIncludeBurnKey) override;
    bool isAsymetric() override;
    void Begin_EncryptMemory(TStream& CipherText) override;
    void EncryptMemory(const void* Plaintext, int PlaintextLen) override;
    void End_EncryptMemory() override;
    void Begin_DecryptMemory(TStream& Plaintext) override;
    void DecryptMemory(const void* CipherText, int CiphertextLen) override;
    void End_DecryptMemory() override;
    void EncryptStream(TStream& Plaintext, TStream& CipherText) override;
    void DecryptStream(TStream& Plaintext, TStream& CipherText) override;
    void EncryptFile(const std::u16string& Plaintext_FileName,
                     const std::u16string& CipherText_FileName) override;
    void DecryptFile(const std::u16string& Plaintext_FileName,
                     const std::u16string& CipherText_FileName) override;
    void EncryptString(const std::u16string& Plaintext, std::u16string& CipherText_Base64,
                       const TEncoding& AEncoding) override;
    void DecryptString(std::u16string& Plaintext, const std::u16string& CipherText_Base64,
                       const TEncoding& AEncoding) override;
    void EncryptAnsiString(const std::u16string& Plaintext,
                           std::u16string& CipherText_Base64) override;
    void DecryptAnsiString(std::u16string& Plaintext,
                           const std::u16string& CipherText_Base64) override;
    bool GetAborted() const override { return FisUserAborted; }
    void SetAborted(bool Value) override { FisUserAborted = Value; }
    TSymetricEncryptionOptionSet GetAdvancedOptions2() override { return FAdvancedOptions2; }
    void SetAdvancedOptions2(TSymetricEncryptionOptionSet Value) override;
    TSetMemStreamProc GetOnSetIV() const override { return FOnSetIV; }
    void SetOnSetIV(TSetMemStreamProc Value) override { FOnSetIV = std::move(Value); }

    // The stream and file operations of both directions: the plaintext comes
    // first as in the twins above, and the side read from is the ciphertext
    // when decrypting.
    void TransformStream(TCodecDirection Direction, TStream& Plaintext, TStream& CipherText);
    void TransformFile(TCodecDirection Direction, const std::u16string& Plaintext_FileName,
                       const std::u16string& CipherText_FileName);

    // IEventOrigin: the sender named in progress callbacks (none: the engine).
    void SetEventSender(IInterface* Sender) override;
    // IBlockCipherSelectorEx2: hands out the IV hook; true when one is set.
    bool hasOnSetIVHandler(TSetMemStreamProc& Proc) override;

    // The component that owns this engine and hears the byte count of every
    // progress step.
    void SetCompOwner(TCodec* Owner) { FCompOwner = Owner; }

private:
    void CheckSelectionChange(bool isSame);
    void MakeParameterizedStreamCipher();
    void InitCheck();
    void PrepareForNewKey();
    void SpreadHashIntoBuffer(int Min, int Max);
    void BeginMessage(TStream& Output, bool Encrypting);
    void FeedMemory(const void* Data, int Len, bool Encrypting);
    // Runs the whole of source through the codec into target.
    void Pump(bool Encrypting, TStream& Source, TStream& Target);
    void EndMessage(bool Encrypting);
    void End_EncryptDecrypt();
    void DoProgress();
    bool SaltingIsOn() const;

    TCodecMode FMode = cmUnitialized;
    std::shared_ptr<IStreamCipher> FStreamCipher;
    std::shared_ptr<IStreamCipher> FParameterizedStreamCipher;
    std::shared_ptr<IBlockCipher> FBlockCipher;
    std::shared_ptr<IBlockChainingModel> FChainMode;
    TOnEncDecProgress FOnProgress;
    IInterface* FSender;
    std::unique_ptr<TSymetricKey> FKey;
    std::shared_ptr<IStreamEncryptor> FEnc;
    std::shared_ptr<IStreamDecryptor> FDec;
    std::unique_ptr<IHash> FPasswordHasherObject; // a hash engine set to SHA-1, owned
    IHash* FPasswordHasher;
    std::int64_t FXtextCount = 0;
    bool FisUserAborted = false;
    TStream* FOutput = nullptr;
    TMemoryStream FBuffer;
    TDesalinationWriteStream FDesalination;
    bool FisSalting = false;
    unsigned FAsymetricKeySizeInBits = 1024;
    TGenerateAsymetricKeyPairProgress FAsymGenProgressEvent;
    TCodec* FCompOwner = nullptr;
    TSymetricEncryptionOptionSet FAdvancedOptions2;
    TSetMemStreamProc FOnSetIV;
};

} // namespace zweifisch
