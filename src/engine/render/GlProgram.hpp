#pragma once
// A shader program from the sources of its two stages, for the renderer's passes. Needs the GL
// context current; throws std::runtime_error with the compiler's message if a stage does not
// compile or the program does not link. `what` names the pass in that message.

namespace fw {

unsigned linkGlProgram(const char* vertexSource, const char* fragmentSource, const char* what);

}  // namespace fw
