#pragma once

#include "cryptography/CryptographicLibrary.h"

#include <memory>
#include <string>

namespace zweifisch {

// A stream cipher, possibly bound to a block cipher, as offered for selection.
// As a selector it offers its block cipher and no chaining mode.
class TCipherChoice final : public ICipherChoice, public IBlockCipherSelector {
public:
    TCipherChoice(std::shared_ptr<IStreamCipher> StreamCipher,
                  std::shared_ptr<IBlockCipher> BlockCipher);

    void GetChoiceParams(std::u16string& CipherDisplayName, bool& isBlockCipher,
                         std::u16string& StreamCipherId, std::u16string& BlockCipherId) override;

    std::shared_ptr<IBlockCipher> GetBlockCipher() override { return FBlockCipher; }
    std::shared_ptr<IBlockChainingModel> GetChainMode() override { return nullptr; }

    [[nodiscard]] const std::u16string& DisplayName() const { return FDisplayName; }
    [[nodiscard]] const std::shared_ptr<IStreamCipher>& ParameterizedStreamCipher() const {
        return FParamStreamCipher;
    }

private:
    std::shared_ptr<IBlockCipher> FBlockCipher;
    std::shared_ptr<IStreamCipher> FStreamCipher;
    std::shared_ptr<IStreamCipher> FParamStreamCipher;
    std::u16string FDisplayName;
    bool FisBlockCipher;
};

} // namespace zweifisch
