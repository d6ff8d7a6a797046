/*
 * Keeps a registry of four algorithm lists (stream ciphers, block ciphers, chaining modes,
 * hashes). Lookups and choice lists also search the child registries attached below it. A lookup
 * tries the user-defined cipher first, then the registry's own list, then the children depth
 * first, and the first match wins. Registering, deregistering and reparenting all end in
 * ProgIdsChanged, which tells the watchers and then walks up the parent chain, bounded by
 * NotifyDepth. TCryptLibStrings views recompute their text from this registry's own lists on each
 * read. The destructor sets FisDestroying before it notifies, so watchers reacting to that last
 * notice find nothing.
 */
#include "cryptography/CryptographicLibrary.h"

#include "cryptography/CipherChoice.h"
#include "cryptography/ProgIdText.h"
#include "cryptography/StockAlgorithms.h"
#include "platform/Exception.h"

#include <algorithm>
#include <string>
#include <type_traits>

namespace zweifisch {

namespace {

// Every change notification starts with this many levels of parents.
constexpr int NotifyDepth = 100;
// Walking up a chain of parents stops after this many steps.
constexpr int MaxCircularityWalk = 21;

// Choice lists of chaining modes and hashes: one per identifier and per name,
// never one meant for run time only.
template <typename I>
std::vector<std::shared_ptr<I>> UniqueChoices(const std::vector<std::shared_ptr<I>>& candidates) {
    // Keeps the first occurrence in candidate order and drops a later item whose ProgId or
    // DisplayName matches, by SameText, any kept item. Example: (X,"N1"), (Y,"N1"), (X,"N2") keeps
    // only the first; the second clashes by name and the third by identifier.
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

// Returns the empty string when the lookup found nothing, so callers need no null check.
template <typename I> std::u16string DisplayNameOf(const std::shared_ptr<I>& found) {
    return found != nullptr ? found->DisplayName() : std::u16string();
}

// " *" and " (not implemented yet!)" by the flags.
std::u16string DecorateName(std::u16string name, TAlgorithmicFeatureSet flags) {
    // The star is appended first. Example: "Foo" with both flags becomes "Foo * (not implemented
    // yet!)".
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

namespace {

// Hands the list a view reads to visit.
template <typename Visit>
auto VisitViewList(TCryptoLibStringRef reference, const TCryptographicLibrary& lib, Visit visit) {
    // Every case must return the same type for the deduced auto return to compile. The hash cases
    // break to the final return, which also catches any value outside the enum.
    switch (reference) {
    case cStreamId:
    case sStreamName:
        return visit(lib.StreamCiphers());
    case cBlockId:
    case cBlockName:
        return visit(lib.BlockCiphers());
    case cChainId:
    case cChainName:
        return visit(lib.ChainModes());
    case cHashId:
    case cHashName:
        break;
    }
    return visit(lib.Hashes());
}

// The four Id references show ProgId; the name references show DisplayName.
bool ShowsIds(TCryptoLibStringRef reference) {
    return reference == cStreamId || reference == cBlockId || reference == cChainId ||
           reference == cHashId;
}

} // namespace

// Counts only this registry's own list. Children and the user-defined cipher are not included,
// unlike lookups.
int TCryptLibStrings::Count() const {
    return VisitViewList(FReference, *FLib,
                         [](const auto& list) { return static_cast<int>(list.size()); });
}

std::u16string TCryptLibStrings::Strings(int Index) const {
    const bool byId = ShowsIds(FReference);
    return VisitViewList(FReference, *FLib, [&](const auto& list) -> std::u16string {
        // An out-of-range index yields an empty string rather than throwing.
        if (Index < 0 || static_cast<std::size_t>(Index) >= list.size()) {
            return {};
        }
        const auto& item = list[static_cast<std::size_t>(Index)];
        return byId ? item->ProgId() : item->DisplayName();
    });
}

std::vector<std::u16string> TCryptLibStrings::ToVector() const {
    std::vector<std::u16string> result;
    // A snapshot: each element is read through Strings as it stands at this moment.
    const int count = Count();
    result.reserve(static_cast<std::size_t>(count));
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
    // Same order as StockAll, so base and derived registries fill their lists alike.
    TCryptographicLibrary::StockBlockCiphers();
    TCryptographicLibrary::StockHashes();
    TCryptographicLibrary::StockChainModes();
}

// FCustomCipherIntf's initializer dereferences FCustomStreamCipher. This only works because that
// member is declared first in the class, and reordering the declarations would dereference a null
// pointer.
TCryptographicLibrary::TCryptographicLibrary(TQuon_BaseNonVisualComponent* AOwner,
                                             DeferStocking /*tag*/)
    : TQuon_BaseNonVisualComponent(AOwner),
      FCustomStreamCipher(std::make_unique<TCustomStreamCipher>(*this)),
      FCustomCipherIntf(std::make_shared<TCustomStreamCipherObj>(*FCustomStreamCipher)) {}

// Dispatches virtually, so it must be called from the most derived constructor that used
// DeferStocking.
void TCryptographicLibrary::StockAll() {
    StockStreamCiphers();
    StockBlockCiphers();
    StockHashes();
    StockChainModes();
}

void TCryptographicLibrary::StockStreamCiphers() {
    FStreamCiphers.Append(MakeStockStreamCiphers());
}

void TCryptographicLibrary::StockBlockCiphers() {
    FBlockCiphers.Append(MakeStockBlockCiphers());
}

void TCryptographicLibrary::StockHashes() {
    FHashes.Append(MakeStockHashes());
}

void TCryptographicLibrary::StockChainModes() {
    FChainModes.Append(MakeStockChainModes());
}

TCryptographicLibrary::~TCryptographicLibrary() {
    // Set first so that FindHereOrBelow returns none to any watcher that looks things up while
    // reacting to the notices below.
    FisDestroying = true;
    TCryptographicLibrary::ProgIdsChanged(NotifyDepth);
    // Removes this registry from its parent's children and notifies the parent chain, so the
    // parent no longer finds this registry's algorithms.
    DetachFromParent();
    // The user-defined cipher may still be held elsewhere; it must not reach
    // back into this registry any more.
    FCustomCipherIntf->Detach();
    // Children and bound codecs hear of the removal now, while this registry
    // is still whole; each child detaches itself.
    NotifyRemoval();
    // Cleared only after NotifyRemoval, since the children still need it to detach.
    FChildLibraries.clear();
}

TCryptLibStrings& TCryptographicLibrary::View(TCryptoLibStringRef Reference) {
    // Views are created on first use and cached per enum value. at() throws std::out_of_range for
    // a value of 8 or more. Each view points back to this registry, so it must not outlive it.
    auto& view = FViews.at(static_cast<std::size_t>(Reference));
    if (view == nullptr) {
        view = std::make_unique<TCryptLibStrings>(Reference, *this);
    }
    return *view;
}

// ---- lookups ------------------------------------------------------------

template <typename I>
std::shared_ptr<I> TCryptographicLibrary::FindHereOrBelow(TListMember<I> List,
                                                          const std::u16string& ProgIdx) {
    // Searches in a fixed order and the first match wins, so an entry here shadows a child's entry
    // of the same identifier.
    if (FisDestroying) {
        return nullptr;
    }
    if constexpr (std::is_same_v<I, IStreamCipher>) {
        // The user-defined cipher answers only to its exact identifier.
        if (!FCustomStreamCipher->ProgId().empty() && FCustomStreamCipher->ProgId() == ProgIdx) {
            return FCustomCipherIntf;
        }
    }
    // The pointer to member picks which of the four lists to search.
    if (auto found = (this->*List).Find(ProgIdx)) {
        return found;
    }
    // Children are tried in attachment order, each recursing into its own children before the next
    // sibling is tried.
    for (TCryptographicLibrary* child : FChildLibraries) {
        if (auto found = child->FindHereOrBelow(List, ProgIdx)) {
            return found;
        }
    }
    return nullptr;
}

std::shared_ptr<IStreamCipher>
TCryptographicLibrary::StreamCipherIntfc(const std::u16string& ProgIdx) {
    return FindHereOrBelow(&TCryptographicLibrary::FStreamCiphers, ProgIdx);
}

std::shared_ptr<IBlockCipher>
TCryptographicLibrary::BlockCipherIntfc(const std::u16string& ProgIdx) {
    return FindHereOrBelow(&TCryptographicLibrary::FBlockCiphers, ProgIdx);
}

std::shared_ptr<IBlockChainingModel>
TCryptographicLibrary::BlockChainingModelIntfc(const std::u16string& ProgIdx) {
    return FindHereOrBelow(&TCryptographicLibrary::FChainModes, ProgIdx);
}

std::shared_ptr<IHashDsc> TCryptographicLibrary::HashIntfc(const std::u16string& ProgIdx) {
    return FindHereOrBelow(&TCryptographicLibrary::FHashes, ProgIdx);
}

// ---- registration -------------------------------------------------------

template <typename I>
void TCryptographicLibrary::RegisterIn(TListMember<I> List, const std::shared_ptr<I>& Registrant) {
    // Notifies only when Register reports a change, so re-registering the same object stays
    // silent.
    if ((this->*List).Register(Registrant)) {
        ProgIdsChanged(NotifyDepth);
    }
}

template <typename I>
void TCryptographicLibrary::DeregisterIn(TListMember<I> List,
                                         const std::shared_ptr<I>& Registrant) {
    (this->*List).Deregister(Registrant);
    // Notifies even when nothing was removed.
    ProgIdsChanged(NotifyDepth);
}

void TCryptographicLibrary::RegisterStreamCipher(const std::shared_ptr<IStreamCipher>& Registrant) {
    RegisterIn(&TCryptographicLibrary::FStreamCiphers, Registrant);
}

void TCryptographicLibrary::DeregisterStreamCipher(
    const std::shared_ptr<IStreamCipher>& Registrant) {
    DeregisterIn(&TCryptographicLibrary::FStreamCiphers, Registrant);
}

void TCryptographicLibrary::RegisterBlockCipher(const std::shared_ptr<IBlockCipher>& Registrant) {
    RegisterIn(&TCryptographicLibrary::FBlockCiphers, Registrant);
}

void TCryptographicLibrary::DeregisterBlockCipher(const std::shared_ptr<IBlockCipher>& Registrant) {
    DeregisterIn(&TCryptographicLibrary::FBlockCiphers, Registrant);
}

void TCryptographicLibrary::RegisterBlockChainingModel(
    const std::shared_ptr<IBlockChainingModel>& Registrant) {
    RegisterIn(&TCryptographicLibrary::FChainModes, Registrant);
}

void TCryptographicLibrary::DeregisterBlockChainingModel(
    const std::shared_ptr<IBlockChainingModel>& Registrant) {
    DeregisterIn(&TCryptographicLibrary::FChainModes, Registrant);
}

void TCryptographicLibrary::RegisterHash(const std::shared_ptr<IHashDsc>& Registrant) {
    RegisterIn(&TCryptographicLibrary::FHashes, Registrant);
}

void TCryptographicLibrary::DeregisterHash(const std::shared_ptr<IHashDsc>& Registrant) {
    DeregisterIn(&TCryptographicLibrary::FHashes, Registrant);
}

// ---- watchers -----------------------------------------------------------

void TCryptographicLibrary::RegisterWatcher(ICryptographicLibraryWatcher* Registrant) {
    // No duplicate check: a watcher added twice is stored twice, notified twice per change, and
    // needs two DegisterWatcher calls.
    FWatchers.push_back(Registrant);
}

void TCryptographicLibrary::DegisterWatcher(ICryptographicLibraryWatcher* Registrant) {
    // Removes only the first occurrence, and ignores a watcher that is not present.
    const auto it = std::find(FWatchers.begin(), FWatchers.end(), Registrant);
    if (it != FWatchers.end()) {
        FWatchers.erase(it);
    }
}

void TCryptographicLibrary::ProgIdsChanged(int StackLimit) {
    // Each level up passes StackLimit - 1. Example: with a limit of 1 the watchers here are told,
    // then the parent is called with 0 and returns at once.
    if (StackLimit <= 0) {
        return;
    }
    // A watcher may deregister itself while reacting; tell those present now.
    const std::vector<ICryptographicLibraryWatcher*> watchers = FWatchers;
    for (ICryptographicLibraryWatcher* watcher : watchers) {
        // Skips null entries and any watcher that an earlier watcher's reaction removed from
        // FWatchers.
        if (watcher != nullptr &&
            std::find(FWatchers.begin(), FWatchers.end(), watcher) != FWatchers.end()) {
            watcher->ProgIdsChanged();
        }
    }
    if (FParentLibrary != nullptr) {
        // The parent's watchers are told after this registry's own.
        FParentLibrary->ProgIdsChanged(StackLimit - 1);
    }
}

// ---- display names ------------------------------------------------------

std::u16string TCryptographicLibrary::GetStreamCipherDisplayNames(const std::u16string& ProgIdx) {
    return DisplayNameOf(StreamCipherIntfc(ProgIdx));
}

std::u16string TCryptographicLibrary::GetBlockCipherDisplayNames(const std::u16string& ProgIdx) {
    return DisplayNameOf(BlockCipherIntfc(ProgIdx));
}

std::u16string TCryptographicLibrary::GetChainModesDisplayNames(const std::u16string& ProgIdx) {
    return DisplayNameOf(BlockChainingModelIntfc(ProgIdx));
}

std::u16string TCryptographicLibrary::GetHashDisplayNames(const std::u16string& ProgIdx) {
    return DisplayNameOf(HashIntfc(ProgIdx));
}

std::u16string TCryptographicLibrary::ComputeCipherDisplayName(IStreamCipher* SCipher,
                                                               IBlockCipher* BCipher) {
    if (SCipher == nullptr) {
        return {};
    }
    std::u16string name = SCipher->DisplayName();
    // An empty name is returned as it is, without brackets or decoration.
    if (name.empty()) {
        return name;
    }
    // A block adapter without a block cipher falls to the plain branch, using the stream cipher's
    // flags and no brackets.
    const bool blockCase = SCipher->Features().Contains(afBlockAdapter) && BCipher != nullptr;
    TAlgorithmicFeatureSet flags;
    if (blockCase) {
        // In the block case the decoration comes from the block cipher's features, not the stream
        // cipher's.
        flags = BCipher->Features();
        const int number =
            flags.Contains(afDisplayNameOnKeySize) ? BCipher->KeySize() : BCipher->BlockSize();
        // Example: a name containing "%d" and a block cipher with BlockSize 128 and no
        // afDisplayNameOnKeySize is formatted with 128. A size of 0 leaves the "%d" in place.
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
    // Unlike the cipher case, the number is applied whenever "%d" is present, even if UpdateSize
    // is zero.
    if (name.find(u"%d") != std::u16string::npos) {
        name = FormatWithNumber(name, Hash->UpdateSize());
    }
    return DecorateName(std::move(name), Hash->Features());
}

// ---- choices ------------------------------------------------------------

template <typename I>
void TCryptographicLibrary::CollectHereAndBelow(TListMember<I> List,
                                                std::vector<std::shared_ptr<I>>& Into) const {
    // Duplicates across registries are kept; the callers filter them.
    const auto& own = (this->*List).Items();
    Into.insert(Into.end(), own.begin(), own.end());
    for (const TCryptographicLibrary* child : FChildLibraries) {
        child->CollectHereAndBelow(List, Into);
    }
}

std::vector<std::shared_ptr<ICipherChoice>> TCryptographicLibrary::GetCipherChoices() {
    std::vector<std::shared_ptr<IStreamCipher>> streamCiphers;
    // The user-defined cipher goes first, ahead of every list entry, and only when its identifier
    // is non-empty.
    if (!FCustomStreamCipher->ProgId().empty()) {
        streamCiphers.push_back(FCustomCipherIntf);
    }
    CollectHereAndBelow(&TCryptographicLibrary::FStreamCiphers, streamCiphers);
    streamCiphers = TAlgorithmList<IStreamCipher>::FirstPerId(streamCiphers);
    std::vector<std::shared_ptr<IBlockCipher>> blockCiphers;
    CollectHereAndBelow(&TCryptographicLibrary::FBlockCiphers, blockCiphers);
    blockCiphers = TAlgorithmList<IBlockCipher>::FirstPerId(blockCiphers);

    std::vector<std::shared_ptr<TCipherChoice>> candidates;
    // Each block-adapter stream cipher is paired with every block cipher. Example: two adapters,
    // three block ciphers and one plain cipher give 2×3+1 = 7 candidates.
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
        // The run-time-only filter looks only at the choice's ParameterizedStreamCipher features.
        if (choice->ParameterizedStreamCipher()->Features().Contains(afForRunTimeOnly)) {
            continue;
        }
        // The first choice with a given DisplayName wins; later ones that match it by SameText are
        // dropped.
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
    CollectHereAndBelow(&TCryptographicLibrary::FChainModes, all);
    return UniqueChoices(all);
}

std::vector<std::shared_ptr<IHashDsc>> TCryptographicLibrary::GetHashChoices() {
    std::vector<std::shared_ptr<IHashDsc>> all;
    CollectHereAndBelow(&TCryptographicLibrary::FHashes, all);
    return UniqueChoices(all);
}

// ---- parent and children ------------------------------------------------

int TCryptographicLibrary::MeasureDepthDown(int Limit) const {
    // Returns how many levels lie below this registry (0 for a leaf), or -1 when that exceeds
    // Limit. Example: a child with one grandchild gives 2 when Limit is 2, but -1 when Limit is 1.
    // Because Limit runs out, a cyclic child list also ends in -1 instead of recursing forever.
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
    // Returns the number of ancestors, or -1 once the count reaches Limit. Example: with Limit 10,
    // nine ancestors give 9 and ten give -1. This also ends a walk around a parent loop.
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
        // a is the height of this subtree counting this registry itself. Example: one child gives
        // 1 + 1 = 2, and with b = 0 and c = 3 the check yields 2 + 3 = 5, which stays within
        // MaxChainDepth. All checks run before any state changes, so a throw leaves the old parent
        // in place.
        int a = MeasureDepthDown(MaxChainDepth);
        if (a != -1) {
            a += 1;
        }
        const int b = Value->MeasureDepthDown(MaxChainDepth);
        const int c = Value->MeasureDepthUp(MaxChainDepth);
        if (a == -1 || b == -1 || c == -1 || std::max(a, b) + c > MaxChainDepth) {
            throw Exception("TCryptographicLibrarys cannot chain more than " +
                            std::to_string(MaxChainDepth) + " deep.");
        }
        // Meeting this registry while walking up from Value means it is already an ancestor of
        // Value. Meeting Value again means an existing loop. The walk stops after
        // MaxCircularityWalk steps.
        const TCryptographicLibrary* walk = Value;
        for (int step = 0; walk != nullptr && step < MaxCircularityWalk; ++step) {
            if (walk == this || (step > 0 && walk == Value)) {
                throw Exception("Circular TCryptographicLibrary chaining is prohibited.");
            }
            walk = walk->FParentLibrary;
        }
    }
    // Detaching from the old parent first makes the old parent's chain hear of the removal before
    // the new chain hears of the addition.
    DetachFromParent();
    FParentLibrary = Value;
    if (Value != nullptr) {
        // Pairs with RemoveFreeNotification in DetachFromParent; the opRemove notice handled in
        // Notification depends on it.
        Value->FreeNotification(this);
        if (std::find(Value->FChildLibraries.begin(), Value->FChildLibraries.end(), this) ==
            Value->FChildLibraries.end()) {
            Value->FChildLibraries.push_back(this);
        }
        Value->ProgIdsChanged(NotifyDepth);
    }
}

void TCryptographicLibrary::DetachFromParent() {
    TCryptographicLibrary* parent = FParentLibrary;
    if (parent == nullptr) {
        return;
    }
    parent->RemoveFreeNotification(this);
    // This registry leaves the children before the parent is notified, so watchers that react see
    // the lists without this subtree.
    std::erase(parent->FChildLibraries, this);
    parent->ProgIdsChanged(NotifyDepth);
    FParentLibrary = nullptr;
}

void TCryptographicLibrary::Notification(TQuon_BaseNonVisualComponent* AComponent,
                                         TOperation Operation) {
    TQuon_BaseNonVisualComponent::Notification(AComponent, Operation);
    // Only removals matter here: a departing parent or child must leave no dangling pointer.
    if (Operation != TOperation::opRemove) {
        return;
    }
    // The parent is going away: it tells nobody anything any more.
    if (AComponent == FParentLibrary) {
        FParentLibrary = nullptr;
    }
    // The cast compares base-class pointers, so a child is matched against the notifying component
    // correctly.
    std::erase_if(FChildLibraries, [&](const TCryptographicLibrary* child) {
        return static_cast<const TQuon_BaseNonVisualComponent*>(child) == AComponent;
    });
}

} // namespace zweifisch
