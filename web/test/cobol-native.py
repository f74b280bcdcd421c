#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# COBOL's editing by the native library, for the npm package's tests to
# compare with: a JSON array of cases on standard input, each
# {"value": HEX, "picture": HEX, "flags": N, "utf8": BOOL}; a JSON array of
# {"text": HEX, "status": N, "code": N, "message": TEXT} on standard output.
#   python3 cobol-native.py LIBRVNUMEDIT.so < cases.json
import ctypes
import json
import sys


class Error(ctypes.Structure):
    _fields_ = [("code", ctypes.c_int), ("message", ctypes.c_char * 256)]


def main():
    if len(sys.argv) != 2:
        print("usage: cobol-native.py LIBRVNUMEDIT.so < cases.json", file=sys.stderr)
        return 2
    lib = ctypes.CDLL(sys.argv[1])
    signature = [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_char_p, ctypes.c_size_t,
                 ctypes.c_uint, ctypes.c_char_p, ctypes.c_size_t,
                 ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(Error)]
    edits = {}
    for utf8, name in ((False, "rvnumedit_cobol_edit"), (True, "rvnumedit_cobol_edit_utf8")):
        edit = getattr(lib, name)
        edit.argtypes = signature
        edit.restype = ctypes.c_size_t
        edits[utf8] = edit
    results = []
    for case in json.load(sys.stdin):
        value = bytes.fromhex(case["value"])
        picture = bytes.fromhex(case["picture"])
        status = ctypes.c_uint()
        error = Error()
        capacity = 16
        while True:
            out = ctypes.create_string_buffer(capacity)
            length = edits[case["utf8"]](value, len(value), picture, len(picture), case["flags"],
                                         out, capacity, ctypes.byref(status), ctypes.byref(error))
            if error.code != 1:  # RVNUMEDIT_BUFFER_TOO_SMALL: the length it needs
                break
            capacity = length + 1
        results.append({
            "text": out.raw[:length].hex() if error.code == 0 else "",
            "status": status.value,
            "code": error.code,
            "message": error.message.decode("utf-8"),
        })
    json.dump(results, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
