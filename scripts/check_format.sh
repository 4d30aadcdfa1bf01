#!/usr/bin/env bash
# Fails when a C++ file is not formatted as .clang-format says, naming each such file.
# With a git revision (scripts/check_format.sh main) only the files changed since it are read;
# without one, every tracked file is.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "format: clang-format is missing (scripts/setup.sh)" >&2; exit 2; }

if [[ $# -gt 0 ]]; then
  mapfile -t files < <(git diff --name-only --diff-filter=d "$1" -- '*.cpp' '*.h' '*.c')
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
fi
[[ ${#files[@]} -eq 0 ]] && exit 0

# clang-format names each file it would change in its "code should be clang-formatted" errors.
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
  xargs -0 clang-format --dry-run --Werror 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [[ ${#unformatted[@]} -gt 0 ]]; then
  printf 'not formatted: %s\n' "${unformatted[@]}" >&2
  echo "format: run 'make format' (clang-format -i) on these files" >&2
  exit 1
fi
