#pragma once

#include "algorithms/HashInterfaces.h"
#include "algorithms/Interfaces.h"

#include <memory>
#include <vector>

namespace zweifisch {

// The algorithms every new registry starts with, one fresh object each, in
// the order the registry lists them. This is the one place that knows the
// concrete algorithm classes.
std::vector<std::shared_ptr<IStreamCipher>> MakeStockStreamCiphers();
std::vector<std::shared_ptr<IBlockCipher>> MakeStockBlockCiphers();
std::vector<std::shared_ptr<IHashDsc>> MakeStockHashes();
std::vector<std::shared_ptr<IBlockChainingModel>> MakeStockChainModes();

} // namespace zweifisch
