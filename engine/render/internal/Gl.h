#pragma once
// OpenGL 3.3 core entry points. Mesa's GLVND libOpenGL exports them all, so no loader is needed;
// included only by render sources, never by a public header.
#ifdef __EMSCRIPTEN__
// WebGL 2 is OpenGL ES 3.0: the same calls, GLSL ES 3.00 shaders (see GlProgram).
#include <GLES3/gl3.h>
#define METRO_GL_ES 1
#define glClearDepth glClearDepthf
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
