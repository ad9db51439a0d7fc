#!/bin/sh
# Fails when a C++ file of the tree does not match .clang-format, naming it.
# The tree keeps one format; `clang-format -i FILE` mends a file it names.
# Usage: check_format.sh [ROOT]   (ROOT holds .clang-format and src/)
set -eu
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
command -v clang-format >/dev/null || { echo "check_format: clang-format is not installed" >&2; exit 2; }
# One clang-format for all files: a process per file costs minutes.
out=$(find src tests bench tools -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort |
  xargs clang-format --dry-run --Werror 2>&1 || true)
files=$(printf '%s\n' "$out" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$files" ]; then
  printf '%s: does not match .clang-format\n' $files
  echo "check_format: run clang-format -i on the files above" >&2
  exit 1
fi
if [ -n "$out" ]; then printf '%s\n' "$out" >&2; exit 2; fi
