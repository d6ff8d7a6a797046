#pragma once

#include "algorithms/HashInterfaces.h"
#include "algorithms/Selectors.h"

#include <cstdint>
#include <memory>

namespace zweifisch {

// The hash engine: runs input of any length from memory, texts, streams or
// files through the hasher of its descriptor, one block at a time, reports
// progress after each full block and keeps the digest of the last finished
// message in its own output stream.
//
// Not reference counted: whoever makes it owns it (a member or a
// std::unique_ptr) and uses it through IHash.
class TSimpleHash final : public IHash, public IHash_TestAccess, public IEventOrigin {
public:
    TSimpleHash();
    ~TSimpleHash() override;
    TSimpleHash(const TSimpleHash&) = delete;
    TSimpleHash& operator=(const TSimpleHash&) = delete;

    bool GetIsHashing() const override { return FHasher != nullptr; }
    std::shared_ptr<IHashDsc> GetHash() const override { return FHashDsc; }
    // Holds Value and makes its first hasher at once (Begin_Hash replaces it).
    void SetHash(std::shared_ptr<IHashDsc> Value) override;
    TMemoryStream& GetHashOutput() override { return FOutputValue; }
    TOnHashProgress GetonProgress() const override { return FOnProgress; }
    void SetOnProgress(TOnHashProgress Value) override { FOnProgress = std::move(Value); }

    void Begin_Hash() override;
    void UpdateMemory(const void* Bytes, int Count) override;
    void End_Hash() override;
    void Burn() override;

    void HashStream(TStream& Source) override;
    void HashFile(const std::u16string& FileName) override;
    void HashString(const std::u16string& Source, const TEncoding& Encoding) override;
    void HashAnsiString(const std::u16string& Source) override;

    bool isUserAborted() const override { return FisUserAborted; }
    void WriteHashOutputToStream(TStream& Destination) override;
    void WriteHashOutputToMemory(void* Destination) override;

    std::shared_ptr<IHasher> GetHasher() const override { return FHasher; }

    // Names Sender in progress callbacks, unchanged (none stays none).
    void SetEventSender(IInterface* Sender) override { FSender = Sender; }

private:
    // End_Hash on an error path: the engine goes idle, the first error travels on.
    void FinishAfterError() noexcept;

    IInterface* FSender;
    std::shared_ptr<IHashDsc> FHashDsc;
    std::shared_ptr<IHasher> FHasher;
    std::int32_t FInputBufferLen = 0;
    TMemoryStream FInputBuffer;
    TMemoryStream FOutputValue;
    TOnHashProgress FOnProgress;
    std::int64_t FCount = 0;
    bool FisUserAborted = false;
};

} // namespace zweifisch
