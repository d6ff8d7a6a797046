#pragma once

#include "algorithms/Interfaces.h"

#include <functional>
#include <memory>
#include <string>

namespace zweifisch {

class TCryptographicLibrary;

// Callbacks through which a program supplies the one user-defined stream
// cipher of a registry.
using TOnGenerateKeyFunc =
    std::function<std::unique_ptr<TSymetricKey>(TCryptographicLibrary& Lib, TStream& Seed)>;
using TOnStart_EncryptFunc = std::function<std::shared_ptr<IStreamEncryptor>(
    TCryptographicLibrary& Lib, TSymetricKey& Key, TStream& CipherText)>;
using TOnStart_DecryptFunc = std::function<std::shared_ptr<IStreamDecryptor>(
    TCryptographicLibrary& Lib, TSymetricKey& Key, TStream& PlainText)>;

// Settings of a registry's user-defined stream cipher. A change tells the
// registry's watchers.
class TCustomStreamCipher {
public:
    explicit TCustomStreamCipher(TCryptographicLibrary& Lib) : FLib(&Lib) {}

    [[nodiscard]] const std::u16string& DisplayName() const { return FDisplayName; }
    void SetDisplayName(const std::u16string& Value);
    [[nodiscard]] const std::u16string& ProgId() const { return FProgId; }
    void SetProgId(const std::u16string& Value);
    [[nodiscard]] TAlgorithmicFeatureSet Features() const { return FFeatures; }
    void SetFeatures(TAlgorithmicFeatureSet Value);
    [[nodiscard]] int SeedByteSize() const { return FSeedByteSize; }
    void SetSeedByteSize(int Value);

    [[nodiscard]] TCryptographicLibrary* Lib() const { return FLib; }

private:
    void Changed();

    TCryptographicLibrary* FLib;
    std::u16string FDisplayName;
    std::u16string FProgId;
    TAlgorithmicFeatureSet FFeatures;
    int FSeedByteSize = 0;
};

// The user-defined stream cipher itself: reports the settings and forwards
// key making and starting to the registry's callbacks. It may outlive its
// registry (someone may still hold it); it then answers as a cipher without
// callbacks.
class TCustomStreamCipherObj final : public IStreamCipher {
public:
    explicit TCustomStreamCipherObj(TCustomStreamCipher& Prstnt) : FPrstnt(&Prstnt) {}

    // Cuts the tie to the settings when the registry goes.
    void Detach() { FPrstnt = nullptr; }

    std::u16string DisplayName() const override;
    std::u16string ProgId() const override;
    TAlgorithmicFeatureSet Features() const override;
    std::u16string DefinitionURL() const override { return {}; }
    std::u16string WikipediaReference() const override { return {}; }

    std::unique_ptr<TSymetricKey> GenerateKey(TStream& Seed) override;
    std::unique_ptr<TSymetricKey> LoadKeyFromStream(TStream& /*Store*/) override { return nullptr; }
    int SeedByteSize() const override;
    std::shared_ptr<IStreamCipher> Parameterize(IInterface* /*Params*/) override { return nullptr; }
    std::shared_ptr<IStreamEncryptor> Start_Encrypt(TSymetricKey& Key,
                                                    TStream& CipherText) override;
    std::shared_ptr<IStreamDecryptor> Start_Decrypt(TSymetricKey& Key, TStream& PlainText) override;

private:
    TCustomStreamCipher* FPrstnt;
};

} // namespace zweifisch
