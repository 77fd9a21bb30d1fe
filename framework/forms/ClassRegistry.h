#pragma once

#include "framework/core/Component.h"
#include "framework/forms/FormParser.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class TReader;
template <class T>
class TClassBuilder;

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

    // Publishes a property under a name; the setter reads the value through the reader.
    void AddProperty(const std::string& name, TPropertySetter setter) { FProperties[name] = std::move(setter); }
    const TPropertySetter* FindProperty(const std::string& name) const;

private:
    std::string FName;
    std::string FParent;
    std::function<TComponent*(TComponent*)> FCreate;
    std::map<std::string, TPropertySetter> FProperties;
};

// The classes a form definition may name, each with its parent class for inherited properties. Names
// come from the classes themselves; publishing properties needs framework/forms/ClassBuilder.h.
class TClassRegistry {
public:
    template <class T>
    TClassBuilder<T> Register()
    {
        return TClassBuilder<T>(Add(TClassInfo(T::StaticClassName, T::inherited::StaticClassName,
                                               [](TComponent* owner) -> TComponent* { return new T(owner); })));
    }
    // A class that is only a base of others: it has properties but cannot be created.
    template <class T>
    TClassBuilder<T> RegisterAbstract()
    {
        return TClassBuilder<T>(Add(TClassInfo(T::StaticClassName, T::inherited::StaticClassName, nullptr)));
    }
    const TClassInfo* Find(const std::string& name) const;
    // Gives a registered class's property another setter, e.g. one that reads a picture from
    // elsewhere; throws Exception when the class is not registered.
    void ReplaceProperty(const std::string& className, const std::string& property, TPropertySetter setter);
    // The setter for a property of a class or of one of its ancestors; nullptr if none.
    const TPropertySetter* FindProperty(const std::string& className, const std::string& property) const;

private:
    TClassInfo& Add(TClassInfo info);

    std::map<std::string, std::unique_ptr<TClassInfo>> FClasses;
};
