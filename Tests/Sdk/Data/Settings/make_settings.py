#!/usr/bin/env python3
"""Writes the settings fixtures of the data tests into this folder.

One settings document travels through every layer the loader knows:
Settings.xml is wrapped by the scrambling codec and links Video/Video.xml,
which is wrapped by the Blowfish codec (with the default key of the setting)
and links Keys.cfg, a plain cfg document. The same three files are written
loose under Data/, into Settings.zip and into Settings.rar (the RAR layout
comes from the file tests' fixture generator). Run it again after a change
and commit its output: the tests read the committed files.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "File", "Data"))
import make_fixtures  # noqa: E402  (the RAR block writer and the zip writer)

# ---- The scrambling codec (the kit's built-in key record) -------------------

SCRAMBLE_KEY = [0x4F1A, 0x93C2, 0x2B7D, 0xE065, 0x1C39, 0x7AA8, 0xD4F3, 0x0E96, 0x65B1, 0xB82C, 0x3947]
SCRAMBLE_HEADER = 0xA1C5379E
SCRAMBLE_START = 0x3A5C
SCRAMBLE_BOUND = 255


def scramble(data):
    out = bytearray(struct.pack("<I", SCRAMBLE_HEADER))
    state = SCRAMBLE_START
    for start in range(0, len(data), 22):
        block = bytearray(data[start : start + 22])
        for i in range(0, len(block) - 1, 2):
            word = (block[i] | block[i + 1] << 8) ^ SCRAMBLE_KEY[i // 2] ^ state
            block[i], block[i + 1] = word & 0xFF, word >> 8
        s1 = s2 = state
        for byte in block:
            s1 += byte
            if s1 >= SCRAMBLE_BOUND:
                s1 -= SCRAMBLE_BOUND
            s2 += s1
        state = (s1 & 0xFF) << 8 | (s2 % SCRAMBLE_BOUND)
        out += block
    return bytes(out)


# ---- Blowfish (the published cipher; tables from the digits of pi) ----------


def pi_words(count):
    """The first count 32-bit words of the fractional part of pi."""
    bits = count * 32 + 64
    one = 1 << bits

    def arctan_inv(x):
        total = term = one // x
        n, sign = 1, -1
        while term:
            term //= x * x
            total += sign * (term // (2 * n + 1))
            sign, n = -sign, n + 1
        return total

    frac = (16 * arctan_inv(5) - 4 * arctan_inv(239) - 3 * one) >> 64
    return [(frac >> (32 * (count - 1 - i))) & 0xFFFFFFFF for i in range(count)]


class Blowfish:
    def __init__(self, key):
        words = pi_words(18 + 1024)
        self.p = words[:18]
        self.s = [words[18 + 256 * b : 18 + 256 * (b + 1)] for b in range(4)]
        pos = 0
        for i in range(18):
            word = 0
            for _ in range(4):
                word = (word << 8) | key[pos]
                pos = (pos + 1) % len(key)
            self.p[i] ^= word
        left = right = 0
        for i in range(0, 18, 2):
            left, right = self.encrypt_block(left, right)
            self.p[i], self.p[i + 1] = left, right
        for box in self.s:
            for i in range(0, 256, 2):
                left, right = self.encrypt_block(left, right)
                box[i], box[i + 1] = left, right

    def f(self, x):
        s = self.s
        return ((((s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) & 0xFFFFFFFF) ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF]) & 0xFFFFFFFF

    def encrypt_block(self, left, right):
        for i in range(16):
            left ^= self.p[i]
            right ^= self.f(left)
            left, right = right, left
        left, right = right, left
        return left ^ self.p[17], right ^ self.p[16]


BLOWFISH_DEFAULT_KEY = bytes.fromhex("5B1F0C7E93A4D2286E0B47F1C9355AD3")
BLOWFISH_MAGIC = 0xAE32

assert "%08X%08X" % Blowfish(bytes(8)).encrypt_block(0, 0) == "4EF997456198DD78"


def blowfish(data):
    cipher = Blowfish(BLOWFISH_DEFAULT_KEY)
    padded = data + bytes(-len(data) % 8)
    out = bytearray(struct.pack("<II", BLOWFISH_MAGIC, len(data)))
    for i in range(0, len(padded), 8):
        left, right = struct.unpack(">II", padded[i : i + 8])
        out += struct.pack(">II", *cipher.encrypt_block(left, right))
    return bytes(out)


# ---- The documents ----------------------------------------------------------

SETTINGS = (
    b'<?xml version="1.0" encoding="ISO-8859-1"?>\r\n'
    b"<!-- The game's settings, as the loader sees them -->\r\n"
    b"<Game>\r\n"
    b'    <Output Type="File" Level="240"/>\r\n'
    b"    <Title>Caf&#233; &#060;Skarvel&#062;</Title>\r\n"
    b"    <Video>\r\n"
    b"        <link>Video/Video.xml</link>\r\n"
    b"    </Video>\r\n"
    b"    <Speed>1.5</Speed>\r\n"
    b"    <BigFiles>(Gui.zip,Sound.rar)</BigFiles>\r\n"
    b"</Game>\r\n"
)
VIDEO = (
    b"<Video>\r\n"
    b"    <Width>800</Width>\r\n"
    b"    <Height>600</Height>\r\n"
    b"    <Fullscreen>1</Fullscreen>\r\n"
    b"    <Camera Position=\"(1,2.5,-3)\"/>\r\n"
    b"    <Keys link=\"Keys.cfg\"/>\r\n"
    b"</Video>\r\n"
)
KEYS = b"Jump Space\r\nFire Mouse1\r\nTitle My Game  \r\n"

FILES = [
    ("Settings.xml", scramble(SETTINGS)),
    ("Video/Video.xml", blowfish(VIDEO)),
    ("Keys.cfg", KEYS),
]


def main():
    for name, data in FILES:
        path = os.path.join(HERE, "Data", *name.split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)
    make_fixtures.HERE = HERE
    make_fixtures.write_zip("Settings.zip", FILES)
    rar = make_fixtures.rar([make_fixtures.file_block(name.replace("/", "\\").encode(), data) for name, data in FILES])
    make_fixtures.write("Settings.rar", rar)


if __name__ == "__main__":
    main()
