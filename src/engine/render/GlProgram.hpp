#pragma once
// Builds a GL shader program from a vertex and a fragment shader's source. Needs a current context.

namespace fw {

// The linked program's name. Throws std::runtime_error with the driver's message when a shader does
// not compile or the program does not link; nothing is left behind then.
unsigned linkGlProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace fw
