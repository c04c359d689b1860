/*
 * Compiles both shaders, links them and returns a program that the caller owns and must delete.
 * Each failure path reads the driver's log first, then frees what exists so far and throws.
 */
#include "engine/render/GlProgram.hpp"

#include <epoxy/gl.h>

#include <stdexcept>
#include <string>

namespace fw {

namespace {

unsigned compile(GLenum kind, const char* source) {
    const unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024];
        // The log is cut to fit the buffer, its terminating zero included.
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + text);
    }
    return shader;
}

}  // namespace

unsigned linkGlProgram(const char* vertexSource, const char* fragmentSource) {
    const unsigned vs = compile(GL_VERTEX_SHADER, vertexSource);
    unsigned fs = 0;
    // Without this catch, a fragment shader that fails to compile would leak the vertex shader.
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    const unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go when the program does, whether
    // linking worked or not.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[1024];
        glGetProgramInfoLog(program, sizeof text, nullptr, text);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("shader program does not link: ") + text);
    }
    return program;
}

}  // namespace fw
