#pragma once

#include "framework/core/CharClass.h"
#include "framework/core/Types.h"

#include <string>
#include <string_view>
#include <vector>

class TMethodTable;

// Root of the layer's classes: a class name that can be compared as a string.
class TObject {
public:
    static constexpr const char StaticClassName[] = "TObject";
    virtual ~TObject() = default;
    virtual std::string ClassName() const { return StaticClassName; }
    virtual bool InheritsFrom(std::string_view className) const { return className == "TObject"; }
};

// Declares the class name of a layer class and its place in the inheritance chain.
#define LAYER_CLASS(Name, Base)                                                            \
public:                                                                                    \
    using inherited = Base;                                                                \
    static constexpr const char StaticClassName[] = #Name;                                 \
    std::string ClassName() const override { return StaticClassName; }                     \
    bool InheritsFrom(std::string_view className) const override                          \
    {                                                                                      \
        return className == #Name || Base::InheritsFrom(className);                        \
    }                                                                                      \
                                                                                           \
private:

enum TComponentStateFlag { csLoading = 1, csDestroying = 2 };
using TComponentState = unsigned;

// An object with an owner, a name unique among its owner's components and a tag.
// An owner destroys what it owns, last created first.
class TComponent : public TObject {
    LAYER_CLASS(TComponent, TObject)
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    // Throws when another component of the same owner has the name (compared without case).
    void SetName(const std::string& name);
    long Tag() const { return FTag; }
    void SetTag(long tag) { FTag = tag; }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(index); }
    int ComponentIndex() const;
    // The owned component with this name, compared without regard to case; nullptr if none.
    TComponent* FindComponent(std::string_view name) const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    void DestroyComponents();

    TComponentState ComponentState() const { return FState; }
    bool IsLoading() const { return (FState & csLoading) != 0; }
    bool IsDestroying() const { return (FState & csDestroying) != 0; }
    // Called by the form reader around loading; Loaded runs once all references are resolved.
    void BeginLoading() { FState |= csLoading; }
    virtual void Loaded() { FState &= ~csLoading; }

    // Where a form definition nests this component under another.
    virtual void SetParentComponent(TComponent* parent);
    // Handlers that a form definition's event properties may name; none by default.
    virtual const TMethodTable* PublishedMethods() const { return nullptr; }

protected:
    void MarkDestroying() { FState |= csDestroying; }

private:
    TComponent* FOwner = nullptr;
    std::string FName;
    long FTag = 0;
    TComponentState FState = 0;
    std::vector<TComponent*> FComponents;
};
