/*
 * Keeps the tree of owners and owned components. The owner's list and the component's back pointer
 * change together in InsertComponent and RemoveComponent, and destruction relies on both.
 * Destroying an owner deletes what it owns, so owned components must come from new.
 */
#include "framework/core/Component.h"

#include "framework/core/Exceptions.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner)
{
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    MarkDestroying();
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents()
{
    // Each destroyed component removes itself from the list, which may also lose others.
    while (!FComponents.empty())
        delete FComponents.back();
}

void TComponent::SetName(const std::string& name)
{
    if (name == FName)
        return;
    if (!name.empty() && FOwner) {
        // The search ignores case, so changing "edit" to "Edit" finds this component itself, which
        // is allowed.
        TComponent* other = FOwner->FindComponent(name);
        if (other && other != this)
            throw Exception("A component named " + name + " already exists.");
    }
    FName = name;
}

int TComponent::ComponentIndex() const
{
    if (!FOwner)
        return -1;
    auto& list = FOwner->FComponents;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    // Otherwise an empty name would match the first unnamed component.
    if (name.empty())
        return nullptr;
    for (TComponent* component : FComponents)
        if (SameText(component->FName, name))
            return component;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    // Leaving the old owner first keeps two owners from deleting the same component.
    if (component->FOwner)
        component->FOwner->RemoveComponent(component);
    FComponents.push_back(component);
    component->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* component)
{
    auto it = std::find(FComponents.begin(), FComponents.end(), component);
    if (it == FComponents.end())
        return;
    // Only unlinks: the component lives on without an owner.
    FComponents.erase(it);
    component->FOwner = nullptr;
}

void TComponent::SetParentComponent(TComponent*)
{
}
