#!/usr/bin/env python3
"""Writes the archive fixtures of the file tests into this folder.

Nothing on the build machines writes RAR, so the RAR files are put together
here byte by byte after the public RAR 4.x block layout and the public RAR 5.0
archive format, with every entry stored and the header and data CRCs computed
as the formats require. The zip files come from Python's zipfile. Run it again after a change
and commit its output: the tests read the committed files.
"""

import os
import struct
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

MARKER = b"Rar!\x1a\x07\x00"
MAIN_HEAD = 0x73
FILE_HEAD = 0x74
ENDARC_HEAD = 0x7B

LONG_BLOCK = 0x8000
LHD_DIRECTORY = 0x00E0
HOST_WIN32 = 2
METHOD_STORE = 0x30
UNPACK_VERSION = 29
DOS_TIME = (2007 - 1980) << 25 | 6 << 21 | 15 << 16 | 12 << 11 | 30 << 5
ATTR_FILE = 0x20
ATTR_DIRECTORY = 0x10


def block(head_type, flags, body):
    """A block header: CRC16 (low half of the CRC-32 of everything after it), type, flags, size, body."""
    after_crc = struct.pack("<BHH", head_type, flags, 7 + len(body)) + body
    return struct.pack("<H", zlib.crc32(after_crc) & 0xFFFF) + after_crc


def main_header():
    return block(MAIN_HEAD, 0, struct.pack("<HI", 0, 0))


def file_block(name, data, directory=False):
    """A stored file: its header followed by its bytes. name is bytes in the OEM code page."""
    crc = zlib.crc32(data)
    body = struct.pack(
        "<IIBIIBBHI",
        len(data),  # packed size
        len(data),  # unpacked size
        HOST_WIN32,
        crc,
        DOS_TIME,
        UNPACK_VERSION,
        METHOD_STORE,
        len(name),
        ATTR_DIRECTORY if directory else ATTR_FILE,
    )
    flags = LONG_BLOCK | (LHD_DIRECTORY if directory else 0)
    return block(FILE_HEAD, flags, body + name) + data


def end_block():
    return block(ENDARC_HEAD, 0x4000, b"")


def rar(entries):
    return MARKER + main_header() + b"".join(entries) + end_block()


LAYOUT = b"<GUILayout>\r\n  <Window Type=\"DefaultWindow\" Name=\"Main\"/>\r\n</GUILayout>\r\n"
CONFIG = b"<Config>\r\n  <Screen Width=\"800\" Height=\"600\"/>\r\n</Config>\r\n"
CAFE = b"caf\x82 au lait\n"
EVIL = b"outside the archive's folder\n"


def basic_rar():
    return rar(
        [
            file_block(b"Gui", b"", directory=True),
            file_block(b"Gui\\Main.layout", LAYOUT),
            file_block(b"Config.xml", CONFIG),
            file_block(b"Caf\x82.txt", CAFE),
            file_block(b"Empty.txt", b""),
            file_block(b"config.XML", b"a second entry with the same key\n"),
        ]
    )


def traversal_rar():
    return rar(
        [
            file_block(b"Inside.txt", b"inside\n"),
            file_block(b"..\\Evil.txt", EVIL),
            file_block(b"Gui\\..\\..\\Evil2.txt", EVIL),
            file_block(b"\\Rooted.txt", EVIL),
            file_block(b"C:\\Drive.txt", EVIL),
        ]
    )


RAR5_SIGNATURE = b"Rar!\x1a\x07\x01\x00"
RAR5_MAIN = 1
RAR5_FILE = 2
RAR5_END = 5
RAR5_HAS_EXTRA = 0x0001
RAR5_HAS_DATA = 0x0002
RAR5_DIRECTORY = 0x0001
RAR5_HAS_TIME = 0x0002
RAR5_HAS_CRC = 0x0004
RAR5_UNIX_TIME = 1181910600  # 2007-06-15 12:30 UTC
# File system redirection: an extra area record of this type, then the kind.
RAR5_EXTRA_REDIRECTION = 5
RAR5_UNIX_SYMLINK = 1
RAR5_HARD_LINK = 4
RAR5_FILE_COPY = 5


def vint(value):
    """RAR 5 variable-length integer: 7 bits a byte, lowest first, high bit set on all but the last."""
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def rar5_block(head_type, fields, data=None, extra=b""):
    """CRC32 of the size and the header, the header size, then type, flags, extra area size, data size,
    fields, extra area; the data after.

    File blocks always carry a data size, 0 for folders and empty files, as RAR writes them."""
    flags = (RAR5_HAS_DATA if data is not None else 0) | (RAR5_HAS_EXTRA if extra else 0)
    header = vint(head_type) + vint(flags) + (vint(len(extra)) if extra else b"")
    header += (vint(len(data)) if data is not None else b"") + fields + extra
    size = vint(len(header))
    return struct.pack("<I", zlib.crc32(size + header)) + size + header + (data or b"")


def rar5_file(name, data, directory=False):
    """A stored file (compression information 0) made on Windows; name is UTF-8 with "/" separators."""
    if directory:
        fields = vint(RAR5_DIRECTORY | RAR5_HAS_TIME) + vint(0) + vint(ATTR_DIRECTORY)
        fields += struct.pack("<I", RAR5_UNIX_TIME)
    else:
        fields = vint(RAR5_HAS_TIME | RAR5_HAS_CRC) + vint(len(data)) + vint(ATTR_FILE)
        fields += struct.pack("<II", RAR5_UNIX_TIME, zlib.crc32(data))
    fields += vint(0) + vint(0) + vint(len(name)) + name
    return rar5_block(RAR5_FILE, fields, data)


def rar5_redirection(name, kind, target, size):
    """A file header without data that names another entry (a link or a copy), as RAR 5 writes them:
    the unpacked size is the target's, the extra area holds the kind, no flags and the target's name."""
    record = vint(RAR5_EXTRA_REDIRECTION) + vint(kind) + vint(0) + vint(len(target)) + target
    extra = vint(len(record)) + record
    fields = vint(RAR5_HAS_TIME) + vint(size) + vint(ATTR_FILE) + struct.pack("<I", RAR5_UNIX_TIME)
    fields += vint(0) + vint(0) + vint(len(name)) + name
    return rar5_block(RAR5_FILE, fields, b"", extra)


def rar5(entries):
    return RAR5_SIGNATURE + rar5_block(RAR5_MAIN, vint(0)) + b"".join(entries) + rar5_block(RAR5_END, vint(0))


def basic_rar5():
    return rar5(
        [
            rar5_file(b"Gui", b"", directory=True),
            rar5_file(b"Gui/Main.layout", LAYOUT),
            rar5_file(b"Config.xml", CONFIG),
            rar5_file(b"Empty.txt", b""),
            rar5_file(b"Sub/Deep/Leaf.txt", b"leaf\n"),
            rar5_file("Café.txt".encode("utf-8"), CAFE),
            rar5_file(b"../Evil.txt", EVIL),
        ]
    )


def links_rar5():
    """Hard links and file copies name an earlier entry; a link to a missing entry or to another link,
    and a symbolic link, have nothing to serve."""
    return rar5(
        [
            rar5_file(b"Config.xml", CONFIG),
            rar5_redirection(b"Linked.xml", RAR5_HARD_LINK, b"Config.xml", len(CONFIG)),
            rar5_redirection(b"Copied.xml", RAR5_FILE_COPY, b"config.XML", len(CONFIG)),
            rar5_redirection(b"Sub/Nowhere.xml", RAR5_FILE_COPY, b"Missing.xml", len(CONFIG)),
            rar5_redirection(b"Chained.xml", RAR5_HARD_LINK, b"Linked.xml", len(CONFIG)),
            rar5_redirection(b"Symbolic.xml", RAR5_UNIX_SYMLINK, b"Config.xml", 10),
        ]
    )


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(data)


def write_zip(name, entries):
    path = os.path.join(HERE, name)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for entry_name, data in entries:
            info = zipfile.ZipInfo(entry_name, date_time=(2007, 6, 15, 12, 30, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data)


def main():
    basic = basic_rar()
    write("basic.rar", basic)
    # Cut inside the data of the second file, long after the first entries.
    cut = basic.index(LAYOUT) + len(LAYOUT) // 2
    write("truncated.rar", basic[:cut])
    write("traversal.rar", traversal_rar())
    basic5 = basic_rar5()
    write("basic5.rar", basic5)
    # One flipped byte in the data of Config.xml: its checksum no longer holds.
    damaged5 = bytearray(basic5)
    damaged5[basic5.index(CONFIG) + 10] ^= 0x01
    write("damaged5.rar", bytes(damaged5))
    write("links5.rar", links_rar5())

    write_zip(
        "basic.zip",
        [
            ("Gui/Main.layout", LAYOUT),
            ("Config.xml", CONFIG),
            ("Empty.txt", b""),
            ("Sub/Deep/Leaf.txt", b"leaf\n"),
        ],
    )
    write_zip(
        "traversal.zip",
        [
            ("Inside.txt", b"inside\n"),
            ("../Evil.txt", EVIL),
            ("Gui/../../Evil2.txt", EVIL),
            ("/Rooted.txt", EVIL),
            ("C:/Drive.txt", EVIL),
            ("..\\Evil3.txt", EVIL),
        ],
    )
    # A central directory whose entry signatures are broken.
    good = open(os.path.join(HERE, "basic.zip"), "rb").read()
    directory = good.rindex(b"PK\x01\x02", 0, good.rindex(b"PK\x05\x06"))
    first = good.index(b"PK\x01\x02")
    damaged = bytearray(good)
    for offset in range(first, directory + 1):
        if damaged[offset : offset + 4] == b"PK\x01\x02":
            damaged[offset + 2 : offset + 4] = b"\xee\xee"
    write("corruptdir.zip", bytes(damaged))


if __name__ == "__main__":
    main()
