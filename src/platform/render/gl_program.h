/*
 * Owns one OpenGL program for the object's whole life; copying is barred because two owners would
 * delete the same id.
 */
#pragma once
// A compiled and linked OpenGL shader program.
#include <string>

namespace platform::render {

class GlProgram {
public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool valid() const { return id_ != 0; }
    unsigned id() const { return id_; }
    int uniform(const char* name) const;

private:
    // Stays 0 unless linking succeeds.
    unsigned id_ = 0;
};

}  // namespace platform::render
