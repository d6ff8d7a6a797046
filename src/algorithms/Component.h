#pragma once

#include <string>
#include <vector>

namespace zweifisch {

// Marker interface of the non-visual components.
class IQuon_Component {
public:
    virtual ~IQuon_Component() = default;
};

enum class TOperation { opInsert, opRemove };

// Base of the registry and the codec component: an optional owner that frees
// its owned components with itself, and removal notifications, so that a
// component holding a pointer to another hears when that one goes away.
class TQuon_BaseNonVisualComponent : public IQuon_Component {
public:
    explicit TQuon_BaseNonVisualComponent(TQuon_BaseNonVisualComponent* AOwner = nullptr);
    ~TQuon_BaseNonVisualComponent() override;

    TQuon_BaseNonVisualComponent(const TQuon_BaseNonVisualComponent&) = delete;
    TQuon_BaseNonVisualComponent& operator=(const TQuon_BaseNonVisualComponent&) = delete;

    [[nodiscard]] std::u16string About() const { return u"About ..."; }
    void SetAbout(const std::u16string& /*Value*/) {}

    [[nodiscard]] TQuon_BaseNonVisualComponent* Owner() const { return FOwner; }

    // AComponent is told (Notification with opRemove) when this component is
    // destroyed, until it asks to stop.
    void FreeNotification(TQuon_BaseNonVisualComponent* AComponent);
    void RemoveFreeNotification(TQuon_BaseNonVisualComponent* AComponent);

protected:
    virtual void Notification(TQuon_BaseNonVisualComponent* AComponent, TOperation Operation);

    // Tells every subscriber that this component goes away. Derived destructors
    // call it first, while the whole object is still intact; the base
    // destructor calls it again in case they did not (it runs only once).
    void NotifyRemoval();

private:
    TQuon_BaseNonVisualComponent* FOwner = nullptr;
    std::vector<TQuon_BaseNonVisualComponent*> FOwned;
    std::vector<TQuon_BaseNonVisualComponent*> FFreeNotifies;  // told when this one goes
    std::vector<TQuon_BaseNonVisualComponent*> FSubscriptions; // whose FFreeNotifies hold this one
    bool FRemovalNotified = false;
};

} // namespace zweifisch
