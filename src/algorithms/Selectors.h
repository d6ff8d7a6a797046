#pragma once

#include "algorithms/BlockChaining.h"
#include "algorithms/BlockCipher.h"
#include "algorithms/Interface.h"
#include "algorithms/SymetricEncryptionOptions.h"

#include <memory>

namespace zweifisch {

// Offered by whatever is handed to IStreamCipher::Parameterize (the codec):
// the block cipher and chaining mode a block adapter should bind to.
class IBlockCipherSelector : public virtual IInterface {
public:
    virtual std::shared_ptr<IBlockCipher> GetBlockCipher() = 0;
    virtual std::shared_ptr<IBlockChainingModel> GetChainMode() = 0;
};

class IBlockCipherSelectorEx2 : public virtual IBlockCipherSelector {
public:
    virtual TSymetricEncryptionOptionSet GetAdvancedOptions2() = 0;
    // Hands out the caller's IV hook in Proc; true when one is set.
    virtual bool hasOnSetIVHandler(TSetMemStreamProc& Proc) = 0;
};

// Something that reports progress events with a sender. Sender is borrowed;
// none means the implementing object itself.
class IEventOrigin : public virtual IInterface {
public:
    virtual void SetEventSender(IInterface* Sender) = 0;
};

} // namespace zweifisch
