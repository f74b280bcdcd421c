// SPDX-License-Identifier: MIT
// Loads the library as the page's head is read, before the form: the
// module is compiled and instantiated while there is nothing to lay out
// yet, and the form converts from its first paint. Runs inside
// web/build.mjs's first script, after core.js, with `wasmBase64` defined;
// gives the library's interface, or a promise of it, or throws.

function wasmFromBase64(text) {
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

function load() {
  const bytes = wasmFromBase64(wasmBase64);
  const instantiate = (module) => bind(new WebAssembly.Instance(module, wasmImports(module)));
  // At once where the browser compiles on this thread (the module is
  // small); else in the background.
  try {
    return instantiate(new WebAssembly.Module(bytes));
  } catch (e) {
    if (!(e instanceof RangeError)) throw e;
    return WebAssembly.compile(bytes).then(instantiate);
  }
}
