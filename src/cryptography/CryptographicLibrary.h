#pragma once

#include "algorithms/Component.h"
#include "algorithms/HashInterfaces.h"
#include "algorithms/Interfaces.h"
#include "cryptography/AlgorithmList.h"
#include "cryptography/CustomStreamCipher.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zweifisch {

class TCryptographicLibrary;

// Told whenever the algorithms that a registry (or a registry below it) finds
// may have changed.
class ICryptographicLibraryWatcher : public virtual IInterface {
public:
    virtual void ProgIdsChanged() = 0;
};

// One cipher combination offered for selection by people.
class ICipherChoice : public virtual IInterface {
public:
    virtual void GetChoiceParams(std::u16string& CipherDisplayName, bool& isBlockCipher,
                                 std::u16string& StreamCipherId, std::u16string& BlockCipherId) = 0;
};

// Which list a TCryptLibStrings view shows, and whether identifiers or names.
enum TCryptoLibStringRef {
    cStreamId,
    sStreamName,
    cBlockId,
    cBlockName,
    cChainId,
    cChainName,
    cHashId,
    cHashName,
};

// A read-only text view over one of the registry's lists, computed on every
// read. The operations that would change it do nothing.
class TCryptLibStrings {
public:
    TCryptLibStrings(TCryptoLibStringRef Reference, TCryptographicLibrary& Lib)
        : FReference(Reference), FLib(&Lib) {}

    [[nodiscard]] int Count() const;
    [[nodiscard]] std::u16string Strings(int Index) const;
    [[nodiscard]] std::vector<std::u16string> ToVector() const;

    void Clear() {}
    void Delete(int /*Index*/) {}
    void Insert(int /*Index*/, const std::u16string& /*S*/) {}

private:
    TCryptoLibStringRef FReference;
    TCryptographicLibrary* FLib;
};

// The registry of algorithms: four ordered lists (stream ciphers, block
// ciphers, chaining modes, hashes) filled with the stock algorithms when it is
// made, found by identifier ignoring letter case. Registries can be chained:
// a registry also finds what the registries attached below it hold.
class TCryptographicLibrary : public TQuon_BaseNonVisualComponent {
public:
    static constexpr int MaxChainDepth = 10;

    explicit TCryptographicLibrary(TQuon_BaseNonVisualComponent* AOwner = nullptr);
    ~TCryptographicLibrary() override;

    // Lookups: the algorithm of that identifier, here or in a child, or none.
    std::shared_ptr<IStreamCipher> StreamCipherIntfc(const std::u16string& ProgIdx);
    std::shared_ptr<IBlockCipher> BlockCipherIntfc(const std::u16string& ProgIdx);
    std::shared_ptr<IBlockChainingModel> BlockChainingModelIntfc(const std::u16string& ProgIdx);
    std::shared_ptr<IHashDsc> HashIntfc(const std::u16string& ProgIdx);

    // A registration replaces an entry of the same identifier; registering
    // the very same object again changes nothing.
    void RegisterStreamCipher(const std::shared_ptr<IStreamCipher>& Registrant);
    void DeregisterStreamCipher(const std::shared_ptr<IStreamCipher>& Registrant);
    void RegisterBlockCipher(const std::shared_ptr<IBlockCipher>& Registrant);
    void DeregisterBlockCipher(const std::shared_ptr<IBlockCipher>& Registrant);
    void RegisterBlockChainingModel(const std::shared_ptr<IBlockChainingModel>& Registrant);
    void DeregisterBlockChainingModel(const std::shared_ptr<IBlockChainingModel>& Registrant);
    void RegisterHash(const std::shared_ptr<IHashDsc>& Registrant);
    void DeregisterHash(const std::shared_ptr<IHashDsc>& Registrant);

    // Watchers are borrowed; a watcher deregisters itself before it goes.
    void RegisterWatcher(ICryptographicLibraryWatcher* Registrant);
    void DegisterWatcher(ICryptographicLibraryWatcher* Registrant);

    std::u16string GetStreamCipherDisplayNames(const std::u16string& ProgIdx);
    std::u16string GetBlockCipherDisplayNames(const std::u16string& ProgIdx);
    std::u16string GetChainModesDisplayNames(const std::u16string& ProgIdx);
    std::u16string GetHashDisplayNames(const std::u16string& ProgIdx);

    static std::u16string ComputeCipherDisplayName(IStreamCipher* SCipher, IBlockCipher* BCipher);
    static std::u16string ComputeChainDisplayName(IBlockChainingModel* Chain);
    static std::u16string ComputeHashDisplayName(IHashDsc* Hash);

    std::vector<std::shared_ptr<ICipherChoice>> GetCipherChoices();
    std::vector<std::shared_ptr<IBlockChainingModel>> GetChainChoices();
    std::vector<std::shared_ptr<IHashDsc>> GetHashChoices();

    [[nodiscard]] TCryptographicLibrary* ParentLibrary() const { return FParentLibrary; }
    // Attaches this registry below Value (none detaches). Refuses circular
    // chains and chains deeper than MaxChainDepth; the registry then stays
    // as it was.
    void SetParentLibrary(TCryptographicLibrary* Value);
    [[nodiscard]] const std::vector<TCryptographicLibrary*>& ChildLibraries() const {
        return FChildLibraries;
    }

    TCustomStreamCipher& CustomCipher() { return *FCustomStreamCipher; }
    [[nodiscard]] const TOnGenerateKeyFunc& OnCustomCipherGenerateKey() const {
        return FOnGenerateKeyFunc;
    }
    void SetOnCustomCipherGenerateKey(TOnGenerateKeyFunc Value) {
        FOnGenerateKeyFunc = std::move(Value);
    }
    [[nodiscard]] const TOnStart_EncryptFunc& OnCustomCipherStart_Encrypt() const {
        return FOnStart_EncryptFunc;
    }
    void SetOnCustomCipherStart_Encrypt(TOnStart_EncryptFunc Value) {
        FOnStart_EncryptFunc = std::move(Value);
    }
    [[nodiscard]] const TOnStart_DecryptFunc& OnCustomCipherStart_Decrypt() const {
        return FOnStart_DecryptFunc;
    }
    void SetOnCustomCipherStart_Decrypt(TOnStart_DecryptFunc Value) {
        FOnStart_DecryptFunc = std::move(Value);
    }

    TCryptLibStrings& StreamCiphers_ByProgId() { return View(cStreamId); }
    TCryptLibStrings& StreamCiphers_ByDisplayName() { return View(sStreamName); }
    TCryptLibStrings& BlockCiphers_ByProgId() { return View(cBlockId); }
    TCryptLibStrings& BlockCiphers_ByDisplayName() { return View(cBlockName); }
    TCryptLibStrings& ChainModes_ByProgId() { return View(cChainId); }
    TCryptLibStrings& ChainModes_ByDisplayName() { return View(cChainName); }
    TCryptLibStrings& Hashs_ByProgId() { return View(cHashId); }
    TCryptLibStrings& Hashs_ByDisplayName() { return View(cHashName); }

    // This registry's own lists, in registration order.
    [[nodiscard]] const std::vector<std::shared_ptr<IStreamCipher>>& StreamCiphers() const {
        return FStreamCiphers.Items();
    }
    [[nodiscard]] const std::vector<std::shared_ptr<IBlockCipher>>& BlockCiphers() const {
        return FBlockCiphers.Items();
    }
    [[nodiscard]] const std::vector<std::shared_ptr<IBlockChainingModel>>& ChainModes() const {
        return FChainModes.Items();
    }
    [[nodiscard]] const std::vector<std::shared_ptr<IHashDsc>>& Hashes() const {
        return FHashes.Items();
    }

    // Tells the watchers, then the parent's, StackLimit levels up.
    virtual void ProgIdsChanged(int StackLimit);

protected:
    struct DeferStocking {};
    // For derived registries whose stock operations differ: C++ does not
    // dispatch virtual calls to a derived class during the base constructor,
    // so the derived constructor calls StockAll itself.
    TCryptographicLibrary(TQuon_BaseNonVisualComponent* AOwner, DeferStocking /*tag*/);
    void StockAll();

    virtual void StockStreamCiphers();
    virtual void StockBlockCiphers();
    virtual void StockHashes();
    virtual void StockChainModes();

    void Notification(TQuon_BaseNonVisualComponent* AComponent, TOperation Operation) override;

private:
    friend class TCustomStreamCipher;

    TCryptLibStrings& View(TCryptoLibStringRef Reference);
    int MeasureDepthDown(int Limit) const;
    int MeasureDepthUp(int Limit) const;
    void DetachFromParent();

    // The four lists share every operation; these take the list to work on.
    template <typename I> using TListMember = TAlgorithmList<I> TCryptographicLibrary::*;
    template <typename I>
    std::shared_ptr<I> FindHereOrBelow(TListMember<I> List, const std::u16string& ProgIdx);
    template <typename I>
    void RegisterIn(TListMember<I> List, const std::shared_ptr<I>& Registrant);
    template <typename I>
    void DeregisterIn(TListMember<I> List, const std::shared_ptr<I>& Registrant);
    // Appends this registry's entries, then those of the children, depth first.
    template <typename I>
    void CollectHereAndBelow(TListMember<I> List, std::vector<std::shared_ptr<I>>& Into) const;

    TAlgorithmList<IStreamCipher> FStreamCiphers;
    TAlgorithmList<IBlockCipher> FBlockCiphers;
    TAlgorithmList<IBlockChainingModel> FChainModes;
    TAlgorithmList<IHashDsc> FHashes;
    std::array<std::unique_ptr<TCryptLibStrings>, 8> FViews;
    std::unique_ptr<TCustomStreamCipher> FCustomStreamCipher;
    std::shared_ptr<TCustomStreamCipherObj> FCustomCipherIntf;
    std::vector<ICryptographicLibraryWatcher*> FWatchers;
    TOnGenerateKeyFunc FOnGenerateKeyFunc;
    TOnStart_EncryptFunc FOnStart_EncryptFunc;
    TOnStart_DecryptFunc FOnStart_DecryptFunc;
    bool FisDestroying = false;
    TCryptographicLibrary* FParentLibrary = nullptr;
    std::vector<TCryptographicLibrary*> FChildLibraries;
};

} // namespace zweifisch
