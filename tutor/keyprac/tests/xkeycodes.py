#!/usr/bin/env python3
"""Presses keys by their X keycodes through XTEST, as a physical keyboard
sends them: the key is named by a keysym it carries (KP_8 names the keypad's
8 key), but no keysym is sent, so Num Lock is never switched to reach it.

  xkeycodes.py numlock on|off   Num Lock set, by the Num_Lock key if needed
  xkeycodes.py numlock          prints on or off
  xkeycodes.py key NAME...      each named key pressed and released

The first two and the last may follow one another in one run, in their
order, as "numlock off key KP_4 KP_7 numlock on key KP_Enter": one process
for a whole drill's keys.

It needs the standard library alone, so it may be run with python3 -S.
"""
import ctypes
import ctypes.util
import sys
import time



def library(name, soname):
    # By its usual file name first: find_library runs ldconfig, a process a
    # call, which costs more than the keys pressed.
    try:
        return ctypes.CDLL(soname)
    except OSError:
        return ctypes.CDLL(ctypes.util.find_library(name) or soname)


x11 = library("X11", "libX11.so.6")
xtst = library("Xtst", "libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 2 + [ctypes.c_void_p] * 4 + [
    ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no display")


def keycode(name):
    sym = x11.XStringToKeysym(name.encode())
    code = x11.XKeysymToKeycode(display, sym) if sym else 0
    if not code:
        sys.exit("no key carries " + name)
    return code


def press(code):
    xtst.XTestFakeKeyEvent(display, code, 1, 0)
    xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XSync(display, 0)


def numlock_on():
    root = x11.XDefaultRootWindow(display)
    w1, w2 = ctypes.c_ulong(), ctypes.c_ulong()
    i = [ctypes.c_int() for _ in range(4)]
    mask = ctypes.c_uint()
    x11.XQueryPointer(display, root, ctypes.byref(w1), ctypes.byref(w2), *[ctypes.byref(v) for v in i],
                      ctypes.byref(mask))
    return bool(mask.value & 0x10)  # Mod2, where Num Lock sits


def set_numlock(want):
    if numlock_on() != want:
        press(keycode("Num_Lock"))
        time.sleep(0.15)
    if numlock_on() != want:
        sys.exit("Num Lock stays " + ("on" if not want else "off"))


words = sys.argv[1:]
if words == ["numlock"]:
    print("on" if numlock_on() else "off")
    sys.exit()
if not words:
    sys.exit(__doc__)
while words:
    command = words.pop(0)
    if command == "numlock" and words[:1] in (["on"], ["off"]):
        set_numlock(words.pop(0) == "on")
    elif command == "key":
        while words and words[0] not in ("numlock", "key"):
            press(keycode(words.pop(0)))
            time.sleep(0.15)
    else:
        sys.exit(__doc__)
