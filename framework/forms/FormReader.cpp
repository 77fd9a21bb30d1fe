/*
 * Builds components from a parsed form definition and converts written values for the property
 * setters. TReader::Load works depth first, giving each component its properties before its
 * children are created. Setters come from the class registry and call back into the reader, either
 * to convert a value or to queue a fixup for a reference or event. Fixups run once the whole tree
 * exists, and the Loaded calls come last. One reader serves one Load, since its lists of
 * components and fixups keep their entries.
 */
#include "framework/forms/FormReader.h"

#include <limits>

namespace {

const std::pair<const char*, TColor> ColorNames[] = {
    {"clBlack", clBlack},     {"clWhite", clWhite},         {"clRed", clRed},
    {"clLime", clLime},       {"clBlue", clBlue},           {"clYellow", clYellow},
    {"clGray", clGray},       {"clSilver", clSilver},       {"clNone", clNone},
    {"clDefault", clDefault}, {"clWindow", clWindow},       {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace}, {"clBtnText", clBtnText},     {"clHighlight", clHighlight},
};

}

// Searches in order of publication, so the first of two equal names wins. The pointer leads into
// the table's vector and holds only until another method is published.
const TPublishedMethod* TMethodTable::Find(const std::string& name) const
{
    for (const auto& entry : FMethods)
        if (SameText(entry.first, name))
            return &entry.second;
    return nullptr;
}

TReader::TReader(const TClassRegistry& registry, TComponent& root) : FRegistry(registry), FRoot(root)
{
}

void TReader::Load(const std::string& text)
{
    const FormObject top = ParseFormDefinition(text);
    if (top.className != FRoot.ClassName())
        throw EReadError(top.line, "The definition describes a " + top.className + ", not a " + FRoot.ClassName() + ".");
    FRoot.BeginLoading();
    FLoaded.push_back(&FRoot);
    FRoot.SetName(top.name);
    ApplyProperties(FRoot, FRoot.ClassName(), top);
    CreateChildren(FRoot, top);
    // Every component exists by now, so a reference may name one that appears later in the text.
    // Running before Loaded means that references and handlers are already assigned there.
    for (const auto& fixup : FFixups)
        fixup();
    // The root comes first, then the others in order of creation, a parent before its children.
    for (TComponent* component : FLoaded)
        component->Loaded();
}

void TReader::CreateChildren(TComponent& parent, const FormObject& object)
{
    for (const FormObject& child : object.children) {
        const TClassInfo* info = FRegistry.Find(child.className);
        // A class registered as abstract has no factory and is refused like an unknown one.
        if (!info || !info->CanCreate())
            throw EReadError(child.line, "Unknown class " + child.className + ".");
        // Names must be unique in the whole form, not just among siblings, because FindReference
        // looks them up from the root.
        if (FRoot.FindComponent(child.name) || SameText(FRoot.Name(), child.name))
            throw EReadError(child.line, "A component named " + child.name + " already exists.");
        // The root is passed as owner at every depth, while the enclosing object becomes the
        // parent: a button in a panel gets the form as owner and the panel as parent.
        TComponent* component = info->Create(&FRoot);
        component->BeginLoading();
        FLoaded.push_back(component);
        component->SetName(child.name);
        component->SetParentComponent(&parent);
        ApplyProperties(*component, child.className, child);
        CreateChildren(*component, child);
    }
}

void TReader::ApplyProperties(TComponent& target, const std::string& className, const FormObject& object)
{
    for (const FormProperty& property : object.properties) {
        const TPropertySetter* setter = FRegistry.FindProperty(className, property.name);
        if (!setter)
            throw EReadError(property.line, "Unknown property " + property.name + " of " + className + ".");
        try {
            (*setter)(target, property.value, *this);
        } catch (const EReadError&) {
            // This error already carries a line and passes unchanged; other exceptions get the
            // property's line and name below.
            throw;
        } catch (const std::exception& error) {
            throw EReadError(property.line, property.name + ": " + error.what());
        }
    }
}

// Serves the fixups queued by Reference. The class check is what makes the static_cast there
// valid, so className must name T or a class derived from it; an empty className skips the check.
TComponent* TReader::FindReference(const std::string& name, const std::string& className, int line) const
{
    TComponent* component = SameText(FRoot.Name(), name) ? &FRoot : FRoot.FindComponent(name);
    if (!component)
        throw EReadError(line, "The component " + name + " does not exist.");
    if (!className.empty() && !component->InheritsFrom(className))
        throw EReadError(line, name + " is not a " + className + ".");
    return component;
}

const TPublishedMethod* TReader::FindMethod(const std::string& name, int line) const
{
    const TMethodTable* methods = FRoot.PublishedMethods();
    const TPublishedMethod* method = methods ? methods->Find(name) : nullptr;
    if (!method)
        throw EReadError(line, "The form has no handler named " + name + ".");
    return method;
}

long long TReader::Integer(const FormValue& value) const
{
    if (value.kind != FormValue::Kind::Integer)
        throw EReadError(value.line, "A number was expected.");
    return value.integer;
}

// With a 32-bit int, 2147483647 passes and 2147483648 throws instead of being cut down.
int TReader::Int(const FormValue& value) const
{
    const long long number = Integer(value);
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw EReadError(value.line, "The number " + std::to_string(number) + " is out of range.");
    return static_cast<int>(number);
}

// Numbers do not stand for truth values: 1 ends at the same error as an unknown name.
bool TReader::Bool(const FormValue& value) const
{
    if (value.kind == FormValue::Kind::Identifier) {
        if (SameText(value.text, "True"))
            return true;
        if (SameText(value.text, "False"))
            return false;
    }
    throw EReadError(value.line, "True or False was expected.");
}

std::string TReader::String(const FormValue& value) const
{
    if (value.kind != FormValue::Kind::String)
        throw EReadError(value.line, "A quoted text was expected.");
    return value.text;
}

std::string TReader::Identifier(const FormValue& value) const
{
    if (value.kind != FormValue::Kind::Identifier)
        throw EReadError(value.line, "A name was expected.");
    return value.text;
}

std::vector<std::string> TReader::Strings(const FormValue& value) const
{
    if (value.kind != FormValue::Kind::List)
        throw EReadError(value.line, "A list of texts in parentheses was expected.");
    return value.items;
}

// A number is taken as the colour value itself. Names must match ColorNames exactly, so clred is
// refused.
TColor TReader::Color(const FormValue& value) const
{
    if (value.kind == FormValue::Kind::Integer)
        return static_cast<TColor>(value.integer);
    const std::string name = Identifier(value);
    for (const auto& entry : ColorNames)
        if (name == entry.first)
            return entry.second;
    throw EReadError(value.line, "\"" + name + "\" is not a colour.");
}
