#!/bin/sh
# Lists the dynamic symbols librzp2.so defines and compares them with its twelve functions.
lib="$1"
expected="AddBmpToRZP
CalcRZPSize
CompressBmpFile
CreateBmpFile
ExpandToMemory
GetBmpInfoHeader
GetOrgName
GetPalEntryPE
GetPaletteEntry
GetRZPInfo
SetOrgName
SetPaletteEntry"
[ -f "$lib" ] || { echo "no library at $lib"; exit 1; }
actual=$(nm -D --defined-only "$lib" | awk 'NF >= 3 { print $3 }' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  echo "librzp2 exports differ from the twelve functions:"
  printf '%s\n' "$expected" > /tmp/rzp-exports-expected.$$
  printf '%s\n' "$actual" | diff /tmp/rzp-exports-expected.$$ - 
  rm -f /tmp/rzp-exports-expected.$$
  exit 1
fi
echo "librzp2 exports exactly the twelve functions"
