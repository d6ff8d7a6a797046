#pragma once

#include <utility>

namespace zweifisch {

// Runs an action when the scope it is declared in ends, however it ends:
// closing a descriptor, restoring a setting. The action must not throw.
template <typename Action> class TScopeExit {
public:
    explicit TScopeExit(Action action) noexcept : FAction(std::move(action)) {}
    ~TScopeExit() { FAction(); }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;
    TScopeExit(TScopeExit&&) = delete;
    TScopeExit& operator=(TScopeExit&&) = delete;

private:
    Action FAction;
};

} // namespace zweifisch
