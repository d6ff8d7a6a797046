#pragma once

#include "algorithms/BlockChaining.h"
#include "algorithms/BlockCipher.h"
#include "algorithms/ControlObject.h"
#include "algorithms/StreamCipher.h"
#include "algorithms/SymetricEncryptionOptions.h"

#include <memory>

namespace zweifisch {

// The stream cipher "native.StreamToBlock": a block cipher and a chaining
// mode made into a stream cipher that takes messages of any length. The
// registry holds one unbound adapter; Parameterize gives a bound one, which
// makes keys and starts one engine per message (see BlockEngines.h for the
// format they write).
class TStreamToBlock_Adapter : public IStreamCipherEx2, public IControlObject {
public:
    // Unbound: no block cipher, no chaining mode.
    TStreamToBlock_Adapter() = default;
    TStreamToBlock_Adapter(std::shared_ptr<IBlockCipher> BlockCipher,
                           std::shared_ptr<IBlockChainingModel> Chaining,
                           TSetMemStreamProc OnSetIV = {});

    std::u16string DisplayName() const override;
    std::u16string ProgId() const override { return u"native.StreamToBlock"; }
    TAlgorithmicFeatureSet Features() const override;
    std::u16string DefinitionURL() const override { return {}; }
    std::u16string WikipediaReference() const override { return {}; }

    // None (nullptr) without a block cipher.
    std::unique_ptr<TSymetricKey> GenerateKey(TStream& Seed) override;
    std::unique_ptr<TSymetricKey> LoadKeyFromStream(TStream& Store) override;
    // The block cipher's, or -1 without one.
    int SeedByteSize() const override;
    // A new adapter bound to the block cipher and chaining mode that Params
    // selects, or none when this one is bound already or Params selects nothing.
    std::shared_ptr<IStreamCipher> Parameterize(IInterface* Params) override;
    std::shared_ptr<IStreamEncryptor> Start_Encrypt(TSymetricKey& Key,
                                                    TStream& CipherText) override;
    std::shared_ptr<IStreamDecryptor> Start_Decrypt(TSymetricKey& Key, TStream& PlainText) override;
    // Explicit-IV starts exist only for an OpenSSL compatibility mode, which
    // is not supported: they always fail.
    std::shared_ptr<IStreamEncryptor> Start_Encrypt(TSymetricKey& Key, TStream& CipherText,
                                                    TMemoryStream& IV) override;
    std::shared_ptr<IStreamDecryptor> Start_Decrypt(TSymetricKey& Key, TStream& PlainText,
                                                    TMemoryStream& IV) override;

    // The block cipher's control object (carrying its seed range) when it
    // has one, else the adapter itself.
    IInterface* ControlObject() override;

    const std::shared_ptr<IBlockCipher>& BlockCipher() const { return FBlockCipher; }
    const std::shared_ptr<IBlockChainingModel>& Chaining() const { return FChaining; }
    TSymetricEncryptionOptionSet AdvancedOptions() const { return FAdvancedOptions; }
    bool HasOnSetIV() const { return static_cast<bool>(FOnSetIV); }

private:
    void CheckBound(const char* operation) const;

    std::shared_ptr<IBlockCipher> FBlockCipher;
    std::shared_ptr<IBlockChainingModel> FChaining;
    TSymetricEncryptionOptionSet FAdvancedOptions;
    TSetMemStreamProc FOnSetIV;
};

} // namespace zweifisch
