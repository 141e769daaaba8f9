#!/bin/sh
# Writes a Windows icon file holding the given square PNG images as they are (PNG-compressed
# icon entries), for the Windows program's resources.
#   scripts/make-ico.sh OUT.ico A.png [B.png ...]
set -eu
out=$1
shift
le16() { printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }
# The width of a PNG from its header (bytes 16..19, big-endian).
width() { od -An -tu1 -j16 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }
{
  le16 0; le16 1; le16 $#
  offset=$((6 + 16 * $#))
  for png in "$@"; do
    w=$(width "$png")
    size=$(wc -c < "$png")
    b=$((w >= 256 ? 0 : w))
    printf "\\$(printf %03o $b)\\$(printf %03o $b)\\000\\000"
    le16 1; le16 32; le32 "$size"; le32 "$offset"
    offset=$((offset + size))
  done
  cat "$@"
} > "$out.tmp"
mv "$out.tmp" "$out"
