#pragma once
// OpenGL 3.3 core entry points. Mesa's GLVND libOpenGL exports them all, so no loader is needed;
// included only by render sources, never by a public header.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
