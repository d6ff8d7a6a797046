#pragma once

#include "algorithms/CryptoGraphicAlgorithm.h"
#include "algorithms/Interface.h"
#include "platform/Bytes.h"
#include "platform/MemoryStream.h"
#include "platform/Stream.h"
#include "platform/TextEncoding.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zweifisch {

// The running state of one message under a hash algorithm; consumes whole
// blocks. Shared (std::shared_ptr); used for exactly one message.
class IHasher : public virtual IInterface {
public:
    // Consumes one full block: UpdateSize / 8 bytes from the start of
    // Source's memory.
    virtual void Update(TMemoryStream& Source) = 0;
    // Finishes the message. The valid bytes of the last, partial block are
    // the first PartBlock.Position() bytes of its memory. Writes the digest at
    // the start of Digest and leaves Digest at position 0.
    virtual void End_Hash(TMemoryStream& PartBlock, TStream& Digest) = 0;
    // Zeroes the state; a burnt hasher is not used again.
    virtual void Burn() = 0;
    // A known input and the expected digest in the algorithm's own format.
    virtual TBytes SelfTest_Source() const = 0;
    virtual TBytes SelfTest_ReferenceHashValue() const = 0;
};

// A hash algorithm: one shared object per algorithm.
class IHashDsc : public virtual ICryptoGraphicAlgorithm {
public:
    // Digest length in bits.
    virtual int DigestSize() const = 0;
    // Input block length in bits.
    virtual int UpdateSize() const = 0;
    // A new hasher in its initial state. Params (borrowed, may be null) lets
    // the hasher ask its caller for settings; the engine passes itself.
    virtual std::shared_ptr<IHasher> MakeHasher(IInterface* Params) = 0;
};

// Progress of a message: true to go on, false to abort it.
using TOnHashProgress = std::function<bool(IInterface* Sender, std::int64_t CountBytesProcessed)>;

// The hash engine: takes input of any length, cuts it into blocks, keeps the
// digest of the last finished message in a memory stream it owns.
class IHash : public virtual IInterface {
public:
    virtual bool GetIsHashing() const = 0;
    virtual std::shared_ptr<IHashDsc> GetHash() const = 0;
    virtual void SetHash(std::shared_ptr<IHashDsc> Value) = 0;
    // The engine's own digest stream; the caller reads it and does not keep it.
    virtual TMemoryStream& GetHashOutput() = 0;
    virtual TOnHashProgress GetonProgress() const = 0;
    virtual void SetOnProgress(TOnHashProgress Value) = 0;
    virtual void Begin_Hash() = 0;
    virtual void UpdateMemory(const void* Bytes, int Count) = 0;
    virtual void End_Hash() = 0;
    // Wipes all message material.
    virtual void Burn() = 0;
    virtual void HashStream(TStream& Source) = 0;
    virtual void HashFile(const std::u16string& FileName) = 0;
    virtual void HashString(const std::u16string& Source, const TEncoding& Encoding) = 0;
    virtual void HashAnsiString(const std::u16string& Source) = 0;
    virtual bool isUserAborted() const = 0;
    // Appends the whole digest to Destination at its position.
    virtual void WriteHashOutputToStream(TStream& Destination) = 0;
    // Copies the whole digest to Destination, which has room for it.
    virtual void WriteHashOutputToMemory(void* Destination) = 0;
};

// For tests: the hasher of the message under way (none between messages).
class IHash_TestAccess : public virtual IInterface {
public:
    virtual std::shared_ptr<IHasher> GetHasher() const = 0;
};

} // namespace zweifisch
