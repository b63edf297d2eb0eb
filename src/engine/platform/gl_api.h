// The OpenGL functions: libepoxy's loader on the desktop (a GL 3.3 core or ES 3.0 context),
// Emscripten's OpenGL ES 3.0 headers over the browser's WebGL 2 on the web.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
