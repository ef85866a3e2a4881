#!/usr/bin/env bash
# Writes the fuzzer's seed corpus: a few state blocks, valid and odd, each the
# magic "VC2!", the text's length (32-bit little-endian), the text, a zero byte.
# The seeds named found-* are inputs the fuzzer once failed on, kept as they are.
set -euo pipefail

out="$(cd "$(dirname "$0")" && pwd)/seeds"
mkdir -p "$out"

declaration='<?xml version="1.0" encoding="UTF-8"?>'

# block <file> <text> [length field]
block()
{
    local length=${3:-${#2}}
    printf 'VC2!' > "$out/$1"
    printf "\\x$(printf %02x $((length & 255)))\\x$(printf %02x $(((length >> 8) & 255)))\\x$(printf %02x $(((length >> 16) & 255)))\\x$(printf %02x $(((length >> 24) & 255)))" >> "$out/$1"
    printf '%s\0' "$2" >> "$out/$1"
}

param() { printf '<PARAM id="%s" value="%s"/>' "$1" "$2"; }

block defaults.bin "$declaration<PARAMETERS>$(param air 0.0)$(param gain 0.0)$(param threshold 0.0)</PARAMETERS>"
block values.bin "$declaration<PARAMETERS>$(param air 33.33)$(param gain -6.02)$(param threshold -12.5)</PARAMETERS>"
block lower-case-root.bin "<parameters version=\"2\">$(param threshold -1)$(param gain -2)$(param air 3)<EXTRA a=\"b\"><NOTE/></EXTRA></parameters>"
block missing-and-empty.bin "$declaration<PARAMETERS><PARAM id=\"gain\"/>$(param threshold -50)</PARAMETERS>"
block odd-values.bin "<PARAMETERS>$(param threshold nan)$(param gain inf)$(param air 1e3)$(param drive -NaN)$(param gain '-12.5 dB')</PARAMETERS>"
block duplicates.bin "<Parameters>$(param air 10)<KNOB id=\"air\" value=\"20.005\"/>$(param Threshold -3)</Parameters>"
block long-length.bin "<PARAMETERS>$(param air 99.999)</PARAMETERS>" 100000
block deep-nesting.bin "<PARAMETERS>$(param gain -1)$(printf '<a>%.0s' {1..1000})$(printf '</a>%.0s' {1..1000})</PARAMETERS>"
