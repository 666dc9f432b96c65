#!/usr/bin/env python3
"""Writes a profile store and a macro store of a given size for the benchmarks.

Usage: make_store.py TEMPLATE.pro DATA_FOLDER [--profiles N] [--macros N]

TEMPLATE.pro is one default profile (`velmorantctl new NAME TEMPLATE.pro`). Every profile is a
copy of it under its own name, with macros on buttons 6 and 9, so that a full apply sends macro
reports too. The files are DATA_FOLDER/ms_1/pro.data and DATA_FOLDER/ms_1/macro.data.
"""
import argparse
import pathlib
import struct

PROFILE_SIZE = 32992
PROFILE_HEAD_SIZE = 4 + 5 * PROFILE_SIZE
PROFILE_NAME_UNITS = 100
BUTTONS_OFFSET = 2464
BUTTON_ENTRY_SIZE = 1272
MACRO_BUTTON_ENTRIES = (5, 8)

# ButtonEntry fields of a macro assignment: offsets inside the entry.
ENTRY_FUNCTION_CODE = 1
ENTRY_MACRO_REPEAT_MODE = 12
ENTRY_MACRO_NAME = 16
ENTRY_MACRO_REPEAT_COUNT = 64
ENTRY_MACRO_EVENT_COUNT = 68
ENTRY_MACRO_INDEX = 1072
ENTRY_MACRO_EVENTS = 1088
FUNCTION_MACRO = 17

MACRO_RECORD_SIZE = 240
MACRO_NAME_UNITS = 24
MACRO_EVENT_COUNT_OFFSET = 52
MACRO_EVENTS_OFFSET = 56
MAX_MACRO_EVENTS = 46
MACRO_STEPS = 12  # six keys, each pressed and released

HID_KEY_A = 4
PRESSED, RELEASED = 1, 2


def utf16_field(text, units):
    encoded = text.encode("utf-16-le")
    if len(encoded) >= 2 * units:
        raise ValueError(f"{text!r} does not fit {units} UTF-16 units")
    return encoded.ljust(2 * units, b"\0")


def macro_events(number):
    events = bytearray()
    for step in range(MACRO_STEPS // 2):
        key = HID_KEY_A + (number + step) % 26
        events += struct.pack("<BBH", key, PRESSED, 20)
        events += struct.pack("<BBH", key, RELEASED, 30)
    return bytes(events).ljust(4 * MAX_MACRO_EVENTS, b"\0")


def macro_record(number):
    record = bytearray(MACRO_RECORD_SIZE)
    record[0:2 * MACRO_NAME_UNITS] = utf16_field(f"Macro {number + 1}", MACRO_NAME_UNITS)
    struct.pack_into("<i", record, MACRO_EVENT_COUNT_OFFSET, MACRO_STEPS)
    record[MACRO_EVENTS_OFFSET:MACRO_EVENTS_OFFSET + 4 * MAX_MACRO_EVENTS] = macro_events(number)
    return bytes(record)


def assign_macro(profile, entry_index, macro_number):
    entry = BUTTONS_OFFSET + entry_index * BUTTON_ENTRY_SIZE
    profile[entry + ENTRY_FUNCTION_CODE] = FUNCTION_MACRO
    struct.pack_into("<i", profile, entry + ENTRY_MACRO_REPEAT_MODE, 0)
    name = utf16_field(f"Macro {macro_number + 1}", MACRO_NAME_UNITS)
    profile[entry + ENTRY_MACRO_NAME:entry + ENTRY_MACRO_NAME + len(name)] = name
    struct.pack_into("<i", profile, entry + ENTRY_MACRO_REPEAT_COUNT, 1)
    struct.pack_into("<H", profile, entry + ENTRY_MACRO_EVENT_COUNT, MACRO_STEPS)
    struct.pack_into("<i", profile, entry + ENTRY_MACRO_INDEX, macro_number)
    events = macro_events(macro_number)
    profile[entry + ENTRY_MACRO_EVENTS:entry + ENTRY_MACRO_EVENTS + len(events)] = events


def profile_block(template, number, macro_count):
    profile = bytearray(template)
    profile[0:2 * PROFILE_NAME_UNITS] = utf16_field(f"Profile {number + 1}", PROFILE_NAME_UNITS)
    if macro_count:
        for slot, entry_index in enumerate(MACRO_BUTTON_ENTRIES):
            assign_macro(profile, entry_index, (number + slot) % macro_count)
    return bytes(profile)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("template", type=pathlib.Path)
    parser.add_argument("data_folder", type=pathlib.Path)
    parser.add_argument("--profiles", type=int, default=20)
    parser.add_argument("--macros", type=int, default=20)
    arguments = parser.parse_args()

    template = arguments.template.read_bytes()
    if len(template) != PROFILE_SIZE:
        parser.error(f"{arguments.template} is {len(template)} bytes, not one profile")
    if arguments.profiles < 1 or arguments.macros < 0:
        parser.error("at least one profile and no negative number of macros")

    store = arguments.data_folder / "ms_1"
    store.mkdir(parents=True, exist_ok=True)
    head = struct.pack("<i", 0).ljust(PROFILE_HEAD_SIZE, b"\0")
    blocks = (profile_block(template, n, arguments.macros) for n in range(arguments.profiles))
    (store / "pro.data").write_bytes(head + b"".join(blocks))
    (store / "macro.data").write_bytes(b"".join(macro_record(n) for n in range(arguments.macros)))


if __name__ == "__main__":
    main()
