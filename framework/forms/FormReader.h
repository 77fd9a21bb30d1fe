#pragma once

#include "framework/forms/ClassRegistry.h"
#include "framework/core/Types.h"
#include "framework/core/Exceptions.h"

#include <any>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class TForm;

// How a form definition spells the values of an enumeration.
template <class E>
using TNameTable = std::span<const std::pair<const char*, E>>;

// A handler that a form publishes by name, for event properties to bind to: a std::function of
// whatever signature the event has. The reader knows no signature; an event property binds only to
// a handler of exactly its own type.
using TPublishedMethod = std::any;

// Builds a component tree from a form definition into an existing root: creates the objects
// through the class registry, applies properties in file order, resolves references and binds
// events once everything exists, and runs no handler while loading.
class TReader {
public:
    TReader(const TClassRegistry& registry, TComponent& root);

    // Parses and applies a whole definition; throws EReadError naming the line.
    void Load(const std::string& text);

    // Value conversions for property setters; each throws EReadError naming the value's line.
    long long Integer(const FormValue& value) const;
    int Int(const FormValue& value) const;
    bool Bool(const FormValue& value) const;
    std::string String(const FormValue& value) const;
    std::string Identifier(const FormValue& value) const;
    std::vector<std::string> Strings(const FormValue& value) const;
    TColor Color(const FormValue& value) const;
    template <class E>
    E Enum(const FormValue& value, TNameTable<E> names) const
    {
        const std::string name = Identifier(value);
        for (const auto& entry : names)
            if (name == entry.first)
                return entry.second;
        throw EReadError(value.line, "\"" + name + "\" is not a valid value here.");
    }
    template <class E>
    unsigned Set(const FormValue& value, TNameTable<E> names) const
    {
        if (value.kind != FormValue::Kind::Set)
            throw EReadError(value.line, "A set in brackets was expected.");
        unsigned result = 0;
        for (const std::string& item : value.items) {
            FormValue one{FormValue::Kind::Identifier, 0, item, {}, {}, value.line};
            result |= static_cast<unsigned>(Enum<E>(one, names));
        }
        return result;
    }

    // Assigns a reference to another component once all components exist.
    template <class T>
    void Reference(const FormValue& value, const std::string& className, std::function<void(T*)> assign)
    {
        const std::string name = Identifier(value);
        FFixups.push_back([this, name, className, assign, line = value.line] {
            assign(static_cast<T*>(FindReference(name, className, line)));
        });
    }
    // Binds an event property to a handler that the root form publishes, once loading is done.
    template <class Handler>
    void Event(const FormValue& value, std::function<void(Handler)> assign)
    {
        const std::string name = Identifier(value);
        FFixups.push_back([this, name, assign, line = value.line] {
            const TPublishedMethod* method = FindMethod(name, line);
            const Handler* handler = std::any_cast<Handler>(method);
            if (!handler)
                throw EReadError(line, "The handler " + name + " does not fit this event.");
            assign(*handler);
        });
    }

private:
    void ApplyProperties(TComponent& target, const std::string& className, const FormObject& object);
    void CreateChildren(TComponent& parent, const FormObject& object);
    TComponent* FindReference(const std::string& name, const std::string& className, int line) const;
    const TPublishedMethod* FindMethod(const std::string& name, int line) const;

    const TClassRegistry& FRegistry;
    TComponent& FRoot;
    std::vector<TComponent*> FLoaded;
    std::vector<std::function<void()>> FFixups;
};

// Methods a form publishes to its definition's event properties.
class TMethodTable {
public:
    template <class Result, class... Arguments>
    void Publish(const std::string& name, std::function<Result(Arguments...)> method)
    {
        FMethods.emplace_back(name, std::move(method));
    }
    const TPublishedMethod* Find(const std::string& name) const;

private:
    std::vector<std::pair<std::string, TPublishedMethod>> FMethods;
};
