#!/usr/bin/env bash
# Installs what building and testing Quenby needs: Debian packages listed in
# scripts/packages.d/*.txt and the interface's npm packages. Quick when all are present.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

mapfile -t wanted < <(grep -hv '^\s*#' "$root"/scripts/packages.d/*.txt | awk 'NF {print $1}' | sort -u)
missing=()
for pkg in "${wanted[@]}"; do
  # Skip packages whose command is already there from another source (Node.js, npm).
  case "$pkg" in
    nodejs) command -v node >/dev/null 2>&1 && continue ;;
    npm) command -v npm >/dev/null 2>&1 && continue ;;
  esac
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if ((${#missing[@]})); then
  echo "Installing Debian packages: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ -f "$root/interface/package-lock.json" ]; then
  stamp="$root/interface/node_modules/.quenby-lock-stamp"
  if [ ! -f "$stamp" ] || ! cmp -s "$root/interface/package-lock.json" "$stamp"; then
    (cd "$root/interface" && npm ci --no-audit --no-fund)
    cp "$root/interface/package-lock.json" "$stamp"
  fi
fi
