#include "cryptography/CryptographicLibrary.h"

#include "cryptography/CipherChoice.h"
#include "cryptography/ProgIdText.h"
#include "cryptography/StockAlgorithms.h"
#include "platform/Exception.h"

#include <algorithm>
#include <string>

namespace {

// Every change notification starts with this many levels of parents.
constexpr int kNotifyDepth = 100;
// Walking up a chain of parents stops after this many steps.
constexpr int kMaxCircularityWalk = 21;

template <typename I>
std::shared_ptr<I> FindIn(const std::vector<std::shared_ptr<I>>& list,
                          const std::u16string& progId) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const std::shared_ptr<I>& item) {
        return SameText(item->ProgId(), progId);
    });
    return it != list.end() ? *it : nullptr;
}

// Registration: the same object again does nothing; otherwise the first
// entry of the same identifier makes way and the registrant goes last.
template <typename I>
void RegisterIn(std::vector<std::shared_ptr<I>>& list, const std::shared_ptr<I>& registrant) {
    if (std::find(list.begin(), list.end(), registrant) != list.end()) {
        return;
    }
    const std::u16string progId = registrant->ProgId();
    const auto same = std::find_if(list.begin(), list.end(), [&](const std::shared_ptr<I>& item) {
        return SameText(item->ProgId(), progId);
    });
    if (same != list.end()) {
        list.erase(same);
    }
    list.push_back(registrant);
}

template <typename I>
void DeregisterIn(std::vector<std::shared_ptr<I>>& list, const std::shared_ptr<I>& registrant) {
    const auto it = std::find(list.begin(), list.end(), registrant);
    if (it != list.end()) {
        list.erase(it);
    }
}

// Appends the items of list whose identifier has not been seen yet.
template <typename I>
void AppendUnique(std::vector<std::shared_ptr<I>>& into,
                  const std::vector<std::shared_ptr<I>>& list) {
    for (const auto& item : list) {
        const std::u16string progId = item->ProgId();
        const bool seen = std::any_of(into.begin(), into.end(), [&](const std::shared_ptr<I>& x) {
            return SameText(x->ProgId(), progId);
        });
        if (!seen) {
            into.push_back(item);
        }
    }
}

// Choice lists of chaining modes and hashes: one per identifier and per name,
// never one meant for run time only.
template <typename I>
std::vector<std::shared_ptr<I>> UniqueChoices(const std::vector<std::shared_ptr<I>>& candidates) {
    std::vector<std::shared_ptr<I>> kept;
    for (const auto& item : candidates) {
        if (item->Features().Contains(afForRunTimeOnly)) {
            continue;
        }
        const std::u16string progId = item->ProgId();
        const std::u16string name = item->DisplayName();
        const bool clash = std::any_of(kept.begin(), kept.end(), [&](const std::shared_ptr<I>& x) {
            return SameText(x->ProgId(), progId) || SameText(x->DisplayName(), name);
        });
        if (!clash) {
            kept.push_back(item);
        }
    }
    return kept;
}

// " *" and " (not implemented yet!)" by the flags.
std::u16string DecorateName(std::u16string name, TAlgorithmicFeatureSet flags) {
    if (flags.Contains(afStar)) {
        name += u" *";
    }
    if (flags.Contains(afNotImplementedYet)) {
        name += u" (not implemented yet!)";
    }
    return name;
}

} // namespace

// ---- views ----------------------------------------------------------------

int TCryptLibStrings::Count() const {
    switch (FReference) {
    case cStreamId:
    case sStreamName:
        return static_cast<int>(FLib->StreamCiphers().size());
    case cBlockId:
    case cBlockName:
        return static_cast<int>(FLib->BlockCiphers().size());
    case cChainId:
    case cChainName:
        return static_cast<int>(FLib->ChainModes().size());
    case cHashId:
    case cHashName:
        return static_cast<int>(FLib->Hashes().size());
    }
    return 0;
}

std::u16string TCryptLibStrings::Strings(int Index) const {
    const auto pick = [&](const auto& list, bool byId) -> std::u16string {
        if (Index < 0 || static_cast<std::size_t>(Index) >= list.size()) {
            return {};
        }
        const auto& item = list[static_cast<std::size_t>(Index)];
        return byId ? item->ProgId() : item->DisplayName();
    };
    switch (FReference) {
    case cStreamId:
        return pick(FLib->StreamCiphers(), true);
    case sStreamName:
        return pick(FLib->StreamCiphers(), false);
    case cBlockId:
        return pick(FLib->BlockCiphers(), true);
    case cBlockName:
        return pick(FLib->BlockCiphers(), false);
    case cChainId:
        return pick(FLib->ChainModes(), true);
    case cChainName:
        return pick(FLib->ChainModes(), false);
    case cHashId:
        return pick(FLib->Hashes(), true);
    case cHashName:
        return pick(FLib->Hashes(), false);
    }
    return {};
}

std::vector<std::u16string> TCryptLibStrings::ToVector() const {
    std::vector<std::u16string> result;
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        result.push_back(Strings(i));
    }
    return result;
}

// ---- construction -------------------------------------------------------

TCryptographicLibrary::TCryptographicLibrary(TQuon_BaseNonVisualComponent* AOwner)
    : TCryptographicLibrary(AOwner, DeferStocking{}) {
    // Virtual calls do not reach derived classes yet; those call StockAll.
    TCryptographicLibrary::StockStreamCiphers();
    TCryptographicLibrary::StockBlockCiphers();
    TCryptographicLibrary::StockHashes();
    TCryptographicLibrary::StockChainModes();
}

TCryptographicLibrary::TCryptographicLibrary(TQuon_BaseNonVisualComponent* AOwner,
                                             DeferStocking /*tag*/)
    : TQuon_BaseNonVisualComponent(AOwner),
      FCustomStreamCipher(std::make_unique<TCustomStreamCipher>(*this)),
      FCustomCipherIntf(std::make_shared<TCustomStreamCipherObj>(*FCustomStreamCipher)) {}

void TCryptographicLibrary::StockAll() {
    StockStreamCiphers();
    StockBlockCiphers();
    StockHashes();
    StockChainModes();
}

void TCryptographicLibrary::StockStreamCiphers() {
    const auto stock = MakeStockStreamCiphers();
    FStreamCiphers.insert(FStreamCiphers.end(), stock.begin(), stock.end());
}

void TCryptographicLibrary::StockBlockCiphers() {
    const auto stock = MakeStockBlockCiphers();
    FBlockCiphers.insert(FBlockCiphers.end(), stock.begin(), stock.end());
}

void TCryptographicLibrary::StockHashes() {
    const auto stock = MakeStockHashes();
    FHashes.insert(FHashes.end(), stock.begin(), stock.end());
}

void TCryptographicLibrary::StockChainModes() {
    const auto stock = MakeStockChainModes();
    FChainModes.insert(FChainModes.end(), stock.begin(), stock.end());
}

TCryptographicLibrary::~TCryptographicLibrary() {
    FisDestroying = true;
    TCryptographicLibrary::ProgIdsChanged(kNotifyDepth);
    DetachFromParent();
    // The user-defined cipher may still be held elsewhere; it must not reach
    // back into this registry any more.
    FCustomCipherIntf->Detach();
    // Children and bound codecs hear of the removal now, while this registry
    // is still whole; each child detaches itself.
    NotifyRemoval();
    FChildLibraries.clear();
}

TCryptLibStrings& TCryptographicLibrary::View(TCryptoLibStringRef Reference) {
    auto& view = FViews.at(static_cast<std::size_t>(Reference));
    if (view == nullptr) {
        view = std::make_unique<TCryptLibStrings>(Reference, *this);
    }
    return *view;
}

// ---- lookups ------------------------------------------------------------

std::shared_ptr<IStreamCipher>
TCryptographicLibrary::StreamCipherIntfc(const std::u16string& ProgIdx) {
    if (FisDestroying) {
        return nullptr;
    }
    // The user-defined cipher answers only to its exact identifier.
    if (!FCustomStreamCipher->ProgId().empty() && FCustomStreamCipher->ProgId() == ProgIdx) {
        return FCustomCipherIntf;
    }
    if (auto found = FindIn(FStreamCiphers, ProgIdx)) {
        return found;
    }
    for (TCryptographicLibrary* child : FChildLibraries) {
        if (auto found = child->StreamCipherIntfc(ProgIdx)) {
            return found;
        }
    }
    return nullptr;
}

std::shared_ptr<IBlockCipher>
TCryptographicLibrary::BlockCipherIntfc(const std::u16string& ProgIdx) {
    if (FisDestroying) {
        return nullptr;
    }
    if (auto found = FindIn(FBlockCiphers, ProgIdx)) {
        return found;
    }
    for (TCryptographicLibrary* child : FChildLibraries) {
        if (auto found = child->BlockCipherIntfc(ProgIdx)) {
            return found;
        }
    }
    return nullptr;
}

std::shared_ptr<IBlockChainingModel>
TCryptographicLibrary::BlockChainingModelIntfc(const std::u16string& ProgIdx) {
    if (FisDestroying) {
        return nullptr;
    }
    if (auto found = FindIn(FChainModes, ProgIdx)) {
        return found;
    }
    for (TCryptographicLibrary* child : FChildLibraries) {
        if (auto found = child->BlockChainingModelIntfc(ProgIdx)) {
            return found;
        }
    }
    return nullptr;
}

std::shared_ptr<IHashDsc> TCryptographicLibrary::HashIntfc(const std::u16string& ProgIdx) {
    if (FisDestroying) {
        return nullptr;
    }
    if (auto found = FindIn(FHashes, ProgIdx)) {
        return found;
    }
    for (TCryptographicLibrary* child : FChildLibraries) {
        if (auto found = child->HashIntfc(ProgIdx)) {
            return found;
        }
    }
    return nullptr;
}

// ---- registration -------------------------------------------------------

void TCryptographicLibrary::RegisterStreamCipher(const std::shared_ptr<IStreamCipher>& Registrant) {
    if (Registrant == nullptr) {
        return;
    }
    if (std::find(FStreamCiphers.begin(), FStreamCiphers.end(), Registrant) !=
        FStreamCiphers.end()) {
        return;
    }
    RegisterIn(FStreamCiphers, Registrant);
    ProgIdsChanged(kNotifyDepth);
}

void TCryptographicLibrary::DeregisterStreamCipher(
    const std::shared_ptr<IStreamCipher>& Registrant) {
    DeregisterIn(FStreamCiphers, Registrant);
    ProgIdsChanged(kNotifyDepth);
}

void TCryptographicLibrary::RegisterBlockCipher(const std::shared_ptr<IBlockCipher>& Registrant) {
    if (Registrant == nullptr) {
        return;
    }
    if (std::find(FBlockCiphers.begin(), FBlockCiphers.end(), Registrant) != FBlockCiphers.end()) {
        return;
    }
    RegisterIn(FBlockCiphers, Registrant);
    ProgIdsChanged(kNotifyDepth);
}

void TCryptographicLibrary::DeregisterBlockCipher(const std::shared_ptr<IBlockCipher>& Registrant) {
    DeregisterIn(FBlockCiphers, Registrant);
    ProgIdsChanged(kNotifyDepth);
}

void TCryptographicLibrary::RegisterBlockChainingModel(
    const std::shared_ptr<IBlockChainingModel>& Registrant) {
    if (Registrant == nullptr) {
        return;
    }
    if (std::find(FChainModes.begin(), FChainModes.end(), Registrant) != FChainModes.end()) {
        return;
    }
    RegisterIn(FChainModes, Registrant);
    ProgIdsChanged(kNotifyDepth);
}

void TCryptographicLibrary::DeregisterBlockChainingModel(
    const std::shared_ptr<IBlockChainingModel>& Registrant) {
    DeregisterIn(FChainModes, Registrant);
    ProgIdsChanged(kNotifyDepth);
}

void TCryptographicLibrary::RegisterHash(const std::shared_ptr<IHashDsc>& Registrant) {
    if (Registrant == nullptr) {
        return;
    }
    if (std::find(FHashes.begin(), FHashes.end(), Registrant) != FHashes.end()) {
        return;
    }
    RegisterIn(FHashes, Registrant);
    ProgIdsChanged(kNotifyDepth);
}

void TCryptographicLibrary::DeregisterHash(const std::shared_ptr<IHashDsc>& Registrant) {
    DeregisterIn(FHashes, Registrant);
    ProgIdsChanged(kNotifyDepth);
}

// ---- watchers -----------------------------------------------------------

void TCryptographicLibrary::RegisterWatcher(ICryptographicLibraryWatcher* Registrant) {
    FWatchers.push_back(Registrant);
}

void TCryptographicLibrary::DegisterWatcher(ICryptographicLibraryWatcher* Registrant) {
    const auto it = std::find(FWatchers.begin(), FWatchers.end(), Registrant);
    if (it != FWatchers.end()) {
        FWatchers.erase(it);
    }
}

void TCryptographicLibrary::ProgIdsChanged(int StackLimit) {
    if (StackLimit <= 0) {
        return;
    }
    // A watcher may deregister itself while reacting; tell those present now.
    const std::vector<ICryptographicLibraryWatcher*> watchers = FWatchers;
    for (ICryptographicLibraryWatcher* watcher : watchers) {
        if (watcher != nullptr &&
            std::find(FWatchers.begin(), FWatchers.end(), watcher) != FWatchers.end()) {
            watcher->ProgIdsChanged();
        }
    }
    if (FParentLibrary != nullptr) {
        FParentLibrary->ProgIdsChanged(StackLimit - 1);
    }
}

// ---- display names ------------------------------------------------------

std::u16string TCryptographicLibrary::GetStreamCipherDisplayNames(const std::u16string& ProgIdx) {
    const auto found = StreamCipherIntfc(ProgIdx);
    return found != nullptr ? found->DisplayName() : std::u16string();
}

std::u16string TCryptographicLibrary::GetBlockCipherDisplayNames(const std::u16string& ProgIdx) {
    const auto found = BlockCipherIntfc(ProgIdx);
    return found != nullptr ? found->DisplayName() : std::u16string();
}

std::u16string TCryptographicLibrary::GetChainModesDisplayNames(const std::u16string& ProgIdx) {
    const auto found = BlockChainingModelIntfc(ProgIdx);
    return found != nullptr ? found->DisplayName() : std::u16string();
}

std::u16string TCryptographicLibrary::GetHashDisplayNames(const std::u16string& ProgIdx) {
    const auto found = HashIntfc(ProgIdx);
    return found != nullptr ? found->DisplayName() : std::u16string();
}

std::u16string TCryptographicLibrary::ComputeCipherDisplayName(IStreamCipher* SCipher,
                                                               IBlockCipher* BCipher) {
    if (SCipher == nullptr) {
        return {};
    }
    std::u16string name = SCipher->DisplayName();
    if (name.empty()) {
        return name;
    }
    const bool blockCase = SCipher->Features().Contains(afBlockAdapter) && BCipher != nullptr;
    TAlgorithmicFeatureSet flags;
    if (blockCase) {
        flags = BCipher->Features();
        const int number =
            flags.Contains(afDisplayNameOnKeySize) ? BCipher->KeySize() : BCipher->BlockSize();
        if (number > 0 && name.find(u"%d") != std::u16string::npos) {
            name = FormatWithNumber(name, number);
        }
    } else {
        flags = SCipher->Features();
    }
    name = DecorateName(std::move(name), flags);
    if (blockCase) {
        name = u"[" + name + u"]";
    }
    return name;
}

std::u16string TCryptographicLibrary::ComputeChainDisplayName(IBlockChainingModel* Chain) {
    if (Chain == nullptr) {
        return {};
    }
    return DecorateName(Chain->DisplayName(), Chain->Features());
}

std::u16string TCryptographicLibrary::ComputeHashDisplayName(IHashDsc* Hash) {
    if (Hash == nullptr) {
        return {};
    }
    std::u16string name = Hash->DisplayName();
    if (name.find(u"%d") != std::u16string::npos) {
        name = FormatWithNumber(name, Hash->UpdateSize());
    }
    return DecorateName(std::move(name), Hash->Features());
}

// ---- choices ------------------------------------------------------------

void TCryptographicLibrary::CollectStreamCiphers(std::vector<std::shared_ptr<IStreamCipher>>& Into,
                                                 bool IncludeCustom) {
    if (IncludeCustom && !FCustomStreamCipher->ProgId().empty()) {
        AppendUnique(Into, std::vector<std::shared_ptr<IStreamCipher>>{FCustomCipherIntf});
    }
    AppendUnique(Into, FStreamCiphers);
    for (TCryptographicLibrary* child : FChildLibraries) {
        child->CollectStreamCiphers(Into, false);
    }
}

void TCryptographicLibrary::CollectBlockCiphers(std::vector<std::shared_ptr<IBlockCipher>>& Into) {
    AppendUnique(Into, FBlockCiphers);
    for (TCryptographicLibrary* child : FChildLibraries) {
        child->CollectBlockCiphers(Into);
    }
}

void TCryptographicLibrary::CollectChainModes(
    std::vector<std::shared_ptr<IBlockChainingModel>>& Into) {
    Into.insert(Into.end(), FChainModes.begin(), FChainModes.end());
    for (TCryptographicLibrary* child : FChildLibraries) {
        child->CollectChainModes(Into);
    }
}

void TCryptographicLibrary::CollectHashes(std::vector<std::shared_ptr<IHashDsc>>& Into) {
    Into.insert(Into.end(), FHashes.begin(), FHashes.end());
    for (TCryptographicLibrary* child : FChildLibraries) {
        child->CollectHashes(Into);
    }
}

std::vector<std::shared_ptr<ICipherChoice>> TCryptographicLibrary::GetCipherChoices() {
    std::vector<std::shared_ptr<IStreamCipher>> streamCiphers;
    CollectStreamCiphers(streamCiphers, true);
    std::vector<std::shared_ptr<IBlockCipher>> blockCiphers;
    CollectBlockCiphers(blockCiphers);

    std::vector<std::shared_ptr<TCipherChoice>> candidates;
    for (const auto& streamCipher : streamCiphers) {
        if (streamCipher->Features().Contains(afBlockAdapter)) {
            for (const auto& blockCipher : blockCiphers) {
                candidates.push_back(std::make_shared<TCipherChoice>(streamCipher, blockCipher));
            }
        } else {
            candidates.push_back(std::make_shared<TCipherChoice>(streamCipher, nullptr));
        }
    }

    std::vector<std::shared_ptr<ICipherChoice>> kept;
    std::vector<std::u16string> keptNames;
    for (const auto& choice : candidates) {
        if (choice->ParameterizedStreamCipher()->Features().Contains(afForRunTimeOnly)) {
            continue;
        }
        const bool clash = std::any_of(keptNames.begin(), keptNames.end(), [&](const auto& name) {
            return SameText(name, choice->DisplayName());
        });
        if (!clash) {
            keptNames.push_back(choice->DisplayName());
            kept.push_back(choice);
        }
    }
    return kept;
}

std::vector<std::shared_ptr<IBlockChainingModel>> TCryptographicLibrary::GetChainChoices() {
    std::vector<std::shared_ptr<IBlockChainingModel>> all;
    CollectChainModes(all);
    return UniqueChoices(all);
}

std::vector<std::shared_ptr<IHashDsc>> TCryptographicLibrary::GetHashChoices() {
    std::vector<std::shared_ptr<IHashDsc>> all;
    CollectHashes(all);
    return UniqueChoices(all);
}

// ---- parent and children ------------------------------------------------

int TCryptographicLibrary::MeasureDepthDown(int Limit) const {
    if (FChildLibraries.empty()) {
        return 0;
    }
    if (Limit <= 0) {
        return -1;
    }
    int deepest = 0;
    for (const TCryptographicLibrary* child : FChildLibraries) {
        const int depth = child->MeasureDepthDown(Limit - 1);
        if (depth < 0) {
            return -1;
        }
        deepest = std::max(deepest, depth + 1);
    }
    return deepest;
}

int TCryptographicLibrary::MeasureDepthUp(int Limit) const {
    int ancestors = 0;
    for (const TCryptographicLibrary* p = FParentLibrary; p != nullptr; p = p->FParentLibrary) {
        ++ancestors;
        if (ancestors >= Limit) {
            return -1;
        }
    }
    return ancestors;
}

void TCryptographicLibrary::SetParentLibrary(TCryptographicLibrary* Value) {
    if (Value == FParentLibrary) {
        return;
    }
    if (Value != nullptr) {
        int a = MeasureDepthDown(kMaxChainDepth);
        if (a != -1) {
            a += 1;
        }
        const int b = Value->MeasureDepthDown(kMaxChainDepth);
        const int c = Value->MeasureDepthUp(kMaxChainDepth);
        if (a == -1 || b == -1 || c == -1 || std::max(a, b) + c > kMaxChainDepth) {
            throw Exception("TCryptographicLibrarys cannot chain more than " +
                            std::to_string(kMaxChainDepth) + " deep.");
        }
        const TCryptographicLibrary* walk = Value;
        for (int step = 0; walk != nullptr && step < kMaxCircularityWalk; ++step) {
            if (walk == this || (step > 0 && walk == Value)) {
                throw Exception("Circular TCryptographicLibrary chaining is prohibited.");
            }
            walk = walk->FParentLibrary;
        }
    }
    DetachFromParent();
    FParentLibrary = Value;
    if (Value != nullptr) {
        Value->FreeNotification(this);
        if (std::find(Value->FChildLibraries.begin(), Value->FChildLibraries.end(), this) ==
            Value->FChildLibraries.end()) {
            Value->FChildLibraries.push_back(this);
        }
        Value->ProgIdsChanged(kNotifyDepth);
    }
}

void TCryptographicLibrary::DetachFromParent() {
    TCryptographicLibrary* parent = FParentLibrary;
    if (parent == nullptr) {
        return;
    }
    parent->RemoveFreeNotification(this);
    std::erase(parent->FChildLibraries, this);
    parent->ProgIdsChanged(kNotifyDepth);
    FParentLibrary = nullptr;
}

void TCryptographicLibrary::Notification(TQuon_BaseNonVisualComponent* AComponent,
                                         TOperation Operation) {
    TQuon_BaseNonVisualComponent::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove) {
        return;
    }
    // The parent is going away: it tells nobody anything any more.
    if (AComponent == FParentLibrary) {
        FParentLibrary = nullptr;
    }
    std::erase_if(FChildLibraries, [&](const TCryptographicLibrary* child) {
        return static_cast<const TQuon_BaseNonVisualComponent*>(child) == AComponent;
    });
}
