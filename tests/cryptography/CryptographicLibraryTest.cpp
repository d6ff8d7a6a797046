/*
 * Tests TCryptographicLibrary, the registry that holds stream ciphers, block ciphers, chaining
 * modes and hashes by identifier, using fake algorithms in a registry that starts empty. Watchers
 * are told through ProgIdsChanged of registrations, removals, attachment to or detachment from a
 * parent, changes of the user-defined cipher and destruction; TCountingWatcher counts these calls.
 * Registries form a tree through SetParentLibrary. A lookup in a registry also searches its
 * children in attachment order, changes in a child reach the parent's watchers, and cycles or
 * chains deeper than ten are refused. Further tests cover display names built from flags, the
 * choice lists offered for selection, and the stock registry.
 */
#include "cryptography/CryptographicLibrary.h"

#include "FakeAlgorithms.h"
#include "platform/Exception.h"
#include "support/Errors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace zweifisch {

namespace {

using fakes::Named;
using testing::ElementsAre;

// Counts notifications and runs onChange inside each one, so a test can look things up while the
// registry is notifying.
class TCountingWatcher final : public ICryptographicLibraryWatcher {
public:
    void ProgIdsChanged() override {
        ++calls;
        if (onChange) {
            onChange();
        }
    }
    int calls = 0;
    // Optional hook, run after the count is raised; empty unless a test sets it.
    std::function<void()> onChange;
};

// A registry without stock algorithms, so that each test names what it holds.
class TEmptyLibrary final : public TCryptographicLibrary {
public:
    // The base is built with stocking deferred and StockAll is called here. Inside the base
    // constructor, virtual calls would reach the base class's Stock functions rather than these
    // empty overrides.
    TEmptyLibrary() : TCryptographicLibrary(nullptr, DeferStocking{}) { StockAll(); }

protected:
    void StockStreamCiphers() override {}
    void StockBlockCiphers() override {}
    void StockHashes() override {}
    void StockChainModes() override {}
};

// The stream helper takes its flags before its name, while the other three take their name before
// their flags.
std::shared_ptr<fakes::TFakeStreamCipher> Stream(const char16_t* id, TAlgorithmicFeatureSet f = {},
                                                 const char16_t* name = u"S") {
    return std::make_shared<fakes::TFakeStreamCipher>(Named{name, id, f});
}
std::shared_ptr<fakes::TFakeBlockCipher> Block(const char16_t* id, const char16_t* name = u"B",
                                               TAlgorithmicFeatureSet f = {}) {
    return std::make_shared<fakes::TFakeBlockCipher>(Named{name, id, f});
}
std::shared_ptr<fakes::TFakeChainMode> Chain(const char16_t* id, const char16_t* name = u"C",
                                             TAlgorithmicFeatureSet f = {}) {
    return std::make_shared<fakes::TFakeChainMode>(Named{name, id, f});
}
std::shared_ptr<fakes::TFakeHash> Hash(const char16_t* id, const char16_t* name = u"H",
                                       TAlgorithmicFeatureSet f = {}) {
    return std::make_shared<fakes::TFakeHash>(Named{name, id, f});
}

TEST(CryptographicLibrary, LookupsIgnoreLetterCaseInEveryListAndUnknownGivesNone) {
    TEmptyLibrary lib;
    auto s = Stream(u"native.StreamToBlock");
    auto b = Block(u"native.Twofish");
    auto c = Chain(u"native.CBC");
    auto h = Hash(u"native.hash.SHA-1");
    lib.RegisterStreamCipher(s);
    lib.RegisterBlockCipher(b);
    lib.RegisterBlockChainingModel(c);
    lib.RegisterHash(h);

    // Lookups ignore letter case but nothing else. A trailing space, or an identifier from another
    // list, gives nullptr.
    EXPECT_EQ(lib.StreamCipherIntfc(u"NATIVE.STREAMTOBLOCK"), s);
    EXPECT_EQ(lib.BlockCipherIntfc(u"NATIVE.TWOFISH"), b);
    EXPECT_EQ(lib.BlockChainingModelIntfc(u"Native.cbc"), c);
    EXPECT_EQ(lib.HashIntfc(u"native.HASH.sha-1"), h);

    EXPECT_EQ(lib.StreamCipherIntfc(u"native.Twofish"), nullptr);
    EXPECT_EQ(lib.BlockCipherIntfc(u""), nullptr);
    EXPECT_EQ(lib.BlockChainingModelIntfc(u"native.CBC "), nullptr);
    EXPECT_EQ(lib.HashIntfc(u"native.hash.SHA-2"), nullptr);
}

TEST(CryptographicLibrary, UserDefinedCipherIsFoundOnlyByItsExactIdentifier) {
    TEmptyLibrary lib;
    // The user-defined cipher is configured in place and answers stream-cipher lookups under its
    // ProgId.
    lib.CustomCipher().SetProgId(u"my.Cipher");
    lib.CustomCipher().SetDisplayName(u"Mine");

    const auto found = lib.StreamCipherIntfc(u"my.Cipher");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->DisplayName(), u"Mine");
    // Unlike registered algorithms, it matches only with exact letter case, and it is not in the
    // StreamCiphers list.
    EXPECT_EQ(lib.StreamCipherIntfc(u"MY.CIPHER"), nullptr);
    EXPECT_TRUE(lib.StreamCiphers().empty()) << "the user-defined cipher is not in the list";
}

TEST(CryptographicLibrary, UserDefinedCipherForwardsToTheCallbacksOrGivesNone) {
    TEmptyLibrary lib;
    lib.CustomCipher().SetProgId(u"my.Cipher");
    const auto cipher = lib.StreamCipherIntfc(u"my.Cipher");
    TMemoryStream seed;
    // Without a key-generation callback, the user-defined cipher gives no key.
    EXPECT_EQ(cipher->GenerateKey(seed), nullptr);

    TCryptographicLibrary* seenLib = nullptr;
    // The callback receives the library that owns the cipher and the seed stream; here it makes a
    // key from all the seed's bytes.
    lib.SetOnCustomCipherGenerateKey([&](TCryptographicLibrary& l, TStream& s) {
        seenLib = &l;
        return std::make_unique<fakes::TSeedKey>(fakes::ReadAll(s));
    });
    EXPECT_NE(cipher->GenerateKey(seed), nullptr);
    EXPECT_EQ(seenLib, &lib);
}

TEST(CryptographicLibrary, RegisteringAnIdentifierAgainReplacesTheOldEntryAtTheEnd) {
    TEmptyLibrary lib;
    TCountingWatcher watcher;
    lib.RegisterWatcher(&watcher);
    auto ecb = Chain(u"native.ECB");
    auto cbc = Chain(u"native.CBC");
    auto cfb = Chain(u"native.CFB");
    lib.RegisterBlockChainingModel(ecb);
    lib.RegisterBlockChainingModel(cbc);
    lib.RegisterBlockChainingModel(cfb);
    // Each of the three registrations told the watcher once.
    EXPECT_EQ(watcher.calls, 3);

    auto myCbc = Chain(u"NATIVE.cbc", u"My CBC");
    // The same identifier in other letter case removes the CBC entry and appends the new one, so
    // the order becomes ECB, CFB, then the new CBC.
    lib.RegisterBlockChainingModel(myCbc);
    EXPECT_THAT(lib.ChainModes(), ElementsAre(ecb, cfb, myCbc));
    EXPECT_EQ(lib.BlockChainingModelIntfc(u"native.CBC"), myCbc);
    EXPECT_EQ(watcher.calls, 4);

    // The very same object again: nothing happens, nobody is told.
    lib.RegisterBlockChainingModel(myCbc);
    EXPECT_THAT(lib.ChainModes(), ElementsAre(ecb, cfb, myCbc));
    EXPECT_EQ(watcher.calls, 4);

    // Deregistering something that is not there still tells the watchers.
    lib.DeregisterBlockChainingModel(cbc);
    EXPECT_THAT(lib.ChainModes(), ElementsAre(ecb, cfb, myCbc));
    EXPECT_EQ(watcher.calls, 5);
    lib.DeregisterBlockChainingModel(ecb);
    EXPECT_THAT(lib.ChainModes(), ElementsAre(cfb, myCbc));
    EXPECT_EQ(watcher.calls, 6);

    // After DegisterWatcher the watcher hears nothing more.
    lib.DegisterWatcher(&watcher);
    lib.DeregisterBlockChainingModel(cfb);
    EXPECT_EQ(watcher.calls, 6);
}

TEST(CryptographicLibrary, ChildrenAreSearchedInAttachmentOrderAndTheirChangesReachParentWatchers) {
    TEmptyLibrary parent;
    TEmptyLibrary first;
    TEmptyLibrary second;
    TCountingWatcher parentWatcher;
    parent.RegisterWatcher(&parentWatcher);

    // Attaching each child tells the parent's watchers once.
    first.SetParentLibrary(&parent);
    second.SetParentLibrary(&parent);
    EXPECT_EQ(parentWatcher.calls, 2);
    EXPECT_THAT(parent.ChildLibraries(), ElementsAre(&first, &second));

    auto inSecond = Block(u"x.Only", u"from second");
    auto inBoth = Block(u"x.Both", u"from first");
    second.RegisterBlockCipher(inSecond);
    // The same identifier in the same registry replaces the entry registered just before.
    second.RegisterBlockCipher(Block(u"x.Both", u"from second"));
    first.RegisterBlockCipher(inBoth);
    // The three registrations in the children each reached the parent's watchers: 2 + 3 = 5.
    EXPECT_EQ(parentWatcher.calls, 5);

    EXPECT_EQ(parent.BlockCipherIntfc(u"X.ONLY"), inSecond);
    // x.Both exists in both children. The first child attached wins, so its entry and its display
    // name are the ones found.
    EXPECT_EQ(parent.BlockCipherIntfc(u"x.both"), inBoth);
    EXPECT_EQ(parent.GetBlockCipherDisplayNames(u"x.Both"), u"from first");
    EXPECT_EQ(parent.GetBlockCipherDisplayNames(u"x.None"), u"");
    EXPECT_EQ(first.BlockCipherIntfc(u"x.Only"), nullptr) << "lookups go down, never up";

    // Detaching removes the child from the parent's list and notifies once more.
    first.SetParentLibrary(nullptr);
    EXPECT_THAT(parent.ChildLibraries(), ElementsAre(&second));
    EXPECT_EQ(parentWatcher.calls, 6);
    parent.DegisterWatcher(&parentWatcher);
}

TEST(CryptographicLibrary, CircularChainingIsRefusedAndLeavesTheRegistriesAsTheyWere) {
    TEmptyLibrary a;
    TEmptyLibrary b;
    TEmptyLibrary c;
    b.SetParentLibrary(&a);
    c.SetParentLibrary(&b);

    struct Case {
        TCryptographicLibrary* child;
        TCryptographicLibrary* parent;
        TCryptographicLibrary* parentBefore;
    };
    for (const Case& k :
         {Case{&a, &a, nullptr}, Case{&a, &b, nullptr}, Case{&a, &c, nullptr}, Case{&b, &c, &a}}) {
        EXPECT_EQ(MessageOf([&] { k.child->SetParentLibrary(k.parent); }),
                  "Circular TCryptographicLibrary chaining is prohibited.");
        EXPECT_EQ(k.child->ParentLibrary(), k.parentBefore);
    }
    EXPECT_THAT(a.ChildLibraries(), ElementsAre(&b));
    EXPECT_THAT(b.ChildLibraries(), ElementsAre(&c));
}

TEST(CryptographicLibrary, ChainsDeeperThanTenAreRefused) {
    // Twelve registries in a line: the eleventh link is one too many.
    std::vector<std::unique_ptr<TEmptyLibrary>> line;
    for (int i = 0; i < 12; ++i) {
        line.push_back(std::make_unique<TEmptyLibrary>());
    }
    // line[i] goes under line[i-1], so line[10] sits ten links below line[0].
    for (int i = 1; i <= 10; ++i) {
        line[static_cast<std::size_t>(i)]->SetParentLibrary(
            line[static_cast<std::size_t>(i - 1)].get());
    }
    // Hanging line[11] under line[10] would make the eleventh link.
    EXPECT_EQ(MessageOf([&] { line[11]->SetParentLibrary(line[10].get()); }),
              "TCryptographicLibrarys cannot chain more than 10 deep.");
    EXPECT_EQ(line[11]->ParentLibrary(), nullptr);
    EXPECT_TRUE(line[10]->ChildLibraries().empty());

    // The same depth reached from below: a chain of two hung under the ninth.
    TEmptyLibrary top;
    TEmptyLibrary bottom;
    bottom.SetParentLibrary(&top);
    // Depth counts the registries below the one being attached. Top under line[9] would put bottom
    // eleven links down, while top under line[8] puts it ten down.
    EXPECT_THROW(top.SetParentLibrary(line[9].get()), Exception);
    EXPECT_NO_THROW(top.SetParentLibrary(line[8].get()));

    // Children go before their parents here, from the bottom of the line up.
    top.SetParentLibrary(nullptr);
    // Each pop_back destroys the deepest remaining registry, which detaches it from its parent
    // first.
    while (!line.empty()) {
        line.pop_back();
    }
}

TEST(CryptographicLibrary, DestroyingAParentOrAChildDetachesTheOther) {
    auto parent = std::make_unique<TEmptyLibrary>();
    auto child = std::make_unique<TEmptyLibrary>();
    auto grandChild = std::make_unique<TEmptyLibrary>();
    child->SetParentLibrary(parent.get());
    grandChild->SetParentLibrary(child.get());

    // Destroying a child removes it from its parent's list.
    grandChild.reset();
    EXPECT_TRUE(child->ChildLibraries().empty());
    // Destroying a parent clears the parent pointer of its child.
    parent.reset();
    EXPECT_EQ(child->ParentLibrary(), nullptr);
}

TEST(CryptographicLibrary, DuringDestructionEveryLookupGivesNone) {
    auto lib = std::make_unique<TEmptyLibrary>();
    lib->RegisterStreamCipher(Stream(u"s"));
    lib->RegisterBlockCipher(Block(u"b"));
    lib->RegisterBlockChainingModel(Chain(u"c"));
    lib->RegisterHash(Hash(u"h"));
    lib->CustomCipher().SetProgId(u"u");

    TCountingWatcher watcher;
    bool anyFound = true;
    watcher.onChange = [&] {
        anyFound = lib->StreamCipherIntfc(u"s") || lib->StreamCipherIntfc(u"u") ||
                   lib->BlockCipherIntfc(u"b") || lib->BlockChainingModelIntfc(u"c") ||
                   lib->HashIntfc(u"h");
    };
    lib->RegisterWatcher(&watcher);
    // Calls the notification directly to show that, before destruction, the hook finds every
    // entry.
    lib->ProgIdsChanged(1);
    EXPECT_TRUE(anyFound);

    // unique_ptr::reset stores nullptr before deleting the old object, so a hook reading through
    // lib would dereference null during destruction. The raw pointer still reaches the registry
    // being destroyed.
    TEmptyLibrary* raw = lib.get();
    watcher.onChange = [&] {
        anyFound = raw->StreamCipherIntfc(u"s") || raw->StreamCipherIntfc(u"u") ||
                   raw->BlockCipherIntfc(u"b") || raw->BlockChainingModelIntfc(u"c") ||
                   raw->HashIntfc(u"h");
    };
    const int before = watcher.calls;
    lib.reset();
    // The destructor notifies the watchers once, and by then every lookup gives nullptr, the
    // user-defined cipher's included.
    EXPECT_EQ(watcher.calls, before + 1);
    EXPECT_FALSE(anyFound);
}

TEST(CryptographicLibrary, CipherDisplayNamesFollowTheFlagsOfTheRightAlgorithm) {
    // With afBlockAdapter on the stream cipher, the name is the block cipher's in brackets and
    // follows the block cipher's flags, not the stream's. That is why the adapter's afStar does
    // not show in "[Twofish]".
    const TAlgorithmicFeatureSet adapterFlags{afStar, afBlockAdapter, afDoesNotNeedSalt};
    struct Case {
        std::u16string streamName;
        TAlgorithmicFeatureSet streamFlags;
        std::shared_ptr<IBlockCipher> block;
        std::u16string expected;
    };
    // %d takes a key size: 192 for the fake built with 128 and 192 and afDisplayNameOnKeySize, and
    // 128 for the Wide fake. afStar adds " *" and afNotImplementedYet adds " (not implemented
    // yet!)". Without a block cipher, or without the adapter flag, the stream's own name and flags
    // are used, and an empty stream name gives an empty result.
    const Case cases[] = {
        {u"Twofish", adapterFlags, Block(u"native.Twofish", u"Twofish"), u"[Twofish]"},
        {u"AES-%d", adapterFlags,
         std::make_shared<fakes::TFakeBlockCipher>(
             Named{u"AES-%d", u"native.AES-192", {afDisplayNameOnKeySize}}, 128, 192),
         u"[AES-192]"},
        {u"Wide-%d", adapterFlags, Block(u"x", u"Wide-%d", {afStar}), u"[Wide-128 *]"},
        {u"Draft", adapterFlags, Block(u"x", u"Draft", {afNotImplementedYet}),
         u"[Draft (not implemented yet!)]"},
        {u"Block mode", adapterFlags, nullptr, u"Block mode *"},
        {u"Base64",
         {afStar, afNotImplementedYet},
         Block(u"x", u"Ignored"),
         u"Base64 * (not implemented yet!)"},
        {u"", adapterFlags, Block(u"x", u"Twofish"), u""},
    };
    for (const Case& k : cases) {
        auto stream =
            std::make_shared<fakes::TFakeStreamCipher>(Named{k.streamName, u"s", k.streamFlags});
        EXPECT_EQ(TCryptographicLibrary::ComputeCipherDisplayName(stream.get(), k.block.get()),
                  k.expected);
    }
    // With neither algorithm given, the name is empty.
    EXPECT_EQ(TCryptographicLibrary::ComputeCipherDisplayName(nullptr, nullptr), u"");
}

TEST(CryptographicLibrary, ChainAndHashDisplayNames) {
    auto cbc = Chain(u"native.CBC", u"CBC", {afStar, afOpenSourceSoftware});
    auto draft = Chain(u"x", u"Draft", {afNotImplementedYet});
    // Chain names follow the same flag rules, and afOpenSourceSoftware adds nothing visible.
    EXPECT_EQ(TCryptographicLibrary::ComputeChainDisplayName(cbc.get()), u"CBC *");
    EXPECT_EQ(TCryptographicLibrary::ComputeChainDisplayName(draft.get()),
              u"Draft (not implemented yet!)");
    EXPECT_EQ(TCryptographicLibrary::ComputeChainDisplayName(nullptr), u"");

    auto sized = std::make_shared<fakes::TFakeHash>(Named{u"Tiger/%d", u"x", {afStar}}, 512);
    // A hash's %d is filled with its size, 512 for this fake.
    EXPECT_EQ(TCryptographicLibrary::ComputeHashDisplayName(sized.get()), u"Tiger/512 *");
    EXPECT_EQ(TCryptographicLibrary::ComputeHashDisplayName(nullptr), u"");
}

TEST(CryptographicLibrary, CipherChoicesPairAdaptersWithBlockCiphersOnceEach) {
    TEmptyLibrary lib;
    TEmptyLibrary child;
    child.SetParentLibrary(&lib);
    // The adapter is paired once with each block cipher found in the registry or its child.
    lib.RegisterStreamCipher(fakes::FakeAdapter());
    lib.RegisterStreamCipher(Stream(u"plain", {}, u"Plain"));
    lib.RegisterStreamCipher(Stream(u"hidden", {afForRunTimeOnly}, u"Hidden"));
    lib.RegisterBlockCipher(Block(u"native.Twofish", u"Twofish"));
    child.RegisterBlockCipher(Block(u"x.Blowfish", u"Blowfish"));
    // This entry repeats the parent's Twofish identifier in other letter case, so it is left out
    // of the choices.
    child.RegisterBlockCipher(Block(u"NATIVE.TWOFISH", u"Other Twofish"));
    // Shadowed by the parent's plain entry, just as afForRunTimeOnly keeps Hidden out of the list.
    child.RegisterStreamCipher(Stream(u"PLAIN", {}, u"Shadowed"));

    std::vector<std::u16string> names;
    std::vector<std::u16string> blockIds;
    for (const auto& choice : lib.GetCipherChoices()) {
        std::u16string name, streamId, blockId;
        bool isBlock = false;
        choice->GetChoiceParams(name, isBlock, streamId, blockId);
        EXPECT_EQ(isBlock, !blockId.empty());
        names.push_back(name);
        blockIds.push_back(blockId);
    }
    // Adapter pairs appear as bracketed block names, then plain stream ciphers under their own
    // name with an empty block identifier. isBlock is set exactly when a block identifier is.
    EXPECT_THAT(names, ElementsAre(u"[Twofish]", u"[Blowfish]", u"Plain"));
    EXPECT_THAT(blockIds, ElementsAre(u"native.Twofish", u"x.Blowfish", u""));
    child.SetParentLibrary(nullptr);
}

TEST(CryptographicLibrary, ChainAndHashChoicesDropDuplicatesAndRunTimeOnlyEntries) {
    TEmptyLibrary lib;
    auto cbc = Chain(u"native.CBC", u"CBC");
    auto cfb = Chain(u"native.CFB", u"CFB");
    lib.RegisterBlockChainingModel(cbc);
    // The display name "cbc" repeats "CBC" in other letter case, so only the first registered is
    // offered; the run-time-only entry is dropped as well.
    lib.RegisterBlockChainingModel(Chain(u"x.cbc2", u"cbc"));
    lib.RegisterBlockChainingModel(Chain(u"x.internal", u"Internal", {afForRunTimeOnly}));
    lib.RegisterBlockChainingModel(cfb);
    EXPECT_THAT(lib.GetChainChoices(), ElementsAre(cbc, cfb));

    auto sha1 = Hash(u"native.hash.SHA-1", u"SHA-1");
    lib.RegisterHash(sha1);
    // Same display name under another identifier, so only the first is offered.
    lib.RegisterHash(Hash(u"x.sha1", u"SHA-1"));
    EXPECT_THAT(lib.GetHashChoices(), ElementsAre(sha1));
}

TEST(CryptographicLibrary, ViewsListIdentifiersAndNamesAndIgnoreChanges) {
    TEmptyLibrary lib;
    lib.RegisterBlockChainingModel(Chain(u"native.ECB", u"ECB (with block padding)"));
    lib.RegisterBlockChainingModel(Chain(u"native.CBC", u"CBC"));
    lib.RegisterHash(Hash(u"native.hash.SHA-1", u"SHA-1"));

    // Views list the entries in registration order.
    EXPECT_THAT(lib.ChainModes_ByProgId().ToVector(), ElementsAre(u"native.ECB", u"native.CBC"));
    EXPECT_THAT(lib.ChainModes_ByDisplayName().ToVector(),
                ElementsAre(u"ECB (with block padding)", u"CBC"));
    EXPECT_THAT(lib.Hashs_ByDisplayName().ToVector(), ElementsAre(u"SHA-1"));
    EXPECT_EQ(lib.StreamCiphers_ByProgId().Count(), 0);

    // The views ignore edits: after Clear and Delete, the next view still counts both modes.
    lib.ChainModes_ByProgId().Clear();
    lib.ChainModes_ByProgId().Delete(0);
    EXPECT_EQ(lib.ChainModes_ByProgId().Count(), 2);
}

TEST(CryptographicLibrary, CustomCipherSettingsTellTheWatchersOnlyWhenTheyChange) {
    TEmptyLibrary lib;
    TCountingWatcher watcher;
    lib.RegisterWatcher(&watcher);
    // Repeating the same identifier or the same features does not notify. Here the identifier, the
    // seed size and the features each changed once, making 3 calls.
    lib.CustomCipher().SetProgId(u"a");
    lib.CustomCipher().SetProgId(u"a");
    lib.CustomCipher().SetSeedByteSize(8);
    lib.CustomCipher().SetFeatures({afStar});
    lib.CustomCipher().SetFeatures({afStar});
    EXPECT_EQ(watcher.calls, 3);
    lib.DegisterWatcher(&watcher);
}

} // namespace

namespace {

TEST(CryptographicLibrary, StartsWithTheStockAlgorithmsInOrder) {
    // The default constructor stocks one stream cipher, one block cipher, one hash and seven
    // chaining modes, listed in this order.
    TCryptographicLibrary lib;
    EXPECT_THAT(lib.StreamCiphers_ByProgId().ToVector(), ElementsAre(u"native.StreamToBlock"));
    EXPECT_THAT(lib.StreamCiphers_ByDisplayName().ToVector(), ElementsAre(u"Block mode"));
    EXPECT_THAT(lib.BlockCiphers_ByProgId().ToVector(), ElementsAre(u"native.Twofish"));
    EXPECT_THAT(lib.BlockCiphers_ByDisplayName().ToVector(), ElementsAre(u"Twofish"));
    EXPECT_THAT(lib.Hashs_ByProgId().ToVector(), ElementsAre(u"native.hash.SHA-1"));
    EXPECT_THAT(lib.Hashs_ByDisplayName().ToVector(), ElementsAre(u"SHA-1"));
    EXPECT_THAT(lib.ChainModes_ByProgId().ToVector(),
                ElementsAre(u"native.ECB", u"native.CBC", u"native.CFB", u"native.OFB",
                            u"native.CTR", u"native.CFB-8bit", u"native.PCBC"));
    EXPECT_THAT(lib.ChainModes_ByDisplayName().ToVector(),
                ElementsAre(u"ECB (with block padding)", u"CBC", u"CFB", u"OFB", u"CTR",
                            u"CFB 8-bit", u"PCBC"));
    EXPECT_NE(lib.BlockCipherIntfc(u"NATIVE.TWOFISH"), nullptr);
    EXPECT_EQ(lib.GetChainModesDisplayNames(u"native.cbc"), u"CBC");
    EXPECT_EQ(lib.GetStreamCipherDisplayNames(u"native.StreamToBlock"), u"Block mode");

    // The one stock combination offered for selection.
    const auto choices = lib.GetCipherChoices();
    ASSERT_EQ(choices.size(), 1U);
    std::u16string name, streamId, blockId;
    bool isBlock = false;
    choices[0]->GetChoiceParams(name, isBlock, streamId, blockId);
    EXPECT_EQ(name, u"[Twofish]");
    EXPECT_TRUE(isBlock);
    EXPECT_EQ(streamId, u"native.StreamToBlock");
    EXPECT_EQ(blockId, u"native.Twofish");

    // Each registry has its own algorithm objects.
    TCryptographicLibrary other;
    EXPECT_NE(other.BlockCipherIntfc(u"native.Twofish"), lib.BlockCipherIntfc(u"native.Twofish"));
}

} // namespace

} // namespace zweifisch
