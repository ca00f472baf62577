#!/usr/bin/env bash
# Every option that a program's --help names must be described in the OPTIONS section of its
# manual page: the options are taken from the usage text, the page is rendered as a reader
# sees it.
# Usage: check_man_options.sh PROGRAM PAGE.1.gz
set -euo pipefail
program=$1
page=$2
help=$("$program" --help)
text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" | sed -n '/^OPTIONS$/,/^[A-Z]/p')
[ -n "$text" ] || { echo "FAIL: $(basename "$page") has no OPTIONS section" >&2; exit 1; }
# An option: one or two dashes and a letter, after a blank, "[", "," or "|" or a line start.
options=$(grep -oE '(^|[][ ,|])--?[A-Za-z][A-Za-z0-9-]*' <<<"$help" | sed -E 's/^[][ ,|]//' |
          sort -u)
[ -n "$options" ] || { echo "FAIL: no option found in $program --help" >&2; exit 1; }
missing=()
for o in $options; do
  grep -qE -- "(^|[^A-Za-z0-9-])$o([^A-Za-z0-9-]|$)" <<<"$text" || missing+=("$o")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "FAIL: $(basename "$program") --help names ${missing[*]}, which $(basename "$page")" \
       "does not describe: add them to packaging/man/" >&2
  exit 1
fi
echo "$(basename "$page"): describes every option of $(basename "$program") --help:" $options
