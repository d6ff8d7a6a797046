#pragma once

#include "cryptography/ProgIdText.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace zweifisch {

// One of the registry's lists: algorithms of one kind in registration order,
// found by identifier ignoring letter case.
template <typename I> class TAlgorithmList {
public:
    using TItems = std::vector<std::shared_ptr<I>>;

    [[nodiscard]] const TItems& Items() const { return FItems; }

    [[nodiscard]] std::shared_ptr<I> Find(const std::u16string& progId) const {
        const auto it = FindId(progId);
        return it != FItems.end() ? *it : nullptr;
    }

    // The same object again changes nothing and gives false; otherwise the
    // entry of the same identifier makes way and the registrant goes last.
    bool Register(const std::shared_ptr<I>& registrant) {
        if (registrant == nullptr ||
            std::find(FItems.begin(), FItems.end(), registrant) != FItems.end()) {
            return false;
        }
        if (const auto same = FindId(registrant->ProgId()); same != FItems.end()) {
            FItems.erase(same);
        }
        FItems.push_back(registrant);
        return true;
    }

    void Deregister(const std::shared_ptr<I>& registrant) { std::erase(FItems, registrant); }

    // Stocking: appends as they come, without the identifier check.
    void Append(const TItems& items) { FItems.insert(FItems.end(), items.begin(), items.end()); }

    // Of several entries with one identifier, only the first stays.
    static TItems FirstPerId(const TItems& items) {
        TAlgorithmList kept;
        for (const auto& item : items) {
            if (kept.FindId(item->ProgId()) == kept.FItems.end()) {
                kept.FItems.push_back(item);
            }
        }
        return kept.FItems;
    }

private:
    typename TItems::const_iterator FindId(const std::u16string& progId) const {
        return std::find_if(FItems.begin(), FItems.end(), [&](const std::shared_ptr<I>& item) {
            return SameText(item->ProgId(), progId);
        });
    }

    TItems FItems;
};

} // namespace zweifisch
