# Installs what Tavolaria needs on Debian 12 (sourced by run.sh and test.sh).
set -euo pipefail
# A script needing more (the tests' X server) names it in extra_packages first.
packages=(cmake g++ make pkg-config qt6-base-dev qt6-tools-dev libsqlcipher-dev libpq-dev postgresql libssl-dev libcups2-dev libxcb1-dev libqrencode-dev libfontconfig-dev fonts-liberation sqlcipher
          ${extra_packages[@]+"${extra_packages[@]}"})
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
fi
