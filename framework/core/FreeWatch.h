#pragma once

#include "framework/core/Component.h"

#include <functional>

// Watches a component without owning it: the watch is owned by the watched component, so it is
// destroyed along with it and then runs its handler. A disarmed watch runs nothing.
class TFreeWatch : public TComponent {
    LAYER_CLASS(TFreeWatch, TComponent)
public:
    TFreeWatch(TComponent* watched, std::function<void()> freed) : TComponent(watched), FFreed(std::move(freed)) {}
    ~TFreeWatch() override
    {
        if (FFreed)
            FFreed();
    }
    void Disarm() { FFreed = nullptr; }

private:
    std::function<void()> FFreed;
};

// A reference to a component, not owned, that becomes nullptr when the component is destroyed.
template <class T>
class TWatched {
public:
    TWatched() = default;
    TWatched(const TWatched&) = delete;
    TWatched& operator=(const TWatched&) = delete;
    ~TWatched() { Reset(); }

    T* Get() const { return FTarget; }
    void Set(T* target)
    {
        if (target == FTarget)
            return;
        Reset();
        FTarget = target;
        if (target)
            FWatch = new TFreeWatch(target, [this] {
                FTarget = nullptr;
                FWatch = nullptr;
            });
    }
    void Reset()
    {
        if (FWatch) {
            FWatch->Disarm();
            delete FWatch;
            FWatch = nullptr;
        }
        FTarget = nullptr;
    }

private:
    T* FTarget = nullptr;
    TFreeWatch* FWatch = nullptr;
};
