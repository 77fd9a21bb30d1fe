#pragma once

#include "framework/core/Component.h"
#include "framework/forms/FormParser.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class TReader;

using TPropertySetter = std::function<void(TComponent& target, const FormValue& value, TReader& reader)>;

// What a form definition may create of one class: its factory and its published properties.
class TClassInfo {
public:
    TClassInfo(std::string name, std::string parent, std::function<TComponent*(TComponent*)> create)
        : FName(std::move(name)), FParent(std::move(parent)), FCreate(std::move(create)) {}

    const std::string& Name() const { return FName; }
    const std::string& Parent() const { return FParent; }
    TComponent* Create(TComponent* owner) const { return FCreate ? FCreate(owner) : nullptr; }
    bool CanCreate() const { return static_cast<bool>(FCreate); }

    // Publishes a property of class T under a name; the setter reads the value through the reader.
    template <class T>
    TClassInfo& Property(const std::string& name, std::function<void(T&, const FormValue&, TReader&)> setter)
    {
        FProperties[name] = [setter](TComponent& target, const FormValue& value, TReader& reader) {
            setter(static_cast<T&>(target), value, reader);
        };
        return *this;
    }
    const TPropertySetter* FindProperty(const std::string& name) const;

private:
    std::string FName;
    std::string FParent;
    std::function<TComponent*(TComponent*)> FCreate;
    std::map<std::string, TPropertySetter> FProperties;
};

// The classes a form definition may name, each with its parent class for inherited properties.
class TClassRegistry {
public:
    template <class T>
    TClassInfo& Register(const std::string& name, const std::string& parent)
    {
        return Add(TClassInfo(name, parent, [](TComponent* owner) -> TComponent* { return new T(owner); }));
    }
    // A class that is only a base of others: it has properties but cannot be created.
    TClassInfo& RegisterAbstract(const std::string& name, const std::string& parent)
    {
        return Add(TClassInfo(name, parent, nullptr));
    }
    const TClassInfo* Find(const std::string& name) const;
    // The setter for a property of a class or of one of its ancestors; nullptr if none.
    const TPropertySetter* FindProperty(const std::string& className, const std::string& property) const;

private:
    TClassInfo& Add(TClassInfo info);

    std::map<std::string, std::unique_ptr<TClassInfo>> FClasses;
};

// Registers the layer's own classes: components, controls, forms, menus and standard controls.
void RegisterFrameworkClasses(TClassRegistry& registry);
