#pragma once

#include "platform/Bytes.h"
#include "platform/FileSystem.h" // FileSize, kept at hand for the codec
#include "platform/MemoryStream.h"
#include "platform/Stream.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace zweifisch {

// Helpers for in-memory streams shared by the codec, the block pipeline and
// the hash engine. They work on a memory stream's block directly. Arguments
// that may be none are pointers; the rest are references.

// Zeroes the whole content; the size stays.
void ZeroFillStream(TMemoryStream& stream);
// Overwrites the whole content with bytes of the shared random stream; the
// size stays. Nothing for none or an empty stream.
void RandomFillStream(TMemoryStream* stream);

// A new stream with the same bytes; it takes the source's position when the
// source is not empty. None gives an empty stream.
std::unique_ptr<TMemoryStream> CloneMemoryStream(const TMemoryStream* source);
// destination := source's size and bytes; positions are not touched.
void CopyMemoryStream(const TMemoryStream& source, TMemoryStream& destination);
// Same size and same bytes.
bool CompareMemoryStreams(const TMemoryStream& first, const TMemoryStream& second);

// destination[i] ^= source[i] over the smaller size; nothing for none.
void XOR_Streams2(TMemoryStream* destination, const TMemoryStream* source);
// destination[i] := first[i] ^ second[i] over the smallest size; bytes of the
// destination beyond stay. Nothing for none.
void XOR_Streams3(TMemoryStream* destination, const TMemoryStream* first,
                  const TMemoryStream* second);

// A byte array of the stream's size, filled by reading from its position.
TBytes Stream_to_Bytes(TMemoryStream& stream);
// Writes all the bytes to the stream at its position.
void AnsiString_to_stream(std::span<const std::uint8_t> bytes, TStream& stream);

} // namespace zweifisch
