# Writes OUT/service_worker.js from TEMPLATE with its cache named after the hash of the build's
# files: each new build gets a cache of its own, and the old one is dropped.
set(hashes "")
foreach(f pounce.js pounce.wasm pounce.data index.html page.js manifest.webmanifest)
  file(MD5 ${OUT}/${f} h)
  string(APPEND hashes ${h})
endforeach()
string(MD5 build_hash "${hashes}")
string(SUBSTRING ${build_hash} 0 12 POUNCE_BUILD_ID)
configure_file(${TEMPLATE} ${OUT}/service_worker.js @ONLY)
