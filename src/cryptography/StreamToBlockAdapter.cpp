/*
 * Turns a block cipher and a chaining mode into a stream cipher. An unbound adapter only describes
 * itself: its key calls return none and its seed size is -1. Parameterize reads the block cipher,
 * chaining mode and optional IV hook from a selector and returns a new adapter holding them.
 * Start_Encrypt and Start_Decrypt require both parts and choose the engine by whether the chaining
 * mode uses an IV. The explicit-IV starts always throw.
 */
#include "cryptography/StreamToBlockAdapter.h"

#include "algorithms/Selectors.h"
#include "cryptography/BlockEngines.h"
#include "platform/Exception.h"
#include "platform/TextEncoding.h"

#include <utility>

namespace zweifisch {

TStreamToBlock_Adapter::TStreamToBlock_Adapter(std::shared_ptr<IBlockCipher> BlockCipher,
                                               std::shared_ptr<IBlockChainingModel> Chaining,
                                               TSetMemStreamProc OnSetIV)
    : FBlockCipher(std::move(BlockCipher)), FChaining(std::move(Chaining)),
      FOnSetIV(std::move(OnSetIV)) {}

std::u16string TStreamToBlock_Adapter::DisplayName() const {
    // Without a block cipher the name is the fixed text "Block mode".
    return FBlockCipher ? FBlockCipher->DisplayName() : u"Block mode";
}

TAlgorithmicFeatureSet TStreamToBlock_Adapter::Features() const {
    return {afStar, afOpenSourceSoftware, afBlockAdapter, afDoesNotNeedSalt};
}

std::unique_ptr<TSymetricKey> TStreamToBlock_Adapter::GenerateKey(TStream& Seed) {
    // An adapter holding only a block cipher can still make keys, even though its Start_ calls
    // would refuse to run.
    return FBlockCipher ? FBlockCipher->GenerateKey(Seed) : nullptr;
}

std::unique_ptr<TSymetricKey> TStreamToBlock_Adapter::LoadKeyFromStream(TStream& Store) {
    return FBlockCipher ? FBlockCipher->LoadKeyFromStream(Store) : nullptr;
}

int TStreamToBlock_Adapter::SeedByteSize() const {
    return FBlockCipher ? FBlockCipher->SeedByteSize() : -1;
}

IInterface* TStreamToBlock_Adapter::ControlObject() {
    // If the block cipher also implements IControlObject, its control object is returned;
    // otherwise the adapter is.
    if (auto* control = dynamic_cast<IControlObject*>(FBlockCipher.get()))
        return control->ControlObject();
    return this;
}

std::shared_ptr<IStreamCipher> TStreamToBlock_Adapter::Parameterize(IInterface* Params) {
    // Only an adapter holding both parts refuses. One holding just one part can be parameterized
    // again.
    if (FBlockCipher && FChaining)
        return nullptr;
    auto* selector = dynamic_cast<IBlockCipherSelector*>(Params);
    if (selector == nullptr)
        return nullptr;
    auto blockCipher = selector->GetBlockCipher();
    auto chaining = selector->GetChainMode();
    // One part is enough to go on. For example, a selector with a block cipher but no chaining
    // mode yields an adapter that makes keys but throws in CheckBound when started.
    if (!blockCipher && !chaining)
        return nullptr;
    TSetMemStreamProc onSetIV;
    // The IV hook is taken only when Params also implements the Ex2 selector and reports a
    // handler; otherwise it stays empty.
    if (auto* ex2 = dynamic_cast<IBlockCipherSelectorEx2*>(Params)) {
        TSetMemStreamProc handed;
        if (ex2->hasOnSetIVHandler(handed))
            onSetIV = std::move(handed);
    }
    return std::make_shared<TStreamToBlock_Adapter>(std::move(blockCipher), std::move(chaining),
                                                    std::move(onSetIV));
}

// An adapter bound to only one of the two cannot run; refuse rather than fail
// somewhere inside.
void TStreamToBlock_Adapter::CheckBound(const char* operation) const {
    if (!FBlockCipher || !FChaining)
        throw Exception(std::string("TStreamToBlock_Adapter.") + operation +
                        " - No block cipher or chaining mode.");
}

std::shared_ptr<IStreamEncryptor> TStreamToBlock_Adapter::Start_Encrypt(TSymetricKey& Key,
                                                                        TStream& CipherText) {
    CheckBound("Start_Encrypt");
    // Chaining modes marked chNoIV get engines that write no nonce.
    if (FChaining->ChainingFeatures().Contains(chNoIV))
        return std::make_shared<TNoNonceEncryptor>(FBlockCipher, FChaining, Key, CipherText);
    return std::make_shared<TNoncibleEncryptor>(FBlockCipher, FChaining, Key, CipherText, FOnSetIV);
}

std::shared_ptr<IStreamDecryptor> TStreamToBlock_Adapter::Start_Decrypt(TSymetricKey& Key,
                                                                        TStream& PlainText) {
    CheckBound("Start_Decrypt");
    if (FChaining->ChainingFeatures().Contains(chNoIV))
        return std::make_shared<TNoNonceDecryptor>(FBlockCipher, FChaining, Key, PlainText);
    // Unlike the encryptor, the nonce-reading decryptor is given no IV hook.
    return std::make_shared<TNoncibleDecryptor>(FBlockCipher, FChaining, Key, PlainText);
}

namespace {

// The message names the block cipher in UTF-8, or a placeholder when there is none.
[[noreturn]] void RefuseOpenSsl(const std::shared_ptr<IBlockCipher>& blockCipher) {
    const std::string name =
        blockCipher ? ToUtf8(blockCipher->DisplayName()) : std::string("(no block cipher)");
    throw Exception("Cipher " + name + " does not support OpenSSL Compatibility mode.");
}

} // namespace

std::shared_ptr<IStreamEncryptor> TStreamToBlock_Adapter::Start_Encrypt(TSymetricKey& /*Key*/,
                                                                        TStream& /*CipherText*/,
                                                                        TMemoryStream& /*IV*/) {
    // RefuseOpenSsl never returns, so no return statement is needed.
    RefuseOpenSsl(FBlockCipher);
}

std::shared_ptr<IStreamDecryptor> TStreamToBlock_Adapter::Start_Decrypt(TSymetricKey& /*Key*/,
                                                                        TStream& /*PlainText*/,
                                                                        TMemoryStream& /*IV*/) {
    RefuseOpenSsl(FBlockCipher);
}

} // namespace zweifisch
