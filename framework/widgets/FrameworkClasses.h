#pragma once

class TClassRegistry;

// Registers the layer's own classes: components, controls, forms, menus and standard controls.
void RegisterFrameworkClasses(TClassRegistry& registry);
