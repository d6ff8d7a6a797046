#include "algorithms/Component.h"

#include <algorithm>

namespace zweifisch {

TQuon_BaseNonVisualComponent::TQuon_BaseNonVisualComponent(TQuon_BaseNonVisualComponent* AOwner)
    : FOwner(AOwner) {
    if (FOwner != nullptr) {
        FOwner->FOwned.push_back(this);
    }
}

TQuon_BaseNonVisualComponent::~TQuon_BaseNonVisualComponent() {
    NotifyRemoval();
    // Owned components go first, newest last-in first-out; each removes
    // itself from FOwned in its own destructor.
    while (!FOwned.empty()) {
        delete FOwned.back(); // NOLINT(cppcoreguidelines-owning-memory): owner frees its components
    }
    if (FOwner != nullptr) {
        std::erase(FOwner->FOwned, this);
    }
}

void TQuon_BaseNonVisualComponent::FreeNotification(TQuon_BaseNonVisualComponent* AComponent) {
    if (AComponent == nullptr || AComponent == this) {
        return;
    }
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
        FFreeNotifies.push_back(AComponent);
        AComponent->FSubscriptions.push_back(this);
    }
}

void TQuon_BaseNonVisualComponent::RemoveFreeNotification(
    TQuon_BaseNonVisualComponent* AComponent) {
    if (AComponent != nullptr && std::erase(FFreeNotifies, AComponent) > 0) {
        std::erase(AComponent->FSubscriptions, this);
    }
}

void TQuon_BaseNonVisualComponent::Notification(TQuon_BaseNonVisualComponent* /*AComponent*/,
                                                TOperation /*Operation*/) {}

void TQuon_BaseNonVisualComponent::NotifyRemoval() {
    if (FRemovalNotified) {
        return;
    }
    FRemovalNotified = true;
    // A subscriber may change subscriptions while being told; take each one
    // out of the list before telling it.
    while (!FFreeNotifies.empty()) {
        TQuon_BaseNonVisualComponent* subscriber = FFreeNotifies.front();
        FFreeNotifies.erase(FFreeNotifies.begin());
        std::erase(subscriber->FSubscriptions, this);
        subscriber->Notification(this, TOperation::opRemove);
    }
    // Components this one listens to must not tell it anything any more.
    while (!FSubscriptions.empty()) {
        TQuon_BaseNonVisualComponent* source = FSubscriptions.back();
        FSubscriptions.pop_back();
        std::erase(source->FFreeNotifies, this);
    }
}

} // namespace zweifisch
