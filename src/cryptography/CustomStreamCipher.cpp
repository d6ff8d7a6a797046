/*
 * Holds a user-defined stream cipher's name, identifier, features and seed size, and reports every
 * actual change to its registry through ProgIdsChanged so that watchers and parents refresh.
 * TCustomStreamCipherObj is the shared object the registry hands out; it reads through FPrstnt and
 * yields empty, zero or null results once FPrstnt is null. Key generation and the start of
 * encryption and decryption are delegated to callbacks set on the registry, giving null when no
 * registry or callback is present.
 */
#include "cryptography/CustomStreamCipher.h"

#include "cryptography/CryptographicLibrary.h"

namespace zweifisch {

namespace {
// Kept equal to the registry file's own NotifyDepth; each anonymous namespace has its own copy.
constexpr int NotifyDepth = 100;
}

void TCustomStreamCipher::Changed() {
    // An unowned cipher changes silently.
    if (FLib != nullptr) {
        FLib->ProgIdsChanged(NotifyDepth);
    }
}

void TCustomStreamCipher::SetDisplayName(const std::u16string& Value) {
    // Setting an equal value sends no notification.
    if (Value != FDisplayName) {
        FDisplayName = Value;
        Changed();
    }
}

void TCustomStreamCipher::SetProgId(const std::u16string& Value) {
    if (Value != FProgId) {
        FProgId = Value;
        Changed();
    }
}

void TCustomStreamCipher::SetFeatures(TAlgorithmicFeatureSet Value) {
    if (!(Value == FFeatures)) {
        FFeatures = Value;
        Changed();
    }
}

void TCustomStreamCipher::SetSeedByteSize(int Value) {
    if (Value != FSeedByteSize) {
        FSeedByteSize = Value;
        Changed();
    }
}

std::u16string TCustomStreamCipherObj::DisplayName() const {
    return FPrstnt != nullptr ? FPrstnt->DisplayName() : std::u16string();
}

std::u16string TCustomStreamCipherObj::ProgId() const {
    return FPrstnt != nullptr ? FPrstnt->ProgId() : std::u16string();
}

TAlgorithmicFeatureSet TCustomStreamCipherObj::Features() const {
    return FPrstnt != nullptr ? FPrstnt->Features() : TAlgorithmicFeatureSet();
}

int TCustomStreamCipherObj::SeedByteSize() const {
    return FPrstnt != nullptr ? FPrstnt->SeedByteSize() : 0;
}

std::unique_ptr<TSymetricKey> TCustomStreamCipherObj::GenerateKey(TStream& Seed) {
    TCryptographicLibrary* lib = FPrstnt != nullptr ? FPrstnt->Lib() : nullptr;
    // The callback receives the registry as well as the seed.
    if (lib == nullptr || !lib->OnCustomCipherGenerateKey()) {
        return nullptr;
    }
    return lib->OnCustomCipherGenerateKey()(*lib, Seed);
}

std::shared_ptr<IStreamEncryptor> TCustomStreamCipherObj::Start_Encrypt(TSymetricKey& Key,
                                                                        TStream& CipherText) {
    TCryptographicLibrary* lib = FPrstnt != nullptr ? FPrstnt->Lib() : nullptr;
    if (lib == nullptr || !lib->OnCustomCipherStart_Encrypt()) {
        return nullptr;
    }
    return lib->OnCustomCipherStart_Encrypt()(*lib, Key, CipherText);
}

std::shared_ptr<IStreamDecryptor> TCustomStreamCipherObj::Start_Decrypt(TSymetricKey& Key,
                                                                        TStream& PlainText) {
    TCryptographicLibrary* lib = FPrstnt != nullptr ? FPrstnt->Lib() : nullptr;
    if (lib == nullptr || !lib->OnCustomCipherStart_Decrypt()) {
        return nullptr;
    }
    return lib->OnCustomCipherStart_Decrypt()(*lib, Key, PlainText);
}

} // namespace zweifisch
