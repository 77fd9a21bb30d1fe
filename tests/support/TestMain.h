#pragma once

// Every test executable runs its tests inside one application object on Qt's offscreen platform.
int RunAllTests(int argc, char** argv);
