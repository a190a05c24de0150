#!/usr/bin/env bash
# Installs the Debian packages of the given lists (default: packages.txt) that are missing.
# As root it runs apt-get; otherwise it prints the one line to run and fails.
# Without dpkg (another distribution) it looks for what each package gives, by the hints
# after its name in the list, names what is missing in words any system understands, and
# goes on when everything is there.
set -euo pipefail
cd "$(dirname "$0")/.."
lists=("$@")
[ ${#lists[@]} -gt 0 ] || lists=(packages.txt)
entries=$(cat "${lists[@]}" | grep -v '^\s*#' | grep -v '^\s*$')

if ! command -v dpkg-query >/dev/null 2>&1; then
  missing=()
  while read -r pkg hints; do
    for hint in $hints; do
      case "$hint" in
        cmd:*) command -v "${hint#cmd:}" >/dev/null 2>&1 ;;
        pc:*) command -v pkg-config >/dev/null 2>&1 && pkg-config --exists "${hint#pc:}" ;;
        file:*) [ -e "${hint#file:}" ] ;;
        *) true ;;
      esac || missing+=("${hint#*:} (Debian: $pkg)")
    done
  done <<<"$entries"
  [ ${#missing[@]} -eq 0 ] && exit 0
  echo "No dpkg here: install these with your system's package manager, then run make again:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi

mapfile -t wanted < <(sed 's/\s.*//' <<<"$entries")
# A name that an installed package provides counts as installed: NodeSource's nodejs
# provides npm, and asking apt for Debian's npm beside it would fail on the conflict.
provided=" $(dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' 2>/dev/null |
  sed -n 's/^ii *//p' | tr ',' '\n' | sed 's/(.*//; s/ //g' | tr '\n' ' ') "
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == *"install ok installed"* || "$provided" == *" $pkg "* ]] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
