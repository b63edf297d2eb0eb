// Mesa's driver frees some blocks only when its library unloads; name the libraries it uses.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa\nleak:swrast_dri\nleak:libgallium\nleak:libLLVM\nleak:libglapi\n";
}
