/*
 * Wraps a stream cipher and an optional block cipher as one selectable choice. The parameterized
 * stream cipher and the display name that GetChoiceParams later reports are both fixed at
 * construction.
 */
#include "cryptography/CipherChoice.h"

namespace zweifisch {

TCipherChoice::TCipherChoice(std::shared_ptr<IStreamCipher> StreamCipher,
                             std::shared_ptr<IBlockCipher> BlockCipher)
    : FBlockCipher(std::move(BlockCipher)), FStreamCipher(std::move(StreamCipher)),
      FisBlockCipher(FBlockCipher != nullptr) {
    // The choice passes itself as the selector. If Parameterize returns null, the plain stream
    // cipher is used, and the display name is computed from whichever one results.
    FParamStreamCipher = FStreamCipher->Parameterize(this);
    if (FParamStreamCipher == nullptr) {
        FParamStreamCipher = FStreamCipher;
    }
    FDisplayName = TCryptographicLibrary::ComputeCipherDisplayName(FParamStreamCipher.get(),
                                                                   FBlockCipher.get());
}

void TCipherChoice::GetChoiceParams(std::u16string& CipherDisplayName, bool& isBlockCipher,
                                    std::u16string& StreamCipherId, std::u16string& BlockCipherId) {
    CipherDisplayName = FDisplayName;
    isBlockCipher = FisBlockCipher;
    StreamCipherId = FStreamCipher != nullptr ? FStreamCipher->ProgId() : std::u16string();
    BlockCipherId = FBlockCipher != nullptr ? FBlockCipher->ProgId() : std::u16string();
}

} // namespace zweifisch
