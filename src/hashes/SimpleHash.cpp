/*
 * Drives a hasher made by the descriptor: Begin_Hash makes a fresh hasher and sizes the input
 * buffer to one update block, UpdateMemory collects bytes in that buffer and hands each full block
 * to the hasher, and End_Hash passes the remaining partial block and the output stream to the
 * hasher's End_Hash. GetIsHashing is true exactly while a hasher exists, so End_Hash and Burn end
 * a message by dropping it. A progress callback that returns false marks the run aborted, ends it
 * at once and leaves a wiped output.
 */
#include "hashes/SimpleHash.h"

#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/Wipe.h"
#include "utilities/StreamUtils.h"

#include <algorithm>
#include <cstring>

namespace zweifisch {

TSimpleHash::TSimpleHash() : FSender(static_cast<IHash*>(this)) {}

TSimpleHash::~TSimpleHash() {
    Burn();
    FisUserAborted = false;
    FHashDsc.reset();
}

void TSimpleHash::SetHash(std::shared_ptr<IHashDsc> Value) {
    if (Value == FHashDsc) {
        return;
    }
    FHasher.reset();
    FHashDsc = std::move(Value);
    if (FHashDsc != nullptr) {
        FHasher = FHashDsc->MakeHasher(static_cast<IHash*>(this));
        // UpdateSize and DigestSize are in bits: for SHA-1, 512 and 160 give a 64-byte buffer and
        // a 20-byte output.
        FInputBufferLen = FHashDsc->UpdateSize() / 8;
        FOutputValue.SetSize(FHashDsc->DigestSize() / 8);
    } else {
        Wipe(FOutputValue);
    }
    FInputBuffer.SetSize(FInputBufferLen);
}

void TSimpleHash::Begin_Hash() {
    if (FHashDsc == nullptr) {
        throw Exception("TSimpleHash.Begin_Hash - without undefined hash algorithm.");
    }
    FHasher.reset();
    FHasher = FHashDsc->MakeHasher(static_cast<IHash*>(this));
    FInputBufferLen = FHashDsc->UpdateSize() / 8;
    FOutputValue.SetSize(FHashDsc->DigestSize() / 8);
    FInputBuffer.SetSize(FInputBufferLen);
    FInputBuffer.SetPosition(0);
    FCount = 0;
    FisUserAborted = false;
}

void TSimpleHash::UpdateMemory(const void* Bytes, int Count) {
    if (FHasher == nullptr) {
        throw Exception("TSimpleHash.UpdateMemory - hashing not started.");
    }
    const auto* input = static_cast<const std::uint8_t*>(Bytes);
    std::int64_t left = Count;
    // Bytes left over from the previous call sit at the front of the buffer, and its position
    // counts them.
    std::int64_t held = FInputBuffer.Position();
    while (left > 0 && !FisUserAborted) {
        const std::int64_t take = std::min<std::int64_t>(FInputBufferLen - held, left);
        if (take > 0) {
            std::memcpy(FInputBuffer.Memory() + held, input, static_cast<std::size_t>(take));
            input += take;
            held += take;
            left -= take;
            FCount += take;
            FInputBuffer.SetPosition(held);
        }
        // Worked: with a 64-byte block, 10 bytes held and Count 100, the first pass fills the
        // block with 54 bytes and hands it on, and the second takes the last 46 and stops here
        // with position 46.
        if (held < FInputBufferLen) {
            break;
        }
        // A full block goes to the hasher at once, even at the end of the input.
        FHasher->Update(FInputBuffer);
        FInputBuffer.SetPosition(0);
        held = 0;
        // The callback gets the bytes taken since Begin_Hash and stops the run by returning false;
        // End_Hash then wipes the output instead of finishing the digest.
        if (FOnProgress && !FOnProgress(FSender, FCount)) {
            FisUserAborted = true;
            End_Hash();
            break;
        }
    }
}

void TSimpleHash::End_Hash() {
    // An aborted run yields no digest; a second End_Hash after the abort takes this branch again
    // instead of throwing.
    if (FisUserAborted) {
        Wipe(FOutputValue);
    } else if (FHasher != nullptr) {
        FOutputValue.SetSize(FHashDsc->DigestSize() / 8);
        FOutputValue.SetPosition(0);
        FHasher->End_Hash(FInputBuffer, FOutputValue);
        FOutputValue.SetPosition(0);
    } else {
        throw Exception("TSimpleHash.End_Hash - hashing not started.");
    }
    FHasher.reset();
    FCount = 0;
    // The partial block may hold message bytes.
    ZeroFillStream(FInputBuffer);
    FInputBuffer.SetPosition(0);
}

void TSimpleHash::FinishAfterError() noexcept {
    try {
        if (FHasher != nullptr || FisUserAborted) {
            End_Hash();
        }
    } catch (...) {
        // The error that brought us here is the one to report.
        FHasher.reset();
    }
}

void TSimpleHash::Burn() {
    if (FHasher != nullptr) {
        FHasher->Burn();
        FHasher.reset();
    }
    Wipe(FInputBuffer);
    Wipe(FOutputValue);
    FCount = 0;
    FisUserAborted = false;
}

void TSimpleHash::HashStream(TStream& Source) {
    Begin_Hash();
    constexpr int PieceBytes = 129;
    std::uint8_t buffer[PieceBytes];
    const TWipeGuard bufferGuard(buffer);
    try {
        Source.Seek(0, TSeekOrigin::soBeginning);
        std::int64_t got = 0;
        do {
            got = Source.Read(buffer, PieceBytes);
            if (got > 0) {
                UpdateMemory(buffer, static_cast<int>(got));
            }
        } while (got == PieceBytes && !FisUserAborted);
    } catch (...) {
        FinishAfterError();
        throw;
    }
    End_Hash();
}

void TSimpleHash::HashFile(const std::u16string& FileName) {
    TFileStream file(FileName, TFileMode::fmOpenRead);
    HashStream(file);
}

void TSimpleHash::HashString(const std::u16string& Source, const TEncoding& Encoding) {
    Begin_Hash();
    try {
        if (!Source.empty()) {
            const TBytes bytes = Encoding.GetBytes(Source);
            UpdateMemory(bytes.data(), static_cast<int>(bytes.size()));
        }
    } catch (...) {
        FinishAfterError();
        throw;
    }
    End_Hash();
}

void TSimpleHash::HashAnsiString(const std::u16string& Source) {
    HashString(Source, TEncoding::ANSI());
}

void TSimpleHash::WriteHashOutputToStream(TStream& Destination) {
    Destination.WriteBuffer(FOutputValue.Memory(), FOutputValue.Size());
    FOutputValue.SetPosition(0);
}

void TSimpleHash::WriteHashOutputToMemory(void* Destination) {
    // Destination must hold as many bytes as GetHashOutput's size; an empty output copies nothing.
    if (FOutputValue.Size() > 0) {
        std::memcpy(Destination, FOutputValue.Memory(),
                    static_cast<std::size_t>(FOutputValue.Size()));
    }
    FOutputValue.SetPosition(0);
}

} // namespace zweifisch
