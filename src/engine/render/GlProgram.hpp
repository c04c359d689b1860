#pragma once
// A shader program from the sources of its two stages, for the renderer's passes. Needs the GL
// context current.

namespace fw {

// The linked program's name. Throws std::runtime_error with the driver's message when a stage does
// not compile or the program does not link; nothing is left behind then. `what` names the pass in
// that message.
unsigned linkGlProgram(const char* vertexSource, const char* fragmentSource, const char* what);

}  // namespace fw
