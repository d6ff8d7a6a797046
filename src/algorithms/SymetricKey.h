#pragma once

#include "platform/Stream.h"

namespace zweifisch {

// The abstract symmetric key; each algorithm derives its own key class that
// holds its key material.
//
// Ownership: a key belongs to whoever received it from GenerateKey or
// LoadKeyFromStream (as a std::unique_ptr). Encryptors, decryptors, block
// codecs and chain links only borrow it (TSymetricKey& or TSymetricKey*), so
// the key must outlive them. The owner calls Burn before letting it go; every
// concrete key class also burns its material in its own destructor, so a key
// dropped on an error path leaves nothing behind either.
class TSymetricKey {
public:
    TSymetricKey(const TSymetricKey&) = delete;
    TSymetricKey& operator=(const TSymetricKey&) = delete;
    virtual ~TSymetricKey() = default;

    // Writes the key material to Stream in the algorithm's own layout.
    virtual void SaveToStream(TStream& Stream) = 0;
    // Overwrites all key material held in memory with zeros.
    virtual void Burn() = 0;

protected:
    TSymetricKey() = default;
};

} // namespace zweifisch
