#pragma once

#include "algorithms/CryptoGraphicAlgorithm.h"
#include "algorithms/SymetricKey.h"
#include "platform/MemoryStream.h"
#include "platform/Stream.h"

#include <memory>

namespace zweifisch {

// One message being encrypted. Feed it pieces with Encrypt, then End_Encrypt;
// ciphertext goes to the stream given to Start_Encrypt. After End_Encrypt only
// Reset or release is allowed.
class IStreamEncryptor : public virtual IInterface {
public:
    // Takes the whole content of Plaintext, from its start, as the next piece.
    virtual void Encrypt(TStream& Plaintext) = 0;
    // Writes everything still held back, including closing material.
    virtual void End_Encrypt() = 0;
    // Forgets the message under way and zeroes the buffers; same key and
    // output stream, nothing is written.
    virtual void Reset() = 0;
};

// The mirror image of IStreamEncryptor.
class IStreamDecryptor : public virtual IInterface {
public:
    virtual void Decrypt(TStream& CipherText) = 0;
    virtual void End_Decrypt() = 0;
    virtual void Reset() = 0;
};

// A cipher that encrypts byte streams of any length.
class IStreamCipher : public virtual ICryptoGraphicAlgorithm {
public:
    // A new key from the bytes of Seed, read from its start. The caller owns it.
    virtual std::unique_ptr<TSymetricKey> GenerateKey(TStream& Seed) = 0;
    // A key that TSymetricKey::SaveToStream wrote. The caller owns it.
    virtual std::unique_ptr<TSymetricKey> LoadKeyFromStream(TStream& Store) = 0;
    // The seed length GenerateKey expects, or -1 when the cipher in its
    // present state takes no seed (an unbound block adapter).
    virtual int SeedByteSize() const = 0;
    // A cipher specialised with what Params offers (a block adapter asks it
    // for IBlockCipherSelector), or none when this cipher needs no parameters.
    // Params is borrowed for the call only.
    virtual std::shared_ptr<IStreamCipher> Parameterize(IInterface* Params) = 0;
    // Key and output stream are borrowed for the life of the encryptor.
    virtual std::shared_ptr<IStreamEncryptor> Start_Encrypt(TSymetricKey& Key,
                                                            TStream& CipherText) = 0;
    virtual std::shared_ptr<IStreamDecryptor> Start_Decrypt(TSymetricKey& Key,
                                                            TStream& PlainText) = 0;
};

// Adds starts with an explicit initialisation vector; they serve only the
// OpenSSL compatibility option, which this program never sets.
class IStreamCipherEx2 : public virtual IStreamCipher {
public:
    using IStreamCipher::Start_Decrypt;
    using IStreamCipher::Start_Encrypt;
    virtual std::shared_ptr<IStreamEncryptor> Start_Encrypt(TSymetricKey& Key, TStream& CipherText,
                                                            TMemoryStream& IV) = 0;
    virtual std::shared_ptr<IStreamDecryptor> Start_Decrypt(TSymetricKey& Key, TStream& PlainText,
                                                            TMemoryStream& IV) = 0;
};

// Marker: the cipher turns bytes into Base64 text rather than ciphertext, so
// the codec's text operations skip their own Base64 step.
class IisBase64Converter : public virtual IInterface {};

} // namespace zweifisch
