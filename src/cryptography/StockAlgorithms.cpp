#include "cryptography/StockAlgorithms.h"

#include "ciphers/Twofish.h"
#include "cryptography/CBC.h"
#include "cryptography/CFB.h"
#include "cryptography/CFB8Bit.h"
#include "cryptography/CTR.h"
#include "cryptography/ECB.h"
#include "cryptography/OFB.h"
#include "cryptography/PCBC.h"
#include "cryptography/StreamToBlockAdapter.h"
#include "hashes/SHA1.h"

namespace zweifisch {

// The algorithms this program registers, in the order its registry lists
// them: stream ciphers "native.StreamToBlock"; block ciphers
// "native.Twofish"; hashes "native.hash.SHA-1"; chaining modes "native.ECB",
// "native.CBC", "native.CFB", "native.OFB", "native.CTR", "native.CFB-8bit",
// "native.PCBC".

std::vector<std::shared_ptr<IStreamCipher>> MakeStockStreamCiphers() {
    return {std::make_shared<TStreamToBlock_Adapter>()};
}

std::vector<std::shared_ptr<IBlockCipher>> MakeStockBlockCiphers() {
    return {std::make_shared<TTwoFish>()};
}

std::vector<std::shared_ptr<IHashDsc>> MakeStockHashes() {
    return {std::make_shared<TSHA1>()};
}

std::vector<std::shared_ptr<IBlockChainingModel>> MakeStockChainModes() {
    return {std::make_shared<TECB>(), std::make_shared<TCBC>(), std::make_shared<TCFB>(),
            std::make_shared<TOFB>(), std::make_shared<TCTR>(), std::make_shared<TCFB_8Bit>(),
            std::make_shared<TPCBC>()};
}

} // namespace zweifisch
